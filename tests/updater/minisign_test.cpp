#include "shell/updater/minisign.hpp"
#include "updater_test_support.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zorpa::updater {
namespace {

using namespace testing;

std::span<const std::byte> bytesOf(const std::string &text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

std::vector<std::string> splitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string joinLines(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// Signatures made once by the minisign tool, over one message, with two keys.
class SignedMessage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        keys = makeKeyPair(dir->path(), "release");
        otherKeys = makeKeyPair(dir->path(), "other");
        writeFile(dir->path() / "message", message);
        prehashed = sign(keys, dir->path() / "message", "timestamp:1\tversion:0.3.0");
        legacy = sign(keys, dir->path() / "message", "timestamp:1\tversion:0.3.0", true);
        byOtherKey = sign(otherKeys, dir->path() / "message", "timestamp:1\tversion:0.3.0");
    }
    static void TearDownTestSuite() { dir.reset(); }

    static MinisignPublicKey key() {
        auto parsed = parseMinisignPublicKey(keys.publicBase64);
        EXPECT_TRUE(parsed.ok()) << parsed.error().message;
        return parsed.ok() ? parsed.value() : MinisignPublicKey{};
    }

    static inline std::unique_ptr<TempDir> dir;
    static inline KeyPair keys;
    static inline KeyPair otherKeys;
    static inline const std::string message = "the package's bytes\n";
    static inline std::string prehashed;
    static inline std::string legacy;
    static inline std::string byOtherKey;
};

TEST_F(SignedMessage, AcceptsPrehashedAndLegacySignaturesAndYieldsTheTrustedComment) {
    for (const std::string *signature : {&prehashed, &legacy}) {
        for (const std::string &form : {*signature, toBase64(*signature)}) {
            SCOPED_TRACE(form);
            auto verified = verifyMinisign(key(), form, bytesOf(message));
            ASSERT_TRUE(verified.ok()) << verified.error().message;
            EXPECT_EQ(verified.value(), "timestamp:1\tversion:0.3.0");
        }
    }
}

TEST_F(SignedMessage, ReadsThePublicKeyInEachOfItsForms) {
    std::string file = readFile(keys.publicFile);
    std::string keyLine = splitLines(file).at(1);
    for (const std::string &form : {keys.publicBase64, file, keyLine, keys.publicBase64 + "\n"}) {
        SCOPED_TRACE(form);
        auto parsed = parseMinisignPublicKey(form);
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        EXPECT_EQ(parsed.value().key, key().key);
        EXPECT_EQ(parsed.value().keyId, key().keyId);
    }
}

TEST_F(SignedMessage, RefusesPublicKeysThatAreNone) {
    std::string keyLine = splitLines(readFile(keys.publicFile)).at(1);
    std::string wrongAlgorithm = keyLine;
    wrongAlgorithm[2] = 'X'; // the first two bytes are no longer "Ed"
    const std::vector<std::string> texts = {
        "",
        "not base64 at all!",
        toBase64("untrusted comment: key\n"),
        toBase64("untrusted comment: key\nRWQ=\n"),
        keyLine.substr(0, 40),
        toBase64("one\ntwo\nthree\n"),
        "RU" + keyLine.substr(2),
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseMinisignPublicKey(text).ok());
    }
}

TEST_F(SignedMessage, RefusesEverySignatureThatDoesNotVouchForTheMessage) {
    std::vector<std::string> lines = splitLines(prehashed);
    auto edited = [&](const std::function<void(std::vector<std::string> &)> &edit) {
        std::vector<std::string> copy = lines;
        edit(copy);
        return joinLines(copy);
    };
    auto flipBase64 = [](std::string line, std::size_t at) {
        line[at] = line[at] == 'A' ? 'B' : 'A';
        return line;
    };
    struct Case {
        std::string name;
        std::string signature;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"message changed", prehashed, message + "x"},
        {"message cut", prehashed, message.substr(1)},
        {"legacy signature, message changed", legacy, "The package's bytes\n"},
        {"another key", byOtherKey, message},
        {"trusted comment edited", edited([](auto &l) { l[2] = "trusted comment: version:9.9.9"; }),
         message},
        {"signature bytes garbled", edited([&](auto &l) { l[1] = flipBase64(l[1], 40); }), message},
        {"key id garbled", edited([&](auto &l) { l[1] = flipBase64(l[1], 5); }), message},
        {"algorithm changed to legacy", edited([](auto &l) {
             l[1][1] = 'W'; // "ED" becomes "Ed": the prehashed signature no longer fits
         }),
         message},
        {"unknown algorithm", edited([](auto &l) { l[1][0] = 'Z'; }), message},
        {"global signature garbled", edited([&](auto &l) { l[3] = flipBase64(l[3], 10); }),
         message},
        {"global signature missing", edited([](auto &l) { l.pop_back(); }), message},
        {"signature line cut", edited([](auto &l) { l[1].resize(l[1].size() - 4); }), message},
        {"not base64", edited([](auto &l) { l[1][7] = '*'; }), message},
        {"no trusted comment prefix", edited([](auto &l) { l[2] = "version:0.3.0"; }), message},
        {"truncated file", prehashed.substr(0, prehashed.size() / 2), message},
        {"truncated base64", toBase64(prehashed).substr(0, 100), message},
        {"empty", "", message},
        {"garbage", "R2FyYmFnZQ==", message},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string &form : {c.signature, toBase64(c.signature)})
            EXPECT_FALSE(verifyMinisign(key(), form, bytesOf(c.message)).ok());
    }
}

struct CommentCase {
    std::string comment;
    std::string version;
    bool named;
};

TEST(TrustedComment, MustNameTheReleasedVersion) {
    const std::vector<CommentCase> cases = {
        {"timestamp:1\tversion:0.3.0", "0.3.0", true},
        {"version:0.3.0", "0.3.0", true},
        {"version:v0.3.0\tfile:zorpa.tar.gz", "0.3.0", true},
        {"version:0.3.0", "v0.3.0", true},
        {"version:nightly", "nightly", true},
        {"timestamp:1\tversion:0.3.1", "0.3.0", false},
        {"timestamp:1\tfile:zorpa.tar.gz", "0.3.0", false},
        {"", "0.3.0", false},
        {"timestamp:1 version:0.3.0", "0.3.0", false}, // fields are split at tabs only
        {"file:version:0.3.0", "0.3.0", false},
        {"Version:0.3.0", "0.3.0", false},
        {"version:0.3.0\tversion:0.4.0", "0.3.0", false},
        {"version:", "0.3.0", false},
    };
    for (const CommentCase &c : cases) {
        SCOPED_TRACE(c.comment + " for " + c.version);
        EXPECT_EQ(trustedCommentNamesVersion(c.comment, c.version), c.named);
    }
}

} // namespace
} // namespace zorpa::updater
