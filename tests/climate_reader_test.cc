// Lines, fields, end of data and failures of the climate file reader.
#include "io/climate_reader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "base/fpu.h"
#include "io/file_errors.h"
#include "io/file_format.h"
#include "io/locale_text.h"
#include "io/number_reader.h"
#include "model/hour_tables.h"
#include "model/model_state.h"
#include "tests/testing/model_support.h"
#include "tests/testing/reference_climate.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::FailureOf;
using testing::ScopedWorkingDirectory;
using testing::TempDir;
using testing::WriteFile;
using namespace std::string_literals;

// Expected contents of one record as the reader must store it, compared with the series element at
// that record's index (records count from 1).
struct Record {
  float temperature;
  float humidity;
};

// What a failure must look like: its message, the record it names, and the
// number of records completed before it.
struct Failure {
  std::string message;
  int hour;
  int completed;
};

// One table entry: a name for the trace, the raw bytes fed to the parser, and either the records
// that must come out or the failure that must end the reading.
struct Case {
  const char* name;
  std::string bytes;
  std::variant<std::vector<Record>, Failure> expected;
};

// Each case runs once whole and again in several block sizes. A worked example is "humidity capped
// at 1": 1.2 and 85 are both stored as 1, while -0.1 stays as it is, so only the upper bound is
// enforced. In "lone CR removed", the text "2\r0.5" reads as 20.5 and "0.\r5" reads as 0.5.
const Case kCases[] = {
    {"empty file", "", std::vector<Record>{}},
    {"end mark first",
     "\x1A"
     "a\t1\t1\t\r\n",
     std::vector<Record>{}},
    {"CR LF lines", "a\t1\t0.5\t\r\nb\t2\t0.25\t\r\nc\t3\t0.75\t\r\n",
     std::vector<Record>{{1, 0.5f}, {2, 0.25f}, {3, 0.75f}}},
    {"no final line end", "a\t1\t0.5\t\r\nb\t2\t0.25\t\r\nc\t3\t0.75\t",
     std::vector<Record>{{1, 0.5f}, {2, 0.25f}, {3, 0.75f}}},
    {"LF lines", "a\t1\t0.5\t\nb\t2\t0.25\t\nc\t3\t0.75\t\n",
     std::vector<Record>{{1, 0.5f}, {2, 0.25f}, {3, 0.75f}}},
    {"blank line at the end", "a\t1\t0.5\t\r\nb\t2\t0.25\t\r\nc\t3\t0.75\t\r\n\r\n",
     Failure{"'' is not a valid floating point value", 4, 3}},
    {"blank line inside", "a\t1\t0.5\t\n\nb\t2\t0.25\t\n",
     Failure{"'' is not a valid floating point value", 2, 1}},
    {"further columns", "2001-01-01 00:00\t20.5\t0.85\tmore\tcolumns\r\n",
     std::vector<Record>{{20.5f, 0.85f}}},
    {"humidity without tab after it", "2001-01-01 00:00\t20.5\t0.85\r\n",
     Failure{"'' is not a valid floating point value", 1, 0}},
    {"one tab only", "a\t20.5\r\n", Failure{"'' is not a valid floating point value", 1, 0}},
    {"no tab", "20.5\r\n", Failure{"'' is not a valid floating point value", 1, 0}},
    {"header line", "Time\tTemperature C\tRH\t\r\na\t1\t1\t\r\n",
     Failure{"'Temperature C' is not a valid floating point value", 1, 0}},
    {"blanks kept in message", "a\t 2 0\t0.5\t\n",
     Failure{"' 2 0' is not a valid floating point value", 1, 0}},
    {"humidity capped at 1", "a\t0\t1.2\t\nb\t0\t85\t\nc\t0\t1\t\nd\t0\t-0.1\t\n",
     std::vector<Record>{{0, 1}, {0, 1}, {0, 1}, {0, -0.1f}}},
    {"a text met again, in either field, gives its value again",
     "a\t1.2\t1.2\t\nb\t0.5\t1.2\t\nc\t1.2\t0.5\t\nd\t-0\t0\t\ne\t0\t-0\t\n",
     std::vector<Record>{{1.2f, 1}, {0.5f, 1}, {1.2f, 0.5f}, {-0.0f, 0}, {0, -0.0f}}},
    {"lone CR removed", "a\t2\r0.5\t0.\r5\t\r\n", std::vector<Record>{{20.5f, 0.5f}}},
    {"CR-only line ends read as one line", "a\t1\t0.5\t\rb\t2\t0.25\t\r",
     std::vector<Record>{{1, 0.5f}}},
    {"end mark inside a line",
     "a\t1\t0.5\t\x1A"
     "b\t2\t0.25\t\n",
     std::vector<Record>{{1, 0.5f}, {2, 0.25f}}},
    {"end mark after end mark",
     "a\t1\t0.5\t\x1A\x1A"
     "garbage\n\n",
     std::vector<Record>{{1, 0.5f}}},
    {"end mark then line end gives an empty line", "a\t1\t0.5\t\x1A\r\nb\t2\t0.25\t\r\n",
     Failure{"'' is not a valid floating point value", 2, 1}},
    {"end mark cuts a field", "a\t1\x1A\t0.5\t\n",
     Failure{"'' is not a valid floating point value", 1, 0}},
    {"end mark at a line start",
     "a\t1\t0.5\t\r\n\x1A"
     "b\tnonsense\n\n\n",
     std::vector<Record>{{1, 0.5f}}},
    {"NUL ends a field's text", "a\t20.5\0xyz\t0.5\0\t\n"s, std::vector<Record>{{20.5f, 0.5f}}},
    {"byte-order mark falls into field 1", "\xEF\xBB\xBFtime\t-3\t0.9\t\r\n",
     std::vector<Record>{{-3, 0.9f}}},
    {"UTF-16 text",
     "\xFF\xFE"
     "a\0\t\0"
     "1\0\t\0"
     "1\0\t\0\r\0\n\0"s,
     Failure{"'\0"
             "1\0' is not a valid floating point value"s,
             1, 0}},
    {"comma under a full stop", "a\t20,5\t0.5\t\n",
     Failure{"'20,5' is not a valid floating point value", 1, 0}},
    {"temperature overflow", "a\t1\t1\t\nb\t1e39\t0.5\t\n",
     Failure{"Floating point overflow", 2, 1}},
    {"humidity overflow", "a\t1\t-1e39\t\n", Failure{"Floating point overflow", 1, 0}},
    {"underflow is silent", "a\t1e-50\t1e-50\t\n", std::vector<Record>{{0, 0}}},
};

class ClimateReaderTest : public ::testing::Test {
 protected:
  // Fixing the floating-point mode and the C locale before every test keeps number reading and
  // message text independent of the environment the tests run in.
  void SetUp() override {
    SetModelFloatingPoint();
    std::setlocale(LC_ALL, "C");
  }

  // Feeds the bytes into `state` in blocks of `block` bytes (0: all at once).
  static void Parse(ModelState& state, const std::string& bytes, std::size_t block) {
    // A fresh parser writes straight into the given state's series and hour count, reading with a
    // full stop as the decimal separator.
    ClimateParser parser(state.Temperature, state.RelHumidity, state.HourCount,
                         DecimalSeparator::FullStop());
    // Block 0 feeds everything in one call. For an empty text the loop never runs, so Finish alone
    // decides the outcome. For example, 10 bytes in blocks of 3 are fed as 3, 3, 3 and 1.
    const std::size_t step = block == 0 ? bytes.size() : block;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
      // Feed returning false means the reader has seen the end of data. No further bytes are
      // offered and Finish is skipped.
      if (!parser.Feed(bytes.data() + at, std::min(step, bytes.size() - at))) return;
    }
    parser.Finish();
  }

  // Reads the case's bytes into a new state.
  static void Check(const Case& c, std::size_t block) {
    // The trace names the case and the block size, so a failing expectation shows which split of
    // the bytes caused it.
    SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
    ModelState state;
    if (const auto* records = std::get_if<std::vector<Record>>(&c.expected)) {
      ASSERT_NO_THROW(Parse(state, c.bytes, block));
      ASSERT_EQ(state.HourCount, static_cast<int>(records->size()));
      // Series are indexed from 1, so three records give a size of 4. With no records nothing is
      // allocated at all.
      ASSERT_EQ(state.Temperature.size(), records->empty() ? 0 : records->size() + 1);
      ASSERT_EQ(state.RelHumidity.size(), state.Temperature.size());
      for (std::size_t i = 1; i <= records->size(); ++i) {
        EXPECT_EQ(state.Temperature[i], (*records)[i - 1].temperature) << "record " << i;
        EXPECT_EQ(state.RelHumidity[i], (*records)[i - 1].humidity) << "record " << i;
      }
      if (!records->empty()) {
        EXPECT_EQ(state.Temperature[0], 0.0f);
        EXPECT_EQ(state.RelHumidity[0], 0.0f);
      }
      return;
    }
    const auto& failure = std::get<Failure>(c.expected);
    // Only Error is caught; any other exception leaves the test as an error. A parse that finishes
    // without throwing is recorded as a failure.
    try {
      Parse(state, c.bytes, block);
      ADD_FAILURE() << "no failure";
    } catch (const Error& e) {
      EXPECT_EQ(e.Message(), failure.message);
      EXPECT_EQ(e.Hour(), failure.hour);
    }
    // The hour count still holds the records completed before the failing one, for example 3 when
    // hour 4 fails.
    EXPECT_EQ(state.HourCount, failure.completed);
    // The failing record has already been given its (zero) elements.
    EXPECT_EQ(state.Temperature.size(), static_cast<std::size_t>(failure.hour) + 1);
  }

  // The reading stage into the test's state.
  void ReadClimate(const ReadProgress& progress = {}) {
    // The qualified name reaches the namespace-level reading stage rather than this member of the
    // same name. The call works on this fixture's own series.
    varno::ReadClimate(Temperature, RelHumidity, HourCount, progress);
  }

  // A new state for each test (the reader needs no tables); its series and
  // hour count under their own names.
  ModelState state_;
  // These references bind to members of state_, which is declared before them and so is
  // constructed first. Moving state_ below them would bind to an unconstructed object.
  std::int32_t& HourCount = state_.HourCount;
  HumoOutput& Temperature = state_.Temperature;
  HumoOutput& RelHumidity = state_.RelHumidity;
};

TEST_F(ClimateReaderTest, LinesFieldsAndEndOfData) {
  // A block size of 0 puts every case through a single Feed call.
  for (const auto& c : kCases) Check(c, 0);
}

TEST_F(ClimateReaderTest, BlockBoundariesChangeNothing) {
  for (const auto& c : kCases) {
    // Sizes 1, 2, 3 and 7 split CR LF pairs, fields and end marks across Feed calls. The
    // expectations are the same as for the whole text.
    for (const std::size_t block : {1u, 2u, 3u, 7u}) Check(c, block);
  }
}

TEST_F(ClimateReaderTest, HumidityFailureKeepsTheStoredTemperature) {
  // The temperature 12.5 is stored at index 1 before the humidity text "x" fails, and the hour
  // count stays at 0.
  EXPECT_EQ(FailureOf([&] { Parse(state_, "a\t12.5\tx\t\n", 0); }),
            "EConvertError: 'x' is not a valid floating point value, hour 1");
  ASSERT_EQ(Temperature.size(), 2u);
  EXPECT_EQ(Temperature[1], 12.5f);
  EXPECT_EQ(RelHumidity[1], 0.0f);
  EXPECT_EQ(HourCount, 0);
}

TEST_F(ClimateReaderTest, MalformedBytesInAMessageBecomeReplacementCharacters) {
  // Under a UTF-8 locale, the malformed bytes in the quoted field text become replacement
  // characters in the message. The C locale is restored afterwards for later tests.
  std::setlocale(LC_ALL, "C.UTF-8");
  EXPECT_EQ(FailureOf([&] {
              Parse(state_,
                    "a\t\xff"
                    "1\xe2\x82\t1\t\n",
                    0);
            }),
            "EConvertError: '\xEF\xBF\xBD"
            "1\xEF\xBF\xBD\xEF\xBF\xBD' is not a valid floating point value, hour 1");
  std::setlocale(LC_ALL, "C");
}

TEST_F(ClimateReaderTest, MoreRecordsThanTheTablesHoldAreRefused) {
  // Exactly MaxHours records fit; one more is refused before it is stored.
  const std::string line = "\t1\t0.5\t\n";
  // One block of 100000 identical lines, each with an empty first field, is built once and fed
  // repeatedly.
  const std::string block = [&] {
    std::string b;
    for (int k = 0; k < 100000; ++k) b += line;
    return b;
  }();
  ClimateParser parser(Temperature, RelHumidity, HourCount, DecimalSeparator::FullStop());
  // This reaches MaxHours only if MaxHours is a whole multiple of 100000, which the next check
  // confirms.
  for (int k = 0; k < MaxHours / 100000; ++k) parser.Feed(block.data(), block.size());
  EXPECT_EQ(HourCount, MaxHours);
  // A text holding exactly MaxHours records finishes without error.
  EXPECT_NO_THROW(parser.Finish());
  // A line fed after Finish is refused with a capacity error at hour 0. No element is added for
  // it, so the series size stays at MaxHours + 1.
  EXPECT_EQ(FailureOf([&] { parser.Feed(line.data(), line.size()); }),
            "ECapacityError: Inputm.txt holds more than 10000000 hourly records, hour 0");
  EXPECT_EQ(HourCount, MaxHours);
  EXPECT_EQ(Temperature.size(), static_cast<std::size_t>(MaxHours) + 1);
}

// What the reader must leave behind, worked out the plain way.
using Outcome = testing::ReferenceOutcome;
using testing::ReferenceRead;

// Climate texts built from realistic lines with bytes of every kind the
// reader treats specially put in at random places.
std::string RandomClimate(std::mt19937& random) {
  // The first six entries are valid numbers and are chosen seven times in eight. The rest cover
  // blanks, junk, empty text, commas, overflow and over-long digits.
  static const char* const kFields[] = {
      "20.5", "-3",  "0.850", ".5", "1",   "0",    "-0.0",   "12345678901234567890",
      " 2 ",  "1e3", "x",     "",   "2,5", "1e39", "99.999", "+7."};
  // Bytes with a role in the format: separators, line ends, the end mark, NUL, blank and both
  // decimal signs.
  static const char kOdd[] = {'\t', '\r', '\n', '\x1A', '\0', ' ', '.', ','};
  std::string text;
  // Each text has between 1 and 40 lines.
  const int lines = 1 + static_cast<int>(random() % 40);
  for (int k = 0; k < lines; ++k) {
    std::string line = "2001-01-01 00:00\t";
    line += random() % 8 ? kFields[random() % 6] : kFields[random() % std::size(kFields)];
    line += '\t';
    line += random() % 8 ? kFields[random() % 6] : kFields[random() % std::size(kFields)];
    // One line in six lacks the tab after the humidity, which makes that field run on into the
    // line end.
    line += random() % 6 ? "\t" : "";
    line += random() % 4 ? "" : "more\tcolumns";
    line += random() % 3 ? "\r\n" : "\n";
    if (random() % 5 == 0) {  // one odd byte somewhere
      line.insert(random() % (line.size() + 1), 1, kOdd[random() % std::size(kOdd)]);
    }
    text += line;
  }
  // One text in three is cut at a random length, possibly mid-line or down to nothing.
  if (random() % 3 == 0) text.resize(random() % (text.size() + 1));
  return text;
}

TEST_F(ClimateReaderTest, AgreesWithAPlainReadingOfTheRules) {
  // The fixed seed makes every text and every random block size the same on each run.
  std::mt19937 random(7);
  DecimalSeparator comma;
  // Every fourth text is read with a comma as the decimal separator instead of a full stop.
  comma.bytes[0] = ',';
  for (int k = 0; k < 4000; ++k) {
    const std::string bytes = RandomClimate(random);
    const auto& separator = k % 4 == 3 ? comma : DecimalSeparator::FullStop();
    // The reference outcome depends only on the bytes and the separator, so all three feeding
    // schedules must match it.
    const Outcome expected = ReferenceRead(bytes, separator);
    // Whole, byte by byte, and in blocks of random sizes.
    for (int schedule = 0; schedule < 3; ++schedule) {
      SCOPED_TRACE("text " + std::to_string(k) + ", schedule " + std::to_string(schedule));
      ModelState state;
      std::string message;
      int hour = 0;
      try {
        ClimateParser parser(state.Temperature, state.RelHumidity, state.HourCount, separator);
        bool more = true;
        for (std::size_t at = 0; more && at < bytes.size();) {
          // Schedule 0 feeds the whole text, schedule 1 one byte at a time, and schedule 2 blocks
          // of 1 to 90 bytes.
          const std::size_t step = schedule == 0   ? bytes.size()
                                   : schedule == 1 ? 1
                                                   : 1 + random() % 90;
          const std::size_t size = std::min(step, bytes.size() - at);
          more = parser.Feed(bytes.data() + at, size);
          at += size;
        }
        // As in Parse, Finish runs only if no Feed call reported the end of data.
        if (more) parser.Finish();
      } catch (const Error& e) {
        message = e.Message();
        hour = e.Hour();
      }
      // When nothing throws, the message stays empty and the hour stays 0, and these must equal
      // the reference's values for a clean read.
      ASSERT_EQ(message, expected.message);
      ASSERT_EQ(hour, expected.hour);
      ASSERT_EQ(state.HourCount, expected.hour_count);
      ASSERT_EQ(state.Temperature.size(), expected.temperature.size());
      ASSERT_EQ(state.RelHumidity.size(), expected.humidity.size());
      // Bit for bit, so that -0 and 0 differ.
      const auto same_bits = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
      };
      EXPECT_TRUE(std::equal(state.Temperature.begin(), state.Temperature.end(),
                             expected.temperature.begin(), same_bits));
      EXPECT_TRUE(std::equal(state.RelHumidity.begin(), state.RelHumidity.end(),
                             expected.humidity.begin(), same_bits));
    }
  }
}

// The stage itself, on files in a working directory.
class ReadClimateTest : public ClimateReaderTest {
 protected:
  // Each test gets its own temporary directory, which ReadClimate reaches by becoming the working
  // directory.
  TempDir dir_;
};

TEST_F(ReadClimateTest, ReadsInputmFromTheWorkingDirectory) {
  std::string text;
  // Record i holds temperature i and humidity .5, so any index can be checked directly against its
  // value.
  for (int i = 1; i <= 5000; ++i) text += "t\t" + std::to_string(i) + "\t.5\t\r\n";
  WriteFile(dir_.File(kClimateFileName), text);
  ScopedWorkingDirectory cwd(dir_.path());
  ReadClimate();
  ASSERT_EQ(HourCount, 5000);
  EXPECT_EQ(Temperature[4321], 4321.0f);
  EXPECT_EQ(RelHumidity[5000], 0.5f);
}

// The progress hears of the open file, every 65536 records and the end: the
// records stored, and the bytes read in whole 1 MiB blocks, never fewer than
// those records took, out of the file's size.
TEST_F(ReadClimateTest, TellsItsPositionInRecordsAndBytes) {
  constexpr int kRecords = 200000;
  std::string text;
  // record_end[i] is the byte offset just past record i, with record_end[0] = 0.
  std::vector<std::uint64_t> record_end = {0};  // the bytes up to record i
  for (int i = 1; i <= kRecords; ++i) {
    text += "t\t" + std::to_string(i) + "\t.5\t\r\n";
    record_end.push_back(text.size());
  }
  WriteFile(dir_.File(kClimateFileName), text);
  ScopedWorkingDirectory cwd(dir_.path());
  std::vector<ReadPosition> heard;

  ReadClimate([&heard](const ReadPosition& position) { heard.push_back(position); });

  constexpr std::uint64_t kBlock = 1 << 20;
  const std::uint64_t size = text.size();
  // There is one report at open, one at each of 65536, 131072 and 196608 records, and one at the
  // end, giving 5 in all.
  ASSERT_EQ(heard.size(), 1u + kRecords / 65536 + 1);
  EXPECT_EQ(heard.front().records, 0);
  EXPECT_EQ(heard.front().bytes_read, 0u);
  for (std::size_t k = 1; k + 1 < heard.size(); ++k) {
    const ReadPosition& at = heard[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(at.records, static_cast<int>(k) * 65536);
    // Progress is reported in whole 1 MiB blocks, except that the last block ends at the file
    // size.
    EXPECT_TRUE(at.bytes_read % kBlock == 0 || at.bytes_read == size) << at.bytes_read;
    EXPECT_GE(at.bytes_read, record_end[static_cast<std::size_t>(at.records)]);
    // The bytes read never lag the records stored, and they lead by less than one block.
    EXPECT_LT(at.bytes_read, record_end[static_cast<std::size_t>(at.records)] + kBlock);
  }
  EXPECT_EQ(heard.back().records, kRecords);
  EXPECT_EQ(heard.back().bytes_read, size);
  // Every report, including the last, carries the size the file had when it was opened.
  for (const ReadPosition& at : heard) EXPECT_EQ(at.size_at_open, size);
}

TEST_F(ReadClimateTest, FileFailuresCarryTheirCodes) {
  ScopedWorkingDirectory cwd(dir_.path());
  struct FileCase {
    const char* name;
    void (*prepare)(const std::string& dir);
    int code;
    const char* message;
  };
  const FileCase cases[] = {
      {"missing", [](const std::string&) {}, 2, "The specified file was not found"},
      {"a directory", [](const std::string& d) { testing::Shell("mkdir '" + d + "/Inputm.txt'"); },
       5, "File access denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no Inputm.txt. Using rm -rf also removes the directory the previous
    // case may have created.
    testing::Shell("rm -rf '" + dir_.path() + "/Inputm.txt'");
    c.prepare(dir_.path());
    try {
      ReadClimate();
      ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.Hour(), 0);
    }
  }
}

TEST_F(ReadClimateTest, AFileLockedForWritingIsASharingViolation) {
  WriteFile(dir_.File(kClimateFileName), "a\t1\t1\t\n");
  // A second descriptor on the same file takes an exclusive flock. Such locks conflict between
  // separate opens even within one process.
  const int holder = ::open(dir_.File(kClimateFileName).c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  ScopedWorkingDirectory cwd(dir_.path());
  try {
    ReadClimate();
    ADD_FAILURE() << "no failure";
  } catch (const EInOutError& e) {
    // While the lock is held, reading fails with code 32 and a message that gives only that
    // number.
    EXPECT_EQ(e.ErrorCode(), 32);
    EXPECT_STREQ(e.what(), "I/O error 32");
  }
  ::close(holder);
  // Once the holder is closed, the same file reads normally and yields its single record.
  EXPECT_NO_THROW(ReadClimate());
  EXPECT_EQ(HourCount, 1);
}

}  // namespace
}  // namespace varno
