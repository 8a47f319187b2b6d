#include "io/climate_reader.h"

#include <algorithm>
#include <memory>

#include "io/locale_text.h"
#include "io/number_reader.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/hour_tables.h"
#include "model/table_prefault.h"

namespace varno {

namespace {

constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr char kReturn = '\r';
constexpr char kEndOfData = '\x1A';
constexpr std::size_t kBlockSize = 1 << 20;
// How often the table prefaulter hears how far the record has got.
constexpr int kReportEvery = 1 << 16;

float ConvertField(const std::string& field, const DecimalSeparator& separator,
                   int record) {
  long double value;
  if (!TextToExtended(field, separator, &value)) {
    throw EConvertError(LocaleToUtf8(field), record);
  }
  try {
    return StoreSingle(value);
  } catch (Error& e) {
    e.SetHour(record);
    throw;
  }
}

// Length of the run from p that holds none of the given bytes.
template <char... Stops>
std::size_t RunLength(const char* p, const char* end) {
  const char* q = p;
  while (q < end && ((*q != Stops) && ...)) ++q;
  return static_cast<std::size_t>(q - p);
}

}  // namespace

void ClimateParser::StartRecord() {
  if (record_ == MaxHours) throw ECapacityError();
  ++record_;
  Temperature.resize(static_cast<std::size_t>(record_) + 1);
  RelHumidity.resize(static_cast<std::size_t>(record_) + 1);
  field2_.clear();
  field3_.clear();
}

void ClimateParser::EndRecord() {
  // A field ends only at a tab: a line that stops before the tab after a
  // field leaves that field (and every later one) empty.
  if (state_ == State::kField1 || state_ == State::kField2) {
    field2_.clear();
    field3_.clear();
  } else if (state_ == State::kField3) {
    field3_.clear();
  }
  state_ = State::kLineStart;
  Temperature[record_] = ConvertField(field2_, separator_, record_);
  float humidity = ConvertField(field3_, separator_, record_);
  if (humidity > 1.0f) humidity = 1.0f;
  RelHumidity[record_] = humidity;
  HourCount = record_;
  if (record_ % kReportEvery == 0) ReportRowsRead(record_);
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
        StartRecord();
        state_ = State::kField1;
        break;
      case State::kField1:
        p += RunLength<kTab, kLineFeed, kEndOfData>(p, end);
        if (p < end && *p == kTab) {
          state_ = State::kField2;
          ++p;
        }
        break;
      case State::kField2:
      case State::kField3: {
        std::string& field = state_ == State::kField2 ? field2_ : field3_;
        const std::size_t run =
            RunLength<kTab, kLineFeed, kEndOfData, kReturn>(p, end);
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

void ReadClimate() {
  InputFile file;
  file.Open(kClimateFileName);
  // Every record takes at least two bytes (a character and its line end),
  // so this much room means the series never move while they grow. Room
  // that is never written costs no memory.
  const std::size_t room = std::min<std::size_t>(file.SizeAtOpen() / 2 + 2, MaxHours + 1u);
  Temperature.reserve(room);
  RelHumidity.reserve(room);
  ClimateParser parser(UserDecimalSeparator());
  const auto block = std::make_unique<char[]>(kBlockSize);
  for (;;) {
    const std::size_t n = file.Read(block.get(), kBlockSize);
    if (n == 0) {
      parser.Finish();
      break;
    }
    if (!parser.Feed(block.get(), n)) break;
  }
  ReportRowsRead(HourCount);
  file.Close();
}

}  // namespace varno
