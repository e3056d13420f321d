#include "shell/desktop/instance_request.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zorpa::desktop {
namespace {

TEST(InstanceRequest, ALineSentIsReadAsTheSameRequest) {
    for (const InstanceRequest &sent :
         {InstanceRequest{}, InstanceRequest{"250 chf to jpy", ""},
          InstanceRequest{"", "startup-id_TIME123"}, InstanceRequest{"1\n2 \"€\"", "token"}}) {
        std::optional<std::string> line = requestLine(sent);
        ASSERT_TRUE(line);
        ASSERT_EQ(line->find('\n'), line->size() - 1) << *line;
        std::optional<InstanceRequest> read = readRequestLine(line->substr(0, line->size() - 1));
        ASSERT_TRUE(read) << *line;
        EXPECT_EQ(read->sum, sent.sum);
        EXPECT_EQ(read->activationToken, sent.activationToken);
    }
}

TEST(InstanceRequest, ASumThatIsNotUtf8IsSentWithReplacementCharacters) {
    std::optional<std::string> line = requestLine({"5 \xff usd", ""});
    ASSERT_TRUE(line);
    std::optional<InstanceRequest> read = readRequestLine(line->substr(0, line->size() - 1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sum, "5 \xEF\xBF\xBD usd");
}

TEST(InstanceRequest, ARequestTooLongForTheWindowIsNotSent) {
    EXPECT_FALSE(requestLine({std::string(maxRequestBytes, '1'), ""}));
    EXPECT_TRUE(requestLine({std::string(maxRequestBytes - 16, '1'), ""}));
}

TEST(InstanceRequest, AnythingButARequestIsRefused) {
    const std::string tooLong = "{\"sum\":\"" + std::string(maxRequestBytes, '1') + "\"}";
    for (const std::string &line : {
             std::string(""),
             std::string("garbage"),
             std::string("[\"sum\"]"),
             std::string("\"250 chf\""),
             std::string("{\"sum\": 5}"),
             std::string("{\"sum\": {\"a\": 1}}"),
             std::string("{\"open\": \"/etc/passwd\"}"),
             std::string("{\"sum\": \"1\", \"activation\": \"a b\"}"),
             std::string("{\"activation\": \"") + std::string(300, 'a') + "\"}",
             std::string("{\"sum\": \"1\"} trailing"),
             std::string("{\"sum\": \"\xff\"}"),
             tooLong,
         }) {
        std::string why;
        EXPECT_FALSE(readRequestLine(line, &why)) << line.substr(0, 80);
        EXPECT_FALSE(why.empty()) << line.substr(0, 80);
    }
}

} // namespace
} // namespace zorpa::desktop
