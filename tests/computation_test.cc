// The one entry point of a computation (engine/computation.h): the three
// sources give the same record, the same notes and the same mould index;
// each computation's memo, notes and separator are its own, so two run at
// once on two threads as each runs alone; and a failure gives the same
// report, word for word, as the program and the page put it.
#include "engine/computation.h"

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/fpu.h"
#include "engine/failure_report.h"
#include "examples/synthetic_climate.h"
#include "io/file_errors.h"
#include "io/file_format.h"
#include "model/hour_tables.h"
#include "model/model_state.h"
#include "tests/testing/test_support.h"
#if !defined(__EMSCRIPTEN__)
#include "shell/startup.h"
#endif

namespace varno {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A climate of `hours` synthetic hours at the resolution of real records,
// as values and as the text of a file holding exactly those values.
struct Climate {
  std::vector<double> temperature;
  std::vector<double> humidity;
  std::string text;
};

Climate SyntheticRecord(int hours, unsigned seed) {
  Climate climate;
  SyntheticClimate weather(seed);
  for (int h = 1; h <= hours; ++h) {
    const auto [t, rh] = weather.Next();
    const auto temperature = static_cast<float>(std::nearbyint(t * 10) / 10);
    // Every 1000th hour above 1, for a note.
    const float humidity =
        h % 1000 == 0 ? 95.0f : static_cast<float>(std::nearbyint(rh * 1000) / 1000);
    climate.temperature.push_back(static_cast<double>(temperature));
    climate.humidity.push_back(static_cast<double>(humidity));
    char line[80];
    std::snprintf(line, sizeof line, "h%d\t%.9g\t%.9g\t\r\n", h, static_cast<double>(temperature),
                  static_cast<double>(humidity));
    climate.text += line;
  }
  return climate;
}

// The state's results: every row of MouldIndex and the decline flags.
void ExpectSameResults(const ModelState& got, const ModelState& want) {
  ASSERT_EQ(got.HourCount, want.HourCount);
  for (int i = 1; i <= got.HourCount; ++i) {
    ASSERT_EQ(std::memcmp(got.MouldIndex.RowData(i), want.MouldIndex.RowData(i),
                          sizeof(float) * ClassCount),
              0)
        << "hour " << i;
  }
  EXPECT_EQ(std::memcmp(&got.DeclineApplied, &want.DeclineApplied, sizeof got.DeclineApplied), 0);
}

TEST(ComputationTest, AFileItsBytesAndItsValuesGiveOneResult) {
  SetModelFloatingPoint();
  const Climate climate = SyntheticRecord(5000, 11);
  const TempDir dir;
  WriteFile(dir.File(kClimateFileName), climate.text);

  ModelState from_file;
  const ComputationResult file = RunComputation(from_file, ClimateFile{dir.File(kClimateFileName)}, {});
  ASSERT_EQ(from_file.HourCount, 5000);
  const std::vector<std::string> notes = file.notes.Lines("x");
  ASSERT_EQ(notes, std::vector<std::string>{
                       "x:1000: warning: humidity 95 is above 1 and is taken as 1 (4 more lines like it)"});

  ModelState from_bytes;
  const ComputationResult bytes = RunComputation(
      from_bytes, ClimateBytes{"x", {climate.text.data(), climate.text.size()}}, {});
  ExpectSameResults(from_bytes, from_file);
  EXPECT_EQ(bytes.notes.Lines("x"), notes);

#if !defined(__EMSCRIPTEN__)  // the page hands over bytes only
  ModelState from_values;
  const ComputationResult values =
      RunComputation(from_values, ClimateArrays{climate.temperature, climate.humidity}, {});
  ExpectSameResults(from_values, from_file);
  EXPECT_EQ(from_values.Temperature, from_file.Temperature);
  EXPECT_EQ(from_values.RelHumidity, from_file.RelHumidity);
  EXPECT_EQ(values.notes.Lines("x"), notes);
#endif
}

#if !defined(__EMSCRIPTEN__)
TEST(ComputationTest, ValuesAFileCannotHoldFailAsTheirTextWould) {
  SetModelFloatingPoint();
  const std::vector<double> temperature = {20, NAN, 20};
  const std::vector<double> humidity = {0.5, 0.5, 0.5};
  ModelState state;
  const ComputationStage* stage = nullptr;
  try {
    RunComputation(state, ClimateArrays{temperature, humidity}, {}, &stage);
    FAIL() << "no failure";
  } catch (const EConvertError& e) {
    EXPECT_EQ(LocatedReport("x", e), "x:2: field 2: 'nan' is not a valid floating point value");
  }
  ASSERT_NE(stage, nullptr);
  EXPECT_STREQ(stage->name, "ReadClimate");
  EXPECT_EQ(state.HourCount, 1);  // the records before it stored

  const std::vector<double> shorter = {0.5};
  ModelState other;
  EXPECT_THROW(RunComputation(other, ClimateArrays{temperature, shorter}, {}),
               std::invalid_argument);
}
#endif

TEST(ComputationTest, ACancelledComputationStops) {
  SetModelFloatingPoint();
  const Climate climate = SyntheticRecord(3000, 2);
  std::atomic<bool> cancel{true};
  ComputationOptions options;
  options.cancel = &cancel;
  ModelState state;
  EXPECT_THROW(RunComputation(state, ClimateBytes{"x", {climate.text.data(), climate.text.size()}},
                              options),
               ComputationCancelled);
}

#if !defined(__EMSCRIPTEN__)  // the page has no second thread
// Two computations at once, each on a thread of its own (and each with the
// stages' thread beside its reading): each gives what it gives alone.
TEST(ComputationTest, TwoStatesOnTwoThreadsGiveTheirFreshResults) {
  SetModelFloatingPoint();
  // Long enough for the stages to run beside the reading (more than one
  // progress report of records), with other weather in each.
  const Climate climates[] = {SyntheticRecord(150000, 5), SyntheticRecord(140000, 9)};
  const TempDir dir;
  std::vector<std::string> paths;
  for (std::size_t k = 0; k < 2; ++k) {
    paths.push_back(dir.File("climate" + std::to_string(k) + ".txt"));
    WriteFile(paths.back(), climates[k].text);
  }
  std::array<std::unique_ptr<ModelState>, 2> alone;
  for (std::size_t k = 0; k < 2; ++k) {
    alone[k] = std::make_unique<ModelState>();
    RunComputation(*alone[k], ClimateFile{paths[k]}, {});
  }
  std::array<std::unique_ptr<ModelState>, 2> together;
  std::array<std::string, 2> failures;
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < 2; ++k) {
    together[k] = std::make_unique<ModelState>();
    threads.emplace_back([&, k] {
      SetModelFloatingPoint();
      try {
        RunComputation(*together[k], ClimateFile{paths[k]}, {});
      } catch (const std::exception& e) {
        failures[k] = FailureMessage(e);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(failures[k], "");
    ExpectSameResults(*together[k], *alone[k]);
  }
}

// A climate whose size is not known when it is opened (a pipe): the series
// grow past any room reserved for them, and the stages' thread is stopped
// before they move.
TEST(ComputationTest, AClimateOfUnknownSizeGivesTheResultOfItsFile) {
  SetModelFloatingPoint();
  const Climate climate = SyntheticRecord(200000, 4);
  const TempDir dir;
  WriteFile(dir.File("climate.txt"), climate.text);
  ModelState from_file;
  RunComputation(from_file, ClimateFile{dir.File("climate.txt")}, {});

  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::thread writer([&] {
    std::FILE* out = std::fopen(pipe.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(climate.text.data(), 1, climate.text.size(), out);
    std::fclose(out);
  });
  ModelState from_pipe;
  RunComputation(from_pipe, ClimateFile{pipe}, {});
  writer.join();
  ExpectSameResults(from_pipe, from_file);
}
#endif

// The UTF-16 bytes of a climate line (little-endian, with its mark).
std::string Utf16(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// A failure as the program reports it on standard error ("Inputm.txt" in
// its working folder) and as the page's module reports it (the file's bytes
// handed over): the same words, in the same order of checks.
TEST(ComputationTest, AFailureGivesOneReportInEveryFrontEnd) {
  SetModelFloatingPoint();
  struct Case {
    const char* what;
    std::string climate;
    const char* stage;
    const char* report;  // as shown
  };
  std::string long_hours;
  for (int h = 1; h <= 3000; ++h) long_hours += "h\t20\t0.5\t\n";
  const Case cases[] = {
      {"a field that is not a number", "a\t20\t0.5\t\nb\tabc\t0.5\t\n", "ReadClimate",
       "Inputm.txt:2: field 2: 'abc' is not a valid floating point value"},
      {"a decimal comma", "a\t20\t0,5\t\n", "ReadClimate",
       "Inputm.txt:1: field 3: '0,5' is not a valid floating point value (the decimal separator "
       "here is '.')"},
      {"a UTF-16 file", Utf16("a\t20\t0.5\t\r\n"), "ReadClimate",
       "Inputm.txt:1: field 2: '\xEF\xBF\xBD" "2\xEF\xBF\xBD" "0\xEF\xBF\xBD' is not a valid "
       "floating point value"},
      {"a line in UTF-16 after one in ASCII", "a\t20\t0.5\t\r\n" + Utf16("b\t20\t0.5\t\r\n").substr(2),
       "ReadClimate",
       "Inputm.txt:2: field 2: '\xEF\xBF\xBD" "2\xEF\xBF\xBD" "0\xEF\xBF\xBD' is not a valid "
       "floating point value"},
      {"a value beyond a float", "a\t1e39\t0.5\t\n", "ReadClimate", nullptr},
      {"a humidity whose ratio overflows, after a bad field",
       long_hours + "x\t20\t-3e38\t\n" + "y\tz\t0.5\t\n", "ReadClimate",
       "Inputm.txt:3002: field 2: 'z' is not a valid floating point value"},
      {"a humidity whose ratio overflows", long_hours + "x\t20\t-3e38\t\n",
       "ComputeHumidityRatio", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    WriteFile(dir.File(kClimateFileName), c.climate);

    // The program: its start-up computation in the folder of Inputm.txt.
    std::string program;
    {
      const testing::ScopedWorkingDirectory cwd(dir.path());
      ModelState state;
#if defined(__EMSCRIPTEN__)  // no program here: its computation and report
      const ComputationStage* stage = nullptr;
      try {
        RunComputation(state, ClimateFile{kClimateFileName}, {}, &stage);
      } catch (const std::exception& e) {
        program = ShownText(FailureReport(e, stage, kClimateFileName));
      }
#else
      const ProgramSettings settings{DecimalSeparator::FullStop(), CharacterSet::Named("C")};
      const std::optional<StartupFailure> failure = RunStartupComputation(state, settings);
      ASSERT_TRUE(failure.has_value());
      program = ShownText(failure->cause);
#endif
    }

    // The page: the module's call on the file's bytes.
    ModelState state;
    const ComputationStage* stage = nullptr;
    std::string page;
    try {
      RunComputation(state, ClimateBytes{kClimateFileName, {c.climate.data(), c.climate.size()}},
                     {}, &stage);
    } catch (const std::exception& e) {
      page = ShownText(FailureReport(e, stage, kClimateFileName));
    }
    ASSERT_NE(stage, nullptr);
    EXPECT_STREQ(stage->name, c.stage);
    EXPECT_EQ(page, program);
    EXPECT_NE(page, "");
    EXPECT_EQ(page.find('\0'), std::string::npos);
    if (c.report != nullptr) {
      EXPECT_EQ(page, c.report);
    }
  }
}

}  // namespace
}  // namespace varno
