#include "shell/desktop/screen_markup.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zorpa::desktop {
namespace {

// The screen's frame around `inner`, as the view hands it over.
std::string screen(const std::string &inner) {
    return "<div class=\"flex\" data-first-screen=\"\"><main>" + inner + "</main></div>";
}

// A trimmed main screen in the view's own serialisation: every element and kind of attribute it
// draws, which pass unchanged.
const std::string mainScreen = screen(
    "<header data-drag-region=\"true\" class=\"@container pl-[calc(1.25rem+var(--x,0px))]\">"
    "<div data-drag-region=\"true\"><img src=\"/favicon.svg\" alt=\"\" draggable=\"false\" "
    "class=\"size-7\"><h1 class=\"text-lg\">Zorpa</h1></div><nav><button type=\"button\" "
    "aria-label=\"History\" title=\"History\" disabled=\"\"><svg "
    "xmlns=\"http://www.w3.org/2000/svg\" width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\" aria-hidden=\"true\" class=\"lucide\"><path d=\"M3 12a9 9 0 1 "
    "0-6.74 2.74L3 8\"></path><circle cx=\"12\" cy=\"12\" r=\"10\"></circle></svg></button></nav>"
    "</header><div class=\"min-h-0\"><ul><li class=\"flex\" data-code=\"EUR\" "
    "style=\"transform: translate3d(0px, 0px, 0px);\"><button type=\"button\" "
    "aria-pressed=\"true\" role=\"button\" tabindex=\"0\"><span style=\"width: 2.25rem; "
    "background-image: url(&quot;/assets/flags.webp&quot;);\" aria-hidden=\"true\" "
    "data-flag=\"eu\"></span><span dir=\"ltr\" data-live=\"expression\">12 + 3 &amp; "
    "&lt;b&gt;</span></button></li></ul></div><div role=\"status\" aria-live=\"polite\" "
    "data-toast=\"\"></div><p class=\"truncate\">Rates of today from <button "
    "type=\"button\">the bank</button></p><div inert=\"\" aria-hidden=\"true\"><button "
    "type=\"button\" aria-label=\"seven\" data-key=\"7\"><span aria-hidden=\"true\">7</span>"
    "</button></div>");

TEST(ScreenMarkup, TheMainScreenAsTheViewDrawsItPassesUnchanged) {
    auto clean = cleanScreenMarkup(mainScreen);
    ASSERT_TRUE(clean) << clean.error().reason;
    EXPECT_EQ(clean.value(), mainScreen);
}

// Each would act before the interface runs or outlast the kept screen: the start page is parsed
// before any script, so none of it may reach the page.
TEST(ScreenMarkup, RefusesAScreenThatHoldsWhatTheMainScreenNeverDraws) {
    const char *cases[] = {
        "<meta http-equiv=\"refresh\" content=\"0\">",
        "<base href=\"https://elsewhere.example/\">",
        "<iframe src=\"/index.html\"></iframe>",
        "<link rel=\"preconnect\" href=\"https://elsewhere.example\">",
        "<script>alert(1)</script>",
        "<style>body{display:none}</style>",
        "<textarea autofocus=\"\"></div></main></div><div>",
        "<a href=\"https://elsewhere.example\">rates</a>",
        "<form><button>go</button></form>",
        "<svg><use href=\"#x\"></use></svg>",
        "<svg><foreignObject></foreignObject></svg>",
        "<!-- a comment -->",
        "<DIV>upper case</DIV>",
    };
    for (const char *inner : cases) {
        SCOPED_TRACE(inner);
        EXPECT_FALSE(cleanScreenMarkup(screen(inner)));
    }
}

// Markup whose tree the page's parser would build otherwise than it reads, so that an element
// could close the root element the start page puts it in and stay over the interface.
TEST(ScreenMarkup, RefusesMarkupThatCouldCloseAnElementItDidNotOpen) {
    const std::string cases[] = {
        screen("") + "</div><div>",
        screen("</div>"),
        screen("<div>"),
        screen("<span></div></span>"),
        screen("<p><div></div></p>"),
        screen("<button><span><button></button></span></button>"),
        screen("<ul><li><div><li></li></div></li></ul>"),
        screen("<li></li>"),
        screen("<h1><ul></ul></h1>"),
        screen("<svg><path><path></path></path></svg>"),
        screen("<svg><div></div></svg>"),
        screen("<svg>text</svg>"),
        screen("<img></img>"),
        screen("<div class=x></div>"),
        screen("<div class='x'></div>"),
        screen("<div class=\"x\"id=\"y\"></div>"),
        screen("<div class=\"x></div>"),
        screen("<div/>"),
        screen("</div >"),
        screen(std::string("a\0b", 3)),
        screen("") + " ",
        "<div data-first-screen=\"\"></div><div data-first-screen=\"\"></div>",
        "<div class=\"flex\"><main></main></div>",
        "<main data-first-screen=\"\"></main>",
        std::string(" ").append(screen("")),
        "",
    };
    for (const std::string &markup : cases) {
        SCOPED_TRACE(markup);
        EXPECT_FALSE(cleanScreenMarkup(markup));
    }
}

TEST(ScreenMarkup, RefusesElementsNestedBeyondAnyScreen) {
    std::string deep;
    for (int i = 0; i < 100; ++i) {
        deep = "<div>" + deep + "</div>";
    }
    EXPECT_FALSE(cleanScreenMarkup(screen(deep)));
}

// Attributes the screen does not use go, and so do addresses and references off the page.
TEST(ScreenMarkup, DropsAttributesTheScreenDoesNotUse) {
    const struct {
        const char *given;
        const char *kept;
    } cases[] = {
        {"<div onclick=\"go()\" class=\"a\"></div>", "<div class=\"a\"></div>"},
        {"<div id=\"root\" autofocus=\"\" contenteditable=\"\" popover=\"\"></div>", "<div></div>"},
        {"<img src=\"https://elsewhere.example/a.png\">", "<img>"},
        {"<img src=\"//elsewhere.example/a.png\">", "<img>"},
        {"<img src=\"javascript:go()\">", "<img>"},
        {"<img src=\"/a.svg&#x3f;x\">", "<img>"},
        {"<img srcset=\"/a.png 2x\" src=\"/a.png\">", "<img src=\"/a.png\">"},
        {"<span src=\"/a.png\"></span>", "<span></span>"},
        {"<button type=\"button\" formaction=\"/x\"></button>",
         "<button type=\"button\"></button>"},
        {"<svg fill=\"url(https://elsewhere.example/p.svg#a)\" href=\"/x\"></svg>", "<svg></svg>"},
        {"<svg xmlns=\"http://www.w3.org/1999/xhtml\"></svg>", "<svg></svg>"},
        {"<div class=\"a\" class=\"b\"></div>", "<div class=\"a\"></div>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        auto clean = cleanScreenMarkup(screen(c.given));
        ASSERT_TRUE(clean) << clean.error().reason;
        EXPECT_EQ(clean.value(), screen(c.kept));
    }
}

} // namespace
} // namespace zorpa::desktop
