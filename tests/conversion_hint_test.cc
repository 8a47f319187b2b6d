// The report of a field that is not a number names the field and, for the
// common slips, says what to do; the message itself stays as it is. Every
// road through the reader (a line read where it lies, or cut byte by byte
// across blocks) gives the same report.
#include "io/conversion_hint.h"

#include <algorithm>
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "base/fpu.h"
#include "io/climate_reader.h"
#include "io/decimal_separator.h"
#include "io/file_errors.h"
#include "io/file_format.h"
#include "model/model_state.h"

namespace varno {
namespace {

// One failing input: `name` labels the trace, `bytes` is the whole climate text, and `report` is
// the exact LocatedReport text it must produce.
struct Case {
  const char* name;
  std::string bytes;
  std::string report;
};

// The report of the failure `bytes` meet, fed in blocks of `block` bytes.
std::string Report(const std::string& bytes, std::size_t block, const DecimalSeparator& separator) {
  // A fresh state on each call, so hours stored by one case or block size never carry into the
  // next; the parser writes straight into its Temperature, RelHumidity and HourCount.
  ModelState state;
  ClimateParser parser(state.Temperature, state.RelHumidity, state.HourCount, separator);
  try {
    // Slices the input into pieces of `block` bytes, with a shorter last piece: 10 bytes with
    // block 3 are fed as 3, 3, 3 and 1.
    for (std::size_t at = 0; at < bytes.size(); at += block) {
      parser.Feed(bytes.data() + at, std::min(block, bytes.size() - at));
    }
    // Finish runs inside the same try, so a failure it raises is reported exactly as one raised by
    // Feed.
    parser.Finish();
  } catch (const Error& e) {
    // Only failures derived from Error become a report; any other exception leaves Report and
    // fails the test.
    return LocatedReport(kClimateFileName, e);
  }
  // This text matches no expected report, so input that parses without failing makes its case
  // fail.
  return "no failure";
}

void ExpectReports(const Case* begin, const Case* end, const DecimalSeparator& separator) {
  for (const Case* c = begin; c != end; ++c) {
    // Each case is fed whole, one byte at a time and three bytes at a time, so lines and fields
    // cut at every possible byte must give the same report as a line read in one piece.
    for (const std::size_t block : {c->bytes.size(), std::size_t{1}, std::size_t{3}}) {
      SCOPED_TRACE(std::string(c->name) + ", block " + std::to_string(block));
      EXPECT_EQ(Report(c->bytes, block, separator), c->report);
    }
  }
}

class ConversionHintTest : public ::testing::Test {
 protected:
  // Both the model's floating-point mode and the C locale are set before every test, so no setting
  // left by an earlier test reaches the parser.
  void SetUp() override {
    SetModelFloatingPoint();
    std::setlocale(LC_ALL, "C");
  }
};

// With '.' as separator: a comma hint, blank lines, a missing last tab, spaces for tabs, too few
// tabs, empty fields, a header with no hint, and a lone CR that is dropped inside a field.
TEST_F(ConversionHintTest, FullStopSeparator) {
  const Case cases[] = {
      {"the other separator", "a\t1\t0.5\t\nb\t2\t0.5\t\nc\t3\t0.5\t\nd\t4\t0,75\t\n",
       "Inputm.txt:4: field 3: '0,75' is not a valid floating point value (the decimal "
       "separator here is '.')"},
      {"the other separator in the temperature", "d\t20,5\t0.75\t\r\n",
       "Inputm.txt:1: field 2: '20,5' is not a valid floating point value (the decimal "
       "separator here is '.')"},
      {"a blank line", "a\t1\t0.5\t\n\nb\t2\t0.5\t\n",
       "Inputm.txt:2: field 2: '' is not a valid floating point value (a blank line; the file "
       "may have none)"},
      {"a blank CR LF line", "a\t1\t0.5\t\r\n\r\n",
       "Inputm.txt:2: field 2: '' is not a valid floating point value (a blank line; the file "
       "may have none)"},
      {"no tab after the humidity", "2001-01-01 00:00\t20.5\t0.85\r\n",
       "Inputm.txt:1: field 3: '' is not a valid floating point value (the line ends without a "
       "tab after the humidity; every line needs three tabs, and a spreadsheet's export often "
       "leaves off the last one)"},
      {"spaces instead of tabs", "2001-01-01 00:00 20.5 0.85\n",
       "Inputm.txt:1: field 2: '' is not a valid floating point value (are the fields "
       "separated by spaces? They need tabs)"},
      {"spaces after the first tab", "2001-01-01\t20.5 0.85\n",
       "Inputm.txt:1: field 2: '' is not a valid floating point value (are the fields "
       "separated by spaces? They need tabs)"},
      {"spaces between tabs", "a\t20.5 0.85\t\t\n",
       "Inputm.txt:1: field 2: '20.5 0.85' is not a valid floating point value (are the fields "
       "separated by spaces? They need tabs)"},
      {"one tab", "a\t20.5\n",
       "Inputm.txt:1: field 2: '' is not a valid floating point value (the line has 1 tab; "
       "every line needs three)"},
      {"an empty field", "a\t20.5\t\t\n",
       "Inputm.txt:1: field 3: '' is not a valid floating point value (the field is empty)"},
      {"a field of blanks", "a\t  \t0.5\t\n",
       "Inputm.txt:1: field 2: '  ' is not a valid floating point value (the field is empty)"},
      {"no slip recognised", "Time\tTemperature\tRH\t\n",
       "Inputm.txt:1: field 2: 'Temperature' is not a valid floating point value"},
      {"a lone CR inside a field is no text", "a\t2\r0.5\t0,\r5\t\n",
       "Inputm.txt:1: field 3: '0,5' is not a valid floating point value (the decimal "
       "separator here is '.')"},
  };
  ExpectReports(std::begin(cases), std::end(cases), DecimalSeparator::FullStop());
}

TEST_F(ConversionHintTest, CommaSeparator) {
  // A reader whose decimal separator is a comma, for the mirror of the full-stop hint.
  const DecimalSeparator comma{{','}, 1};
  const Case cases[] = {
      {"the other separator", "a\t20,5\t0.75\t\n",
       "Inputm.txt:1: field 3: '0.75' is not a valid floating point value (the decimal "
       "separator here is ',')"},
      // A comma that does not make a number is no separator slip.
      {"a full stop that reads neither way", "a\t20,5\t0.7.5\t\n",
       "Inputm.txt:1: field 3: '0.7.5' is not a valid floating point value"},
  };
  // '0.75' is a number when read with '.', so it gets the hint; '0.7.5' is a number under neither
  // separator, so it gets none.
  ExpectReports(std::begin(cases), std::end(cases), comma);
}

// Reports of failures that are not field conversions: a line with no field number, an I/O code
// with no line at all, and the record limit, which starts with the file name and no colon.
TEST_F(ConversionHintTest, OtherFailuresKeepTheirForm) {
  EXPECT_EQ(LocatedReport(kClimateFileName, EConvertError("x", 3)),
            "Inputm.txt:3: 'x' is not a valid floating point value");
  EXPECT_EQ(LocatedReport(kClimateFileName, EInOutError(2)),
            "Inputm.txt: The specified file was not found");
  EXPECT_EQ(LocatedReport(kClimateFileName, ECapacityError(kClimateFileName)),
            "Inputm.txt holds more than 10000000 hourly records");
}

}  // namespace
}  // namespace varno
