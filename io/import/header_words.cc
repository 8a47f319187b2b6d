/*
 * Classifies a column header by lowering its case, splitting it into words and matching substrings
 * and whole words against fixed lists. The tests run in a set order: excluded quantities, then
 * humidity, then temperature words, then a temperature unit alone, then time, and last a bare
 * percent sign as humidity. The unit is found once, before the meaning, and is returned with
 * whatever meaning wins. TimeZoneIn uses the same lowering to find a "gmt" or "utc" mention and
 * its offset.
 */
#include "io/import/header_words.h"

#include <vector>

namespace varno {
namespace {

// ASCII capitals are lowered byte by byte, then the listed two-byte UTF-8 capitals; byte lengths
// never change, so offsets in the result match the input, which TimeZoneIn relies on.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // The capitals of the letters the words below hold.
  for (const auto& [upper, small] :
       {std::pair{"Ä", "ä"}, {"Ö", "ö"}, {"Å", "å"}, {"É", "é"}, {"Í", "í"}}) {
    for (std::size_t at = lower.find(upper); at != std::string::npos; at = lower.find(upper, at)) {
      // Both forms are two bytes in UTF-8, so a length of 2 replaces exactly one letter.
      lower.replace(at, 2, small);
    }
  }
  return lower;
}

// Bytes from 0x80 up count as word bytes, keeping UTF-8 letters such as "ä" inside a word; "rel.
// Feuchte [%]" splits into "rel" and "feuchte".
bool IsWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
}

std::vector<std::string> Words(const std::string& lower) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : lower) {
    if (IsWordByte(c)) {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Substring match: "temp" also hits "temperature" and "lufttemperatur".
bool Contains(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (text.find(part) != std::string::npos) return true;
  }
  return false;
}

bool HasWord(const std::vector<std::string>& words, std::initializer_list<const char*> list) {
  for (const std::string& word : words) {
    for (const char* item : list) {
      if (word == item) return true;
    }
  }
  return false;
}

HeaderUnit UnitOf(const std::string& lower, const std::vector<std::string>& words) {
  // First, as "r.F. %" (relative Feuchte) is no Fahrenheit.
  if (Contains(lower, {"%"})) return HeaderUnit::kPercent;
  // Fahrenheit is tried before Kelvin and Celsius, so a header naming two units takes the first in
  // this order.
  if (Contains(lower, {"°f", "℉", "degf", "deg f", "fahrenheit", "(f)", "[f]"}) ||
      HasWord(words, {"f"})) {
    return HeaderUnit::kFahrenheit;
  }
  if (Contains(lower, {"(k)", "[k]", "kelvin", "degk"}) || HasWord(words, {"k"})) {
    return HeaderUnit::kKelvin;
  }
  if (Contains(lower, {"°c", "℃", "degc", "deg c", "celsius", "(c)", "[c]"}) ||
      HasWord(words, {"c", "degc"})) {
    return HeaderUnit::kCelsius;
  }
  return HeaderUnit::kNone;
}

}  // namespace

HeaderReading ReadHeaderCell(std::string_view name) {
  const std::string lower = Lower(name);
  const std::vector<std::string> words = Words(lower);
  HeaderReading reading;
  reading.unit = UnitOf(lower, words);
  // Dew point, wet bulb, heat index, absolute and specific humidity, and
  // other temperatures that are not the air's.
  if (Contains(lower, {"dew",          "taupunkt",     "rosée",        "rosee",      "rocío",
                       "rocio",        "kastepiste",   "daggpunkt",    "wet",        "feuchtkugel",
                       "bulbe humide", "bulbo húmedo", "bulbo humedo", "heat index", "hitzeindex",
                       "chaleur",      "calor",        "absolut",      "absolue",    "absoluta",
                       "g/m",          "humidex",      "apparent",     "feels",      "mixing",
                       "specific",     "spezifisch",   "märkä",        "våt",        "setpoint",
                       "sollwert"}) ||
      HasWord(words, {"abs", "td", "tw", "dp", "ah"})) {
    reading.meaning = HeaderMeaning::kExcluded;
    return reading;
  }
  // Humidity is tried before temperature, so a header such as "Temp/RH" reads as humidity.
  if (Contains(lower, {"humid", "humed", "feucht", "kosteus", "fukt"}) ||
      HasWord(words, {"rh", "hr", "rf", "rh%"})) {
    reading.meaning = HeaderMeaning::kHumidity;
    return reading;
  }
  if (Contains(lower, {"temp", "lämpötila", "lampotila", "dry bulb", "drybulb"}) ||
      HasWord(words, {"t", "ta", "tair", "tc", "tf"})) {
    reading.meaning = HeaderMeaning::kTemperature;
    return reading;
  }
  // A temperature unit with no known word, such as "Sensor 1 [°C]", still means a temperature.
  if (reading.unit == HeaderUnit::kCelsius || reading.unit == HeaderUnit::kFahrenheit ||
      reading.unit == HeaderUnit::kKelvin) {
    reading.meaning = HeaderMeaning::kTemperature;
    return reading;
  }
  if (HasWord(words, {"time", "date", "datetime", "timestamp", "zeit", "datum", "uhrzeit", "heure",
                      "fecha", "hora", "aika", "pvm", "päivämäärä", "tid", "unix", "epoch",
                      "zeitstempel", "horodatage"})) {
    reading.meaning = HeaderMeaning::kTime;
    return reading;
  }
  // A bare percent sign means humidity only when no word above matched.
  if (reading.unit == HeaderUnit::kPercent) reading.meaning = HeaderMeaning::kHumidity;
  return reading;
}

const char* UnitName(HeaderUnit unit) {
  switch (unit) {
    case HeaderUnit::kCelsius:
      return "°C";
    case HeaderUnit::kFahrenheit:
      return "°F";
    case HeaderUnit::kKelvin:
      return "K";
    case HeaderUnit::kPercent:
      return "%";
    case HeaderUnit::kNone:
      return "";
  }
  return "";
}

// Returns the original-case text at the offsets found in the lowered copy: "Zeit (GMT+01:00)"
// gives "GMT+01:00"; "gmt" is tried before "utc", and an offset is taken only when a sign directly
// follows.
std::string TimeZoneIn(std::string_view name) {
  const std::string lower = Lower(name);
  for (const char* zone : {"gmt", "utc"}) {
    const std::size_t at = lower.find(zone);
    if (at == std::string::npos) continue;
    std::size_t end = at + 3;
    if (end < lower.size() && (lower[end] == '+' || lower[end] == '-')) {
      ++end;
      while (end < lower.size() &&
             ((lower[end] >= '0' && lower[end] <= '9') || lower[end] == ':')) {
        ++end;
      }
    }
    return std::string(name.substr(at, end - at));
  }
  return {};
}

}  // namespace varno
