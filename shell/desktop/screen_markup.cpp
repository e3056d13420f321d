#include "shell/desktop/screen_markup.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace zorpa::desktop {
namespace {

// What an element may hold. Phrasing holds only elements that are phrasing themselves, so that
// no start tag inside a p, h1, span or button closes one of them early, as div or ul in a p would.
enum class Content { flow, phrasing, shapes, nothing };

struct Element {
    std::string_view name;
    Content content;
    bool phrasing;
    bool svg;
};

constexpr Element screenElements[] = {
    {"div", Content::flow, false, false},        {"main", Content::flow, false, false},
    {"header", Content::flow, false, false},     {"nav", Content::flow, false, false},
    {"ul", Content::flow, false, false},         {"li", Content::flow, false, false},
    {"h1", Content::phrasing, false, false},     {"p", Content::phrasing, false, false},
    {"span", Content::phrasing, true, false},    {"button", Content::phrasing, true, false},
    {"img", Content::nothing, true, false},      {"svg", Content::shapes, true, true},
    {"path", Content::nothing, false, true},     {"circle", Content::nothing, false, true},
    {"line", Content::nothing, false, true},     {"rect", Content::nothing, false, true},
    {"polyline", Content::nothing, false, true}, {"polygon", Content::nothing, false, true},
    {"ellipse", Content::nothing, false, true},
};

// Names, each between spaces.
constexpr std::string_view htmlAttributes = " class style title role dir tabindex inert ";
constexpr std::string_view svgAttributes = " width height viewBox fill stroke stroke-width "
                                           "stroke-linecap stroke-linejoin d cx cy r x y x1 y1 x2 "
                                           "y2 rx ry points ";
constexpr std::string_view svgNamespace = "http://www.w3.org/2000/svg";
constexpr std::size_t maxDepth = 64;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameChar(char c) {
    return isLower(c) || isDigit(c) || c == '-' || (c >= 'A' && c <= 'Z');
}

std::string tagText(std::string_view name, std::string_view opening = "<") {
    std::string text(opening);
    text += name;
    text += '>';
    return text;
}

bool listed(std::string_view names, std::string_view name) {
    std::string spaced(" ");
    spaced += name;
    spaced += ' ';
    return names.find(spaced) != std::string_view::npos;
}

const Element *elementNamed(std::string_view name) {
    for (const Element &element : screenElements) {
        if (element.name == name) {
            return &element;
        }
    }
    return nullptr;
}

// An address on the page's own origin: a path, not "//host" nor a scheme, and no references
// that could spell either.
bool isOwnPath(std::string_view value) {
    return value.size() >= 2 && value[0] == '/' && value[1] != '/' &&
           std::all_of(value.begin(), value.end(), [](char c) {
               return isLower(c) || isDigit(c) || (c >= 'A' && c <= 'Z') || c == '/' || c == '.' ||
                      c == '-' || c == '_';
           });
}

// Numbers, keywords and path data: nothing that names a resource, as url(…) would.
bool isPlainSvgValue(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) {
        return isLower(c) || isDigit(c) || (c >= 'A' && c <= 'Z') || c == ' ' || c == '.' ||
               c == ',' || c == '-';
    });
}

bool keepsAttribute(const Element &element, std::string_view name, std::string_view value) {
    if (name == "class" || name == "aria-hidden") {
        return true;
    }
    if (element.svg) {
        return (name == "xmlns" && element.name == "svg" && value == svgNamespace) ||
               (listed(svgAttributes, name) && isPlainSvgValue(value));
    }
    if (listed(htmlAttributes, name) || name.starts_with("aria-") || name.starts_with("data-")) {
        return true;
    }
    if (element.name == "button") {
        return name == "type" || name == "disabled";
    }
    if (element.name == "img") {
        return name == "alt" || name == "draggable" || (name == "src" && isOwnPath(value));
    }
    return false;
}

class Cleaner {
  public:
    explicit Cleaner(std::string_view text) : text_(text) {}
    std::optional<std::string> run();
    std::string error;

  private:
    bool fail(std::string reason) {
        error = std::move(reason);
        return false;
    }
    bool text();
    bool startTag();
    bool endTag();
    bool attributes(const Element &element, bool root);
    bool fits(const Element &element);
    std::string_view name();

    std::string_view text_;
    std::size_t at_ = 0;
    std::string out_;
    std::vector<const Element *> open_;
    bool rootSeen_ = false;
};

std::string_view Cleaner::name() {
    const std::size_t from = at_;
    while (at_ < text_.size() && isNameChar(text_[at_])) {
        ++at_;
    }
    return text_.substr(from, at_ - from);
}

std::optional<std::string> Cleaner::run() {
    if (text_.find('\0') != std::string_view::npos) {
        fail("a NUL character");
        return std::nullopt;
    }
    while (at_ < text_.size()) {
        bool read = text_[at_] != '<'              ? text()
                    : text_.substr(at_, 2) == "</" ? endTag()
                                                   : startTag();
        if (!read) {
            return std::nullopt;
        }
    }
    if (!open_.empty()) {
        fail(tagText(open_.back()->name) + " not closed");
        return std::nullopt;
    }
    if (!rootSeen_) {
        fail("no screen element");
        return std::nullopt;
    }
    return std::move(out_);
}

// Text passes as it is: with no '<' in it and inside elements that are not raw text, the parser
// reads it, character references and all, as characters only.
bool Cleaner::text() {
    const std::size_t end = std::min(text_.find('<', at_), text_.size());
    const std::string_view chunk = text_.substr(at_, end - at_);
    at_ = end;
    const Content content = open_.empty() ? Content::nothing : open_.back()->content;
    if (content != Content::flow && content != Content::phrasing) {
        return fail("text outside the screen's elements");
    }
    out_ += chunk;
    return true;
}

bool Cleaner::fits(const Element &element) {
    if (open_.empty()) {
        if (rootSeen_ || element.name != "div") {
            return fail("more than the screen's one element");
        }
        rootSeen_ = true;
        return true;
    }
    if (open_.size() >= maxDepth) {
        return fail("elements nested too deep");
    }
    const Element &parent = *open_.back();
    const bool shape = element.svg && element.name != "svg";
    const bool fitsParent = parent.content == Content::shapes     ? shape
                            : parent.content == Content::phrasing ? element.phrasing
                            : parent.content == Content::flow     ? !shape
                                                                  : false;
    const bool nestedButton = element.name == "button" &&
                              std::any_of(open_.begin(), open_.end(),
                                          [](const Element *e) { return e->name == "button"; });
    if (!fitsParent || nestedButton || (element.name == "li" && parent.name != "ul")) {
        return fail(tagText(element.name) + " inside " + tagText(parent.name));
    }
    return true;
}

bool Cleaner::startTag() {
    ++at_;
    const std::string_view tag = name();
    const Element *element = elementNamed(tag);
    if (element == nullptr) {
        return fail(tagText(tag.empty() ? text_.substr(at_, 1) : tag) +
                    ", which the screen never holds");
    }
    const bool root = open_.empty();
    if (!fits(*element)) {
        return false;
    }
    out_ += '<';
    out_ += tag;
    if (!attributes(*element, root)) {
        return false;
    }
    out_ += '>';
    if (element->name != "img") {
        open_.push_back(element);
    }
    return true;
}

// Attributes as the screen's serialisation writes them, name="value", each name once.
bool Cleaner::attributes(const Element &element, bool root) {
    std::vector<std::string_view> seen;
    bool marked = false;
    for (;;) {
        const std::size_t before = at_;
        while (at_ < text_.size() && isSpace(text_[at_])) {
            ++at_;
        }
        if (at_ < text_.size() && text_[at_] == '>') {
            ++at_;
            return !root || marked || fail("a screen element not marked data-first-screen");
        }
        const bool spaced = at_ > before;
        const std::string_view attribute = name();
        if (!spaced || attribute.empty() || text_.substr(at_, 2) != "=\"") {
            return fail("a tag of " + tagText(element.name) + " that does not read");
        }
        at_ += 2;
        const std::size_t close = text_.find('"', at_);
        if (close == std::string_view::npos) {
            return fail("an attribute that is not closed");
        }
        const std::string_view value = text_.substr(at_, close - at_);
        at_ = close + 1;
        if (std::find(seen.begin(), seen.end(), attribute) != seen.end() ||
            !keepsAttribute(element, attribute, value)) {
            continue;
        }
        seen.push_back(attribute);
        marked = marked || attribute == "data-first-screen";
        out_ += ' ';
        out_ += attribute;
        out_ += "=\"";
        out_ += value;
        out_ += '"';
    }
}

bool Cleaner::endTag() {
    at_ += 2;
    const std::string_view tag = name();
    if (at_ >= text_.size() || text_[at_] != '>') {
        return fail("an end tag that does not read");
    }
    ++at_;
    if (open_.empty() || open_.back()->name != tag) {
        return fail(tagText(tag, "</") + ", which closes no open element");
    }
    open_.pop_back();
    out_ += "</";
    out_ += tag;
    out_ += '>';
    return true;
}

} // namespace

Result<std::string, ScreenMarkupError> cleanScreenMarkup(std::string_view markup) {
    Cleaner cleaner(markup);
    if (std::optional<std::string> clean = cleaner.run()) {
        return std::move(*clean);
    }
    return ScreenMarkupError{std::move(cleaner.error)};
}

} // namespace zorpa::desktop
