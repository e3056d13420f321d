#pragma once

#include "core/rates_fetch.hpp"
#include "ports/xml_reader.hpp"

#include <string_view>

namespace zorpa::core {

// Whether a body looks like the central bank's XML rather than JSON: it opens (after a UTF-8
// byte-order mark) with an XML declaration or the bank's envelope element. Other markup (an HTML
// error page) is not JSON.
bool isBankDocument(std::string_view text);

// The central bank's daily reference rates (base EUR, the day in the `time` attribute of the
// Cube that holds one Cube per currency) as a feed document rebased to USD. `xml` reads it, as
// UTF-8 only (a text declaring another encoding is refused), refusing any document type (so no
// entity is ever expanded), a text over 128 b, elements nested deeper than the bank's and any
// text or attribute value beyond a small bound. Without `xml` the text is refused.
RatesResult bankRates(std::string_view text, const platform::XmlReader *xml);

// Every day of the bank's XML (the daily file, or the 90-day one) as rows {date, base "EUR",
// quote, rate} of a time series in JSON, read within the same bounds as bankRates.
Result<std::string, RatesFailure> bankSeries(std::string_view text, const platform::XmlReader *xml);

} // namespace zorpa::core
