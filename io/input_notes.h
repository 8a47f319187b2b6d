// Notes on climate values that read well but are almost always a slip: a
// humidity above 1 (given in percent, say), which the reader takes as 1; a
// negative humidity, whose hour is dry for every class; a temperature below
// -100 °C or above 101 °C, beyond the isopleths, whose hour is taken at the
// nearer end. Collected while the record is read, for one line per kind
// after it: none of them changes a result.
#ifndef VARNO_IO_INPUT_NOTES_H_
#define VARNO_IO_INPUT_NOTES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varno {

enum class InputNoteKind {
  kHumidityAboveOne,
  kHumidityBelowZero,
  kTemperatureBelowRange,
  kTemperatureAboveRange,
};
inline constexpr int kInputNoteKinds = 4;

// The lowest and highest temperatures the model covers, degrees Celsius.
inline constexpr float kLowestTemperature = -100.0f;
inline constexpr float kHighestTemperature = 101.0f;

class InputNotes {
 public:
  // Looks at one record's values as the reader stores them (the humidity
  // before it is cut to 1), with the field texts as written (in the file's
  // character set) and the record's number. A few comparisons; the texts
  // are kept for the first record of each kind only.
  void Check(float temperature, float humidity, std::string_view temperature_text,
             std::string_view humidity_text, int record) {
    if (humidity > 1.0f) Note(InputNoteKind::kHumidityAboveOne, humidity_text, record);
    if (humidity < 0.0f) Note(InputNoteKind::kHumidityBelowZero, humidity_text, record);
    if (temperature < kLowestTemperature) {
      Note(InputNoteKind::kTemperatureBelowRange, temperature_text, record);
    }
    if (temperature > kHighestTemperature) {
      Note(InputNoteKind::kTemperatureAboveRange, temperature_text, record);
    }
  }

  bool Empty() const;
  void Clear() { *this = InputNotes(); }

  // One line per kind met, in the order of InputNoteKind, UTF-8:
  // "<file>:<first record>: warning: humidity 75 is above 1 and is taken as
  // 1 (9,811 more lines like it)"; the count of the others with its digits
  // grouped by `group` (UTF-8; the screen's symbol where the line is shown
  // on screen, empty for none), left out when there are none.
  std::vector<std::string> Lines(std::string_view file_name, std::string_view group = ",") const;

 private:
  struct Kind {
    std::int64_t count = 0;
    int first_record = 0;
    std::string first_text;  // UTF-8, blanks around it taken off
  };

  void Note(InputNoteKind kind, std::string_view text, int record);

  std::array<Kind, kInputNoteKinds> kinds_;
};

}  // namespace varno

#endif  // VARNO_IO_INPUT_NOTES_H_
