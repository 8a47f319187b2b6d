// A climate record read from memory is the same record as the file with
// those bytes: the same values, the same failures at the same records, and
// the progress told in the same steps.
#include "io/climate_buffer.h"

#include <bit>
#include <clocale>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/fpu.h"
#include "io/file_format.h"
#include "model/model_state.h"
#include "tests/testing/model_support.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::FailureOf;
using testing::ReadFile;
using testing::ScopedWorkingDirectory;
using testing::TempDir;
using testing::WriteFile;

// What a reading left behind in a new state: the failure (or "no
// failure"), the hour count and every stored value's bits.
struct Reading {
  std::string failure;
  int hours;
  std::vector<std::uint32_t> bits;
  bool operator==(const Reading&) const = default;
};

Reading Take(const std::function<void(ModelState&)>& read) {
  ModelState state;
  Reading reading{FailureOf([&] { read(state); }), state.HourCount, {}};
  for (std::size_t i = 0; i < state.Temperature.size(); ++i) {
    reading.bits.push_back(std::bit_cast<std::uint32_t>(state.Temperature[i]));
    reading.bits.push_back(std::bit_cast<std::uint32_t>(state.RelHumidity[i]));
  }
  return reading;
}

// The buffer read into a state with the given separator.
void ReadInto(ModelState& s, const std::string& bytes,
              const DecimalSeparator& separator = DecimalSeparator::FullStop(),
              const ReadProgress& progress = {}) {
  ReadClimateBuffer(bytes.data(), bytes.size(), separator, s.Temperature, s.RelHumidity,
                    s.HourCount, progress);
}

class ClimateBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetModelFloatingPoint();
    std::setlocale(LC_ALL, "C");
  }
  TempDir dir_;
};

// More than one 1 MiB block, so that records cross the blocks' boundaries.
std::string LongRecord() {
  std::string text;
  for (int i = 1; i <= 80000; ++i) {
    text += "2001-01-01 00:00\t" + std::to_string(i % 41 - 20) + ".25\t0." +
            std::to_string(i % 1000) + "\t\r\n";
  }
  return text;
}

TEST_F(ClimateBufferTest, ReadsAsTheFileWithTheSameBytes) {
  const struct {
    const char* name;
    std::string bytes;
    bool fails;
  } cases[] = {
      {"the example", ReadFile(std::string(VARNO_SOURCE_DIR) + "/examples/Inputm.txt"), false},
      {"records across blocks", LongRecord(), false},
      {"a bad number at record 3", "a\t1\t0.5\t\r\nb\t2\t0.5\t\r\nc\t-1.6x\t0.5\t\r\n", true},
      {"an overflow", "a\t1\t0.5\t\nb\t1e39\t0.5\t\n", true},
      {"a last line without its end", "a\t1\t0.5\t\r\nb\t2\t0.25\t", false},
      {"the end mark", "a\t1\t0.5\t\r\n\x1A garbage\n\n", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir_.File(kClimateFileName), c.bytes);
    Reading from_file = Take([&](ModelState& s) {
      ScopedWorkingDirectory cwd(dir_.path());
      ReadClimate(s.Temperature, s.RelHumidity, s.HourCount);
    });
    Reading from_memory = Take([&](ModelState& s) { ReadInto(s, c.bytes); });
    EXPECT_EQ(from_memory.failure != "no failure", c.fails) << from_memory.failure;
    EXPECT_TRUE(from_memory == from_file) << from_memory.failure << " / " << from_file.failure;
  }
}

// The message the page shows is the desktop's: the record number and the
// field as it was written.
TEST_F(ClimateBufferTest, ABadNumberNamesItsRecordAndText) {
  const std::string bytes = "a\t1\t0.5\t\r\nb\t2\t0.5\t\r\nc\t-1.6x\t0.5\t\r\n";
  ModelState state;
  try {
    ReadInto(state, bytes);
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Hour(), 3);
    EXPECT_EQ(e.Message(), "'-1.6x' is not a valid floating point value");
  }
  EXPECT_EQ(state.HourCount, 2);
}

TEST_F(ClimateBufferTest, TheSeparatorIsTheCallers) {
  const std::string bytes = "a\t20,5\t0,75\t\n";
  DecimalSeparator comma;
  comma.bytes[0] = ',';
  ModelState state;
  ReadInto(state, bytes, comma);
  ASSERT_EQ(state.HourCount, 1);
  EXPECT_EQ(state.Temperature[1], 20.5f);
  EXPECT_EQ(state.RelHumidity[1], 0.75f);
  ModelState other;
  EXPECT_EQ(FailureOf([&] { ReadInto(other, bytes); }),
            "EConvertError: '20,5' is not a valid floating point value, hour 1");
}

// The start, every 65536 records, the end; the bytes in whole blocks.
TEST_F(ClimateBufferTest, TellsItsPositionAsTheFileReaderDoes) {
  const std::string bytes = LongRecord();
  std::vector<ReadPosition> heard;
  ModelState state;
  ReadInto(state, bytes, DecimalSeparator::FullStop(),
           [&heard](const ReadPosition& at) { heard.push_back(at); });
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].records, 0);
  EXPECT_EQ(heard[0].bytes_read, 0u);
  EXPECT_EQ(heard[1].records, 65536);
  EXPECT_EQ(heard[1].bytes_read % (1u << 20), 0u);
  EXPECT_EQ(heard[2].records, 80000);
  EXPECT_EQ(heard[2].bytes_read, bytes.size());
  for (const ReadPosition& at : heard) EXPECT_EQ(at.size_at_open, bytes.size());
}

}  // namespace
}  // namespace varno
