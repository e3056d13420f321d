#include "ui/main_screen_json.hpp"

#include "core/json_text.hpp"
#include "ui/keypad_keys.hpp"
#include "ui/reorder_texts.hpp"

#include <cstdio>

namespace zorpa::ui {

namespace {

// Writes JSON straight into one string: the model is rebuilt on every key press, and a tree of
// JSON values for 160 rows costs more than the texts themselves.
class JsonWriter {
  public:
    std::string take() { return std::move(out_); }

    JsonWriter &begin(char c) {
        comma();
        out_ += c;
        first_ = true;
        return *this;
    }
    JsonWriter &end(char c) {
        out_ += c;
        first_ = false;
        return *this;
    }
    JsonWriter &key(std::string_view name) {
        comma();
        core::appendJsonString(out_, name);
        out_ += ':';
        first_ = true;
        return *this;
    }
    JsonWriter &value(std::string_view text) {
        comma();
        core::appendJsonString(out_, text);
        return *this;
    }
    JsonWriter &value(const char *text) { return value(std::string_view(text)); }
    JsonWriter &value(const std::string &text) { return value(std::string_view(text)); }
    JsonWriter &value(const std::optional<std::string> &text) {
        if (!text) {
            comma();
            out_ += "null";
            return *this;
        }
        return value(std::string_view(*text));
    }
    JsonWriter &value(bool on) {
        comma();
        out_ += on ? "true" : "false";
        return *this;
    }
    // Font sizes in rem: whole thousandths are written exactly, anything else in full.
    JsonWriter &value(double number) {
        comma();
        const double thousandths = number * 1000;
        if (thousandths >= 0 && thousandths < 1e9 &&
            thousandths == static_cast<long>(thousandths)) {
            const long t = static_cast<long>(thousandths);
            out_ += std::to_string(t / 1000);
            if (long fraction = t % 1000) {
                std::string digits = std::to_string(1000 + fraction).substr(1);
                while (digits.back() == '0')
                    digits.pop_back();
                out_ += '.';
                out_ += digits;
            }
            return *this;
        }
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", number);
        out_ += buffer;
        return *this;
    }
    template <class T> JsonWriter &member(std::string_view name, const T &v) {
        key(name);
        return value(v);
    }

  private:
    void comma() {
        if (!first_)
            out_ += ',';
        first_ = false;
    }
    std::string out_;
    bool first_ = true;
};

} // namespace

std::string_view sheetKindName(SheetKind kind) {
    switch (kind) {
    case SheetKind::none:
        return "none";
    case SheetKind::add:
        return "add";
    case SheetKind::history:
        return "history";
    case SheetKind::settings:
        return "settings";
    case SheetKind::rate:
        return "rate";
    }
    return "none";
}

std::string modelJson(const MainScreenModel &model) {
    JsonWriter w;
    w.begin('{');
    w.member("wideHeaderInset", model.wideHeaderInset);
    w.key("header").begin('[');
    for (const HeaderButtonModel &b : model.header) {
        w.begin('{');
        w.member("id", b.id).member("label", b.label).member("icon", b.icon);
        w.member("disabled", b.disabled).member("active", b.active);
        w.end('}');
    }
    w.end(']');
    w.member("editing", model.editing).member("hint", model.hint);
    w.key("rows").begin('[');
    for (const CurrencyRowModel &r : model.rows) {
        w.begin('{');
        w.member("code", r.code).member("flag", r.flag).member("amount", r.amount);
        w.member("amountSize", r.amountSize).member("expression", r.expression);
        w.member("badge", r.badge).member("subtitle", r.subtitle).member("rateText", r.rateText);
        w.member("rateLabel", r.rateLabel).member("removeLabel", r.removeLabel);
        w.member("reorderLabel", r.reorderLabel).member("active", r.active);
        w.member("canRemove", r.canRemove);
        w.end('}');
    }
    w.end(']');
    w.member("updateBanner", model.updateBanner);
    w.key("status").begin('{');
    w.member("offline", model.status.offline).member("text", model.status.text);
    w.member("source", model.status.source).member("loading", model.status.loading);
    w.end('}');
    w.member("toast", model.toast).member("keypadOpen", model.keypadOpen);
    w.key("openSheet").begin('{');
    w.member("kind", sheetKindName(model.openSheet.kind)).member("code", model.openSheet.code);
    w.end('}');
    w.end('}');
    return w.take();
}

bool differsOnlyInLiveTexts(const MainScreenModel &previous, const MainScreenModel &next) {
    if (previous.rows.size() != next.rows.size())
        return false;
    for (std::size_t i = 0; i < next.rows.size(); ++i) {
        CurrencyRowModel row = previous.rows[i];
        row.amount = next.rows[i].amount;
        row.amountSize = next.rows[i].amountSize;
        row.expression = next.rows[i].expression;
        if (!(row == next.rows[i]))
            return false;
    }
    return previous.wideHeaderInset == next.wideHeaderInset && previous.header == next.header &&
           previous.editing == next.editing && previous.hint == next.hint &&
           previous.updateBanner == next.updateBanner && previous.status == next.status &&
           previous.toast == next.toast && previous.keypadOpen == next.keypadOpen &&
           previous.openSheet == next.openSheet;
}

std::string liveTextsJson(const MainScreenModel &previous, const MainScreenModel &next) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < next.rows.size(); ++i) {
        const CurrencyRowModel &r = next.rows[i];
        if (i < previous.rows.size() && previous.rows[i].amount == r.amount &&
            previous.rows[i].amountSize == r.amountSize &&
            previous.rows[i].expression == r.expression)
            continue;
        changed.push_back(i);
    }
    return liveRowsJson(next, changed);
}

std::string liveRowsJson(const MainScreenModel &model, const std::vector<std::size_t> &changed) {
    JsonWriter w;
    w.begin('{');
    w.key("live").begin('[');
    for (std::size_t i : changed) {
        const CurrencyRowModel &r = model.rows[i];
        w.begin('[');
        w.value(r.code).value(r.amount).value(r.amountSize).value(r.expression);
        w.end(']');
    }
    w.end(']');
    w.end('}');
    return w.take();
}

std::string screenTextsJson(std::string_view decimalSeparator) {
    JsonWriter w;
    w.begin('{');
    w.member("productName", "Zorpa").member("addCurrency", "Add currency");
    w.member("hideKeypad", "Hide keypad").member("showKeypad", "Show keypad");
    w.member("refreshRates", "Refresh rates");
    w.member("reorderInstructions", reorderInstructions());
    w.key("keys").begin('[');
    for (const KeypadKey &k : keypadKeys(decimalSeparator)) {
        w.begin('{');
        w.member("id", k.id).member("label", k.label).member("kind", keyKindName(k.kind));
        w.member("name", k.accessibleName);
        w.end('}');
    }
    w.end(']');
    w.end('}');
    return w.take();
}

} // namespace zorpa::ui
