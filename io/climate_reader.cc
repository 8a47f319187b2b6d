#include "io/climate_reader.h"

#include <algorithm>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/conversion_hint.h"
#include "io/file_errors.h"
#include "io/file_format.h"
#include "io/file_identity.h"
#include "io/locale_text.h"
#include "io/number_reader.h"
#include "io/text_file.h"
#include "model/hour_tables.h"

namespace varno {

namespace {

constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr char kReturn = '\r';
constexpr char kEndOfData = '\x1A';
constexpr std::size_t kBlockSize = 1 << 20;

// Length of the run from p that holds none of the given bytes.
template <char... Stops>
std::size_t RunLength(const char* p, const char* end) {
  const char* q = p;
  while (q < end && ((*q != Stops) && ...)) ++q;
  return static_cast<std::size_t>(q - p);
}

// Walks the control bytes (tab, LF, CR, 0x1A) of a stretch of text in
// order, looking at 16 bytes at a time.
class ControlBytes {
 public:
  ControlBytes(const char* begin, const char* end)
      : begin_(begin), size_(static_cast<std::size_t>(end - begin)) {
    bits_ = Mask(0);
  }

  // The next control byte, or the end of the text when none is left.
  const char* Next() {
    while (bits_ == 0) {
      chunk_ += kWidth;
      if (chunk_ >= size_) return begin_ + size_;
      bits_ = Mask(chunk_);
    }
    const char* at = begin_ + chunk_ + __builtin_ctz(bits_);
    bits_ &= bits_ - 1;
    return at;
  }

 private:
  static constexpr std::size_t kWidth = 16;

  static bool IsControl(char c) {
    return c == kTab || c == kLineFeed || c == kReturn || c == kEndOfData;
  }

  // Bit i tells whether the byte at offset + i is a control byte; bytes at
  // or past the end give 0.
  unsigned Mask(std::size_t offset) const {
    const char* p = begin_ + offset;
#if defined(__SSE2__)
    if (size_ - offset >= kWidth) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i hits =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kTab)),
                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kLineFeed))),
                       _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kReturn)),
                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kEndOfData))));
      return static_cast<unsigned>(_mm_movemask_epi8(hits));
    }
#endif
    unsigned mask = 0;
    const std::size_t count = std::min(kWidth, size_ - offset);
    for (std::size_t i = 0; i < count; ++i) {
      if (IsControl(p[i])) mask |= 1u << i;
    }
    return mask;
  }

  const char* begin_;
  std::size_t size_;
  std::size_t chunk_ = 0;  // offset of the 16 bytes that bits_ covers
  unsigned bits_;          // the control bytes there not yet handed out
};

}  // namespace

void ClimateParser::StartRecord() {
  if (record_ == MaxHours) throw ECapacityError(kClimateFileName);
  ++record_;
  // Element 0 comes with the first record; then one element per record.
  const auto size = static_cast<std::size_t>(record_) + 1;
  if ((size > temperature_.capacity() || size > rel_humidity_.capacity()) &&
      publication_ != nullptr) {
    publication_->BeforeMove();
  }
  if (temperature_.size() + 1 == size) {
    temperature_.push_back(0.0f);
  } else {
    temperature_.resize(size);
  }
  if (rel_humidity_.size() + 1 == size) {
    rel_humidity_.push_back(0.0f);
  } else {
    rel_humidity_.resize(size);
  }
  field1_.clear();
  field2_.clear();
  field3_.clear();
}

// A field's value: a text met before gives the value it gave then, which is
// the same (the conversion depends on the text and the separator only); a
// text that failed is never kept, so it fails again.
float ClimateParser::Convert(std::string_view field, int field_number) {
  if (const float* known = memo_.Find(field)) return *known;
  Extended value;
  if (ExtendedFromChars(field.data(), field.data() + field.size(), value, separator_).error !=
      NumberError::kNone) {
    FailConversion(field, field_number);
  }
  const float stored = StoreSingle(value, record_);
  memo_.Put(field, stored);
  return stored;
}

void ClimateParser::FailConversion(std::string_view field, int field_number) const {
  const FailedLine line = DescribeFailedLine(line_tabs_, line_tail_);
  throw EConvertError(LocaleToUtf8(field), record_, field_number,
                      ConversionHint(field, field_number, line, separator_));
}

void ClimateParser::StoreRecord(std::string_view field2, std::string_view field3) {
  const auto at = static_cast<std::size_t>(record_);
  const float temperature = Convert(field2, 2);
  temperature_[at] = temperature;
  const float humidity = Convert(field3, 3);
  notes_.Check(temperature, humidity, field2, field3, record_);
  rel_humidity_[at] = StoredHumidity(humidity);
  hour_count_ = record_;
  if (record_ % kRecordsPerProgressReport == 0 && progress_) progress_(record_);
}

void ClimateParser::EndRecord() {
  // A field ends only at a tab: a line that stops before the tab after a
  // field leaves that field (and every later one) empty; what it held goes
  // to tail_ (emptied first), for the report of a failure.
  tail_.clear();
  if (state_ == State::kField1) {
    line_tabs_ = 0;
    tail_.swap(field1_);
  } else if (state_ == State::kField2) {
    line_tabs_ = 1;
    tail_.swap(field2_);
  } else if (state_ == State::kField3) {
    line_tabs_ = 2;
    tail_.swap(field3_);
  } else {
    line_tabs_ = 3;
  }
  line_tail_ = tail_;
  state_ = State::kLineStart;
  StoreRecord(field2_, field3_);
}

// The common case, a line that ends within the block and has no CR in its
// fields 2 and 3: the fields are read where they lie instead of being copied.
// Returns the byte after the line end, or nullptr, having done nothing, for a
// line that must be cut byte by byte (it runs past the block, or a CR must be
// taken out of its fields).
const char* ClimateParser::ReadWholeLine(const char* p, const char* end) {
  const char* tabs[3];
  int tab_count = 0;
  ControlBytes controls(p, end);
  for (;;) {
    const char* q = controls.Next();
    if (q == end) return nullptr;
    if (*q == kTab) {
      if (tab_count < 3) tabs[tab_count++] = q;
    } else if (*q == kReturn) {
      if (tab_count == 1 || tab_count == 2) return nullptr;
    } else {  // LF or 0x1A: the line end
      // As in EndRecord, a field without the tab after it is empty.
      std::string_view field2;
      std::string_view field3;
      if (tab_count >= 2) field2 = {tabs[0] + 1, static_cast<std::size_t>(tabs[1] - tabs[0] - 1)};
      if (tab_count == 3) field3 = {tabs[1] + 1, static_cast<std::size_t>(tabs[2] - tabs[1] - 1)};
      const char* const tail = tab_count == 0 ? p : tabs[tab_count - 1] + 1;
      line_tabs_ = tab_count;
      line_tail_ = {tail, static_cast<std::size_t>(q - tail)};
      StartRecord();
      StoreRecord(field2, field3);
      return q + 1;
    }
  }
}

bool ClimateParser::Feed(const char* data, std::size_t size) {
  const char* p = data;
  const char* const end = data + size;
  while (p < end) {
    switch (state_) {
      case State::kEnded:
        return false;
      case State::kLineStart:
        if (*p == kEndOfData) {
          state_ = State::kEnded;
          return false;
        }
        if (const char* next = ReadWholeLine(p, end)) {
          p = next;
          continue;
        }
        StartRecord();
        state_ = State::kField1;
        break;
      case State::kField1: {
        const std::size_t run = RunLength<kTab, kLineFeed, kEndOfData>(p, end);
        field1_.append(p, run);
        p += run;
        if (p < end && *p == kTab) {
          state_ = State::kField2;
          ++p;
        }
        break;
      }
      case State::kField2:
      case State::kField3: {
        std::string& field = state_ == State::kField2 ? field2_ : field3_;
        const std::size_t run = RunLength<kTab, kLineFeed, kEndOfData, kReturn>(p, end);
        field.append(p, run);
        p += run;
        if (p < end && *p == kReturn) {
          ++p;  // a CR never belongs to the text
        } else if (p < end && *p == kTab) {
          state_ = state_ == State::kField2 ? State::kField3 : State::kRest;
          ++p;
        }
        break;
      }
      case State::kRest:
        p += RunLength<kLineFeed, kEndOfData>(p, end);
        break;
    }
    // The line end (LF, or 0x1A inside a line) is consumed with the line.
    if (p < end && state_ != State::kLineStart && state_ != State::kEnded &&
        (*p == kLineFeed || *p == kEndOfData)) {
      ++p;
      EndRecord();
    }
  }
  return state_ != State::kEnded;
}

void ClimateParser::Finish() {
  if (state_ != State::kLineStart && state_ != State::kEnded) EndRecord();
}

void ReadClimateBlocks(std::size_t size, const NextClimateBlock& next,
                       const DecimalSeparator& separator, HumoOutput& Temperature,
                       HumoOutput& RelHumidity, std::int32_t& HourCount,
                       const ReadProgress& progress, InputNotes* notes,
                       RecordPublication* publication) {
  // Every record takes at least two bytes (a character and its line end),
  // so this much room means the series never move while they grow. Room
  // that is never written costs no memory.
  const std::size_t room = std::min<std::size_t>(size / 2 + 2, MaxHours + 1u);
  Temperature.reserve(room);
  RelHumidity.reserve(room);
  // The bytes read count whole blocks, the one being cut included.
  ReadPosition position{0, 0, size};
  RecordProgress records;
  if (progress || publication != nullptr) {
    records = [&position, &progress, publication](int count) {
      position.records = count;
      if (publication != nullptr) publication->Publish(count);
      if (progress) progress(position);
    };
    if (progress) progress(position);
  }
  ClimateParser parser(Temperature, RelHumidity, HourCount, separator, records, publication);
  for (;;) {
    const std::string_view block = next();
    position.bytes_read += block.size();
    if (block.empty()) {
      parser.Finish();
      break;
    }
    if (!parser.Feed(block.data(), block.size())) break;
  }
  position.records = HourCount;
  if (notes != nullptr) *notes = parser.Notes();
  if (publication != nullptr) publication->Publish(HourCount);
  if (progress) progress(position);
}

void ReadClimateFile(const char* path, const DecimalSeparator& separator,
                     HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                     const ReadProgress& progress, InputNotes* notes,
                     RecordPublication* publication, std::optional<FileIdentity>* identity) {
  InputFile file;
  file.Open(path);
  // The file as read: an hour's stamp is looked up later only while the
  // file still is this one.
  if (identity != nullptr) *identity = file.IdentityAtOpen();
  const auto block = std::make_unique<char[]>(kBlockSize);
  ReadClimateBlocks(
      file.SizeAtOpen(),
      [&file, &block] { return std::string_view(block.get(), file.Read(block.get(), kBlockSize)); },
      separator, Temperature, RelHumidity, HourCount, progress, notes, publication);
  file.Close();
}

void ReadClimate(HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                 const ReadProgress& progress) {
  ReadClimateFile(kClimateFileName, DecimalSeparator::FullStop(), Temperature, RelHumidity,
                  HourCount, progress);
}

}  // namespace varno
