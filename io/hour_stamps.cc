#include "io/hour_stamps.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "io/locale_text.h"
#include "io/number_reader.h"

namespace varno {

namespace {

// Enough of a line for its first three fields: a longer line is taken as
// not matching.
constexpr std::size_t kLineLimit = 1024;

// The text of [first, last) as the reader would store it; false when it is
// no number the reader takes, or beyond single precision.
bool StoredValue(std::string_view text, const DecimalSeparator& separator, float& out) {
  Extended value;
  if (ExtendedFromChars(text.data(), text.data() + text.size(), value, separator).error !=
      NumberError::kNone) {
    return false;
  }
  out = static_cast<float>(value);
  return !std::isinf(out);
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

HourStamps::HourStamps(std::string path, std::span<const float> temperature,
                       std::span<const float> rel_humidity, const DecimalSeparator& separator,
                       std::optional<FileIdentity> read_as)
    : path_(std::move(path)),
      temperature_(temperature),
      rel_humidity_(rel_humidity),
      separator_(separator),
      read_as_(read_as) {}

bool HourStamps::Ready() {
  if (state_ == State::kNotBuilt) {
    index_ = LineIndex::Build(path_.c_str());
    const std::size_t hours = temperature_.empty() ? 0 : temperature_.size() - 1;
    // A file changed since it was read may still hold lines that read as
    // the stored values (only a stamp edited): its identity tells.
    const bool same_file = index_ != nullptr &&
                           static_cast<std::size_t>(index_->Records()) == hours &&
                           (!read_as_ || index_->Identity() == *read_as_);
    state_ = same_file ? State::kReady : State::kUnavailable;
    if (!same_file) index_.reset();
  }
  return state_ == State::kReady;
}

bool HourStamps::LineMatches(int hour, const std::string& line) const {
  // Cut as the reader cuts: field 2 between the first and the second tab,
  // field 3 between the second and the third.
  const std::string_view text(line);
  const std::size_t tab1 = text.find('\t');
  if (tab1 == std::string_view::npos) return false;
  const std::size_t tab2 = text.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return false;
  const std::size_t tab3 = text.find('\t', tab2 + 1);
  if (tab3 == std::string_view::npos) return false;
  float t, h;
  if (!StoredValue(text.substr(tab1 + 1, tab2 - tab1 - 1), separator_, t) ||
      !StoredValue(text.substr(tab2 + 1, tab3 - tab2 - 1), separator_, h)) {
    return false;
  }
  if (h > 1) h = 1;
  const auto i = static_cast<std::size_t>(hour);
  return SameBits(t, temperature_[i]) && SameBits(h, rel_humidity_[i]);
}

std::optional<std::string> HourStamps::At(int hour) {
  if (hour < 1 || !Ready()) return std::nullopt;
  std::optional<std::string> line = index_->Line(hour, kLineLimit);
  if (!line || !LineMatches(hour, *line)) return std::nullopt;
  std::string_view field1(*line);
  field1 = field1.substr(0, std::min(field1.find('\t'), kLongest));
  // What the reader never looks at may hold a NUL; it ends the text here.
  field1 = field1.substr(0, field1.find('\0'));
  // ASCII reads alike in every locale's character set.
  const bool ascii = std::all_of(field1.begin(), field1.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? std::string(field1) : LocaleToUtf8(field1);
}

}  // namespace varno
