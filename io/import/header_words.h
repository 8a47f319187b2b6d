// What a column's header names, by its words and its unit, in English,
// German, French, Spanish, Finnish and Swedish: a temperature ("Temperature",
// "Temp", "T", "Lufttemperatur", "température", "lämpötila", ...), a relative
// humidity ("RH", "Humidity", "rel. Feuchte", "humidité", "HR", "kosteus",
// "fukt", ...), a time ("Date", "Zeit", "aika", ...), or none of these. Dew
// point, wet-bulb, heat index and absolute humidity are none of these.
#ifndef VARNO_IO_IMPORT_HEADER_WORDS_H_
#define VARNO_IO_IMPORT_HEADER_WORDS_H_

#include <string>
#include <string_view>

namespace varno {

enum class HeaderMeaning { kUnknown, kTime, kTemperature, kHumidity, kExcluded };
enum class HeaderUnit { kNone, kCelsius, kFahrenheit, kKelvin, kPercent };

struct HeaderReading {
  HeaderMeaning meaning = HeaderMeaning::kUnknown;
  HeaderUnit unit = HeaderUnit::kNone;
};

HeaderReading ReadHeaderCell(std::string_view name);

// The unit as the report writes it: "°C", "°F", "K", "%", or "".
const char* UnitName(HeaderUnit unit);

// A time zone named in a header cell ("GMT+01:00", "UTC", "UTC-5"), as
// written; empty for none.
std::string TimeZoneIn(std::string_view name);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_HEADER_WORDS_H_
