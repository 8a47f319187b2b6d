/*
 * Counts, for each kind of implausible climate value, how many records showed it. The text and
 * record number are kept only for the first record of each kind, and the results are turned into
 * one warning line per kind. Check calls Note, which fills the fixed array `kinds_` indexed by
 * InputNoteKind. Lines walks that array in enum order, so the output order follows the enum and
 * not the order in which the records were met.
 */
#include "io/input_notes.h"

#include "io/locale_text.h"

namespace varno {

namespace {

// "9811" as "9,811" with "," as `group`.
std::string Grouped(std::int64_t count, std::string_view group) {
  std::string digits = std::to_string(count);
  // Each separator goes in three digits to the left of the previous one, counting from the right.
  // For 1234567, the first step at 4 gives "1234,567" and the next at 1 gives "1,234,567". Counts
  // of three digits or fewer are left unchanged.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), group);
  }
  return digits;
}

std::string_view WithoutBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// What a kind's line says of its first value.
std::string Saying(InputNoteKind kind, const std::string& value) {
  switch (kind) {
    case InputNoteKind::kHumidityAboveOne:
      return "humidity " + value + " is above 1 and is taken as 1";
    case InputNoteKind::kHumidityBelowZero:
      return "humidity " + value + " is below 0 and the hour is dry for every class";
    case InputNoteKind::kTemperatureBelowRange:
      return "temperature " + value + " is below -100 degrees and is taken as -100";
    case InputNoteKind::kTemperatureAboveRange:
      return "temperature " + value + " is above 101 degrees and is taken as 101";
  }
  // This is reached only for a value outside the four listed kinds. Such a kind gets an empty
  // description.
  return {};
}

}  // namespace

void InputNotes::Note(InputNoteKind kind, std::string_view text, int record) {
  Kind& k = kinds_[static_cast<std::size_t>(kind)];
  // The post-increment compares the count before this note, so the text is converted to UTF-8 only
  // the first time a kind is met. Later records only add to the count.
  if (k.count++ == 0) {
    k.first_record = record;
    k.first_text = LocaleToUtf8(WithoutBlanks(text));
  }
}

bool InputNotes::Empty() const {
  for (const Kind& k : kinds_) {
    if (k.count > 0) return false;
  }
  return true;
}

std::vector<std::string> InputNotes::Lines(std::string_view file_name,
                                           std::string_view group) const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    const Kind& k = kinds_[i];
    if (k.count == 0) continue;
    std::string line = std::string(file_name) + ":" + std::to_string(k.first_record) +
                       ": warning: " + Saying(static_cast<InputNoteKind>(i), k.first_text);
    if (k.count > 1) {
      // The count excludes the first record, which the line already names. A count of 2 therefore
      // reads "(1 more line like it)".
      line += " (" + Grouped(k.count - 1, group) + (k.count == 2 ? " more line" : " more lines") +
              " like it)";
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace varno
