#include "shell/desktop/first_screen.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace zorpa::desktop {
namespace {

namespace fs = std::filesystem;

const std::string plainPage =
    "<html><head></head><body><div id=\"root\"></div><p>end</p></body></html>";
const std::string keptScreen = "<div data-first-screen=\"\"><main>12 + 3 = 15 €</main></div>";

std::string pageWith(const std::string &screen) {
    return "<html><head></head><body><div id=\"root\">" + screen + "</div><p>end</p></body></html>";
}

class KeptScreenFile : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = fs::path(ZORPA_TEST_DATA_DIR) / "first_screen" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name() / "cache" /
                "first-screen.html";
        fs::remove_all(file_.parent_path().parent_path());
    }
    fs::path file_;
};

TEST_F(KeptScreenFile, AKeptScreenIsInTheNextStartPageOfTheSameBuild) {
    {
        FirstScreen screen(file_, pageKeyOf(plainPage));
        EXPECT_EQ(screen.into(plainPage), plainPage) << "nothing is kept yet";
        ASSERT_EQ(screen.keep(keptScreen), std::nullopt);
        EXPECT_EQ(screen.into(plainPage), pageWith(keptScreen)) << "a reload shows it at once";
    }
    FirstScreen next(file_, pageKeyOf(plainPage));
    EXPECT_EQ(next.into(plainPage), pageWith(keptScreen));

    // Another build's page, a start that shows a sum of its own, a page without the root element.
    const std::string otherPage = plainPage + " ";
    EXPECT_EQ(FirstScreen(file_, pageKeyOf(otherPage)).into(otherPage), otherPage);
    EXPECT_EQ(FirstScreen(file_, pageKeyOf(plainPage), false).into(plainPage), plainPage);
    EXPECT_EQ(FirstScreen(file_, pageKeyOf(plainPage)).into("<body></body>"), "<body></body>");
}

TEST_F(KeptScreenFile, ThePictureKeyNamesTheKeptScreenAndTheBuild) {
    FirstScreen screen(file_, pageKeyOf(plainPage));
    EXPECT_EQ(screen.keptKey(false), "") << "nothing is kept yet";
    ASSERT_EQ(screen.keep(keptScreen), std::nullopt);
    screen.flush();
    const std::string key = screen.keptKey(true);
    EXPECT_NE(key, "");
    EXPECT_EQ(FirstScreen(file_, pageKeyOf(plainPage)).keptKey(true), key);
    EXPECT_NE(FirstScreen(file_, pageKeyOf(plainPage + " ")).keptKey(false), key)
        << "another build";
    EXPECT_EQ(FirstScreen(file_, pageKeyOf(plainPage), false).keptKey(true), "") << "not shown";
    EXPECT_EQ(FirstScreen(file_, pageKeyOf(plainPage), false).keptKey(false), key);
}

TEST_F(KeptScreenFile, RefusesTextThatIsNotUtf8OrTooLargeAndKeepsTheLastGoodScreen) {
    FirstScreen screen(file_, pageKeyOf(plainPage));
    ASSERT_EQ(screen.keep(keptScreen), std::nullopt);
    EXPECT_NE(screen.keep("<main>\xff\xfe</main>"), std::nullopt);
    const auto sized = [](std::size_t bytes) {
        const std::string open = "<div data-first-screen=\"\"><main>";
        const std::string close = "</main></div>";
        return open + std::string(bytes - open.size() - close.size(), 'x') + close;
    };
    EXPECT_NE(screen.keep(sized(FirstScreen::maxBytes + 1)), std::nullopt);
    EXPECT_EQ(screen.keep(sized(FirstScreen::maxBytes)), std::nullopt);
    ASSERT_EQ(screen.keep(keptScreen), std::nullopt);
    screen.flush();
    EXPECT_EQ(FirstScreen(file_, pageKeyOf(plainPage)).into(plainPage), pageWith(keptScreen));
}

// The file is a cache: one that does not read as a kept screen shows nothing, and the next
// screen kept replaces it.
TEST_F(KeptScreenFile, AFileThatDoesNotReadShowsNothing) {
    const std::string header = "<!-- zorpa first screen " + pageKeyOf(plainPage) + " -->\n";
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"no header", keptScreen},
        {"another build's header", "<!-- zorpa first screen 0000000000000000 -->\n" + keptScreen},
        {"not UTF-8", header + "<main>\xc3\x28</main>"},
        {"too large", header + std::string(FirstScreen::maxBytes + 1, 'x')},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << c.text;
        FirstScreen screen(file_, pageKeyOf(plainPage));
        EXPECT_EQ(screen.into(plainPage), plainPage) << c.what;
    }
    std::ofstream(file_, std::ios::binary) << header + keptScreen;
    EXPECT_EQ(FirstScreen(file_, pageKeyOf(plainPage)).into(plainPage), pageWith(keptScreen));
}

// A file written by something else than the view: the start page, parsed before any script,
// must not carry what would reload, rebase, frame or connect the page, or close its root.
TEST_F(KeptScreenFile, AFileHoldingMoreThanAScreenShowsNothingAndTheNextScreenReplacesIt) {
    const std::string header = "<!-- zorpa first screen " + pageKeyOf(plainPage) + " -->\n";
    const char *cases[] = {
        "<meta http-equiv=\"refresh\" content=\"0\">",
        "<base href=\"https://elsewhere.example/\">",
        "<iframe src=\"/index.html\"></iframe>",
        "<link rel=\"preconnect\" href=\"https://elsewhere.example\">",
        "</main></div></div><textarea autofocus=\"\"><div><main>",
    };
    for (const char *inner : cases) {
        SCOPED_TRACE(inner);
        const std::string hostile =
            "<div data-first-screen=\"\"><main>" + std::string(inner) + "</main></div>";
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << header + hostile;
        FirstScreen screen(file_, pageKeyOf(plainPage));
        EXPECT_EQ(screen.into(plainPage), plainPage);
        EXPECT_NE(screen.keep(hostile), std::nullopt) << "nor is it kept when handed over";
        ASSERT_EQ(screen.keep(keptScreen), std::nullopt);
        screen.flush();
        EXPECT_EQ(FirstScreen(file_, pageKeyOf(plainPage)).into(plainPage), pageWith(keptScreen));
    }
}

// What the view hands over is kept without what the screen never uses.
TEST_F(KeptScreenFile, KeepsAScreenWithoutTheAttributesItDoesNotUse) {
    FirstScreen screen(file_, pageKeyOf(plainPage));
    ASSERT_EQ(screen.keep("<div data-first-screen=\"\" onclick=\"go()\"><main>1</main></div>"),
              std::nullopt);
    screen.flush();
    EXPECT_EQ(FirstScreen(file_, pageKeyOf(plainPage)).into(plainPage),
              pageWith("<div data-first-screen=\"\"><main>1</main></div>"));
}

// A write cut short by an abrupt end leaves its temporary file; the next start removes it.
TEST_F(KeptScreenFile, AStartRemovesTheTemporaryFilesOfAnEarlierRunsWrites) {
    const fs::path leftover = file_.parent_path() / ".first-screen.html.a1B2c3";
    const fs::path other = file_.parent_path() / ".storage.json.a1B2c3";
    fs::create_directories(file_.parent_path());
    std::ofstream(leftover) << "<div";
    std::ofstream(other) << "{";
    FirstScreen screen(file_, pageKeyOf(plainPage));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(other)) << "another file's are its own to remove";
}

TEST(PageKey, NamesTheBytesTheSameWayEveryTime) {
    EXPECT_EQ(pageKeyOf(""), "cbf29ce484222325");
    EXPECT_EQ(pageKeyOf("a"), "af63dc4c8601ec8c");
    EXPECT_NE(pageKeyOf(plainPage), pageKeyOf(plainPage + " "));
}

} // namespace
} // namespace zorpa::desktop
