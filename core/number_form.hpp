#pragma once

#include "ports/locale.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::core {

// How one locale writes exact decimal texts for one set of format options: its digits, decimal and
// group separators, grouping sizes (the Indian 3-then-2 form too) and minimum grouping digits, and
// the affixes of positive and negative numbers (minus sign, bidi marks). Read once from the locale
// services' texts of a few numbers and kept only when it writes a set of probe numbers exactly as
// they do, so that writing an amount costs no call into the services.
class NumberForm {
  public:
    static std::optional<NumberForm> derive(const platform::Locale &services,
                                            std::string_view locale,
                                            const platform::NumberFormatOptions &options);

    // Appends the text of a canonical decimal text ("-12.50", "0", no leading zeros) with at most
    // the maximum fraction digits; false, appending nothing, for any other text.
    bool write(std::string_view decimalText, std::string &out) const;

  private:
    NumberForm() = default;
    bool readDigits(const platform::Locale &services, std::string_view locale);
    bool readParts(const platform::Locale &services, std::string_view locale,
                   const platform::NumberFormatOptions &options);
    bool readMinGrouping(const platform::Locale &services, std::string_view locale,
                         const platform::NumberFormatOptions &options);

    std::array<std::string, 10> digits_;
    bool latinDigits_ = false;   // digits_ are "0" to "9"
    std::size_t digitBytes_ = 1; // the longest of digits_
    std::string decimal_;
    std::string group_;
    std::string positivePrefix_, positiveSuffix_, negativePrefix_, negativeSuffix_;
    int primary_ = 0;   // digits of the group next to the point; 0 when the form does not group
    int secondary_ = 0; // digits of every group further left
    int minGrouping_ = 1;
    int minFraction_ = 0;
    int maxFraction_ = 0;
};

// The locale's text of an exact decimal text: the derived form's where one holds for the locale and
// options, the services' otherwise. None when the services refuse it.
std::optional<std::string> localeNumber(std::string_view locale, std::string_view decimalText,
                                        const platform::NumberFormatOptions &options);

} // namespace zorpa::core
