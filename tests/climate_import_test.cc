// The import of sensor logs, simulation tables and EPW files: each kind of
// export in tests/data/import/ to its hourly record (NAME.expected, computed
// by tests/data/import/make_fixtures.py on its own) and varno computing on
// it; the readers of stamps, numbers and header words; the decisions and
// failures the report and the errors tell.
#include "io/import/climate_import.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/import/decimal_cell.h"
#include "io/import/header_words.h"
#include "io/import/inputm_line.h"
#include "io/import/shortest_decimal.h"
#include "io/import/time_stamp.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::ReadFile;

// Builds the path of an import fixture under the source tree's tests/data/import, prefixed by
// VARNO_SOURCE_DIR; the ".expected" files sit beside their inputs under the same name.
std::string Fixture(const std::string& name) {
  return std::string(VARNO_SOURCE_DIR) + "/tests/data/import/" + name;
}

// The name is what the report and every failure message begin with (as in "f.csv:3: ..."), and
// need not be a real file; the span only views the bytes of text, which stays alive for the whole
// call.
ImportResult Import(const std::string& name, const std::string& text,
                    const ImportOptions& options = {}) {
  return ImportClimate(name, std::span<const char>(text.data(), text.size()), options);
}

// The failure's message, or "no failure".
std::string Failure(const std::string& text, const ImportOptions& options = {},
                    ImportError::Kind* kind = nullptr) {
  // Only ImportError is caught: any other exception escapes and fails the test. On success, or
  // when kind is null, *kind is left as the caller set it.
  try {
    Import("f.csv", text, options);
  } catch (const ImportError& e) {
    if (kind) *kind = e.GetKind();
    return e.Message();
  }
  return "no failure";
}

// The columns taken, as "number role" words.
std::string Taken(const ImportReport& report) {
  // Only columns given a role are listed, in the report's order, each as "N role; " with its
  // trailing separator, so a report that takes nothing gives the empty string; example: "1 time; 2
  // temperature; 3 humidity; ".
  std::string taken;
  for (const ReportColumn& c : report.columns) {
    if (c.role != ColumnRole::kNone)
      taken += std::to_string(c.number) + " " + RoleName(c.role) + "; ";
  }
  return taken;
}

TEST(ClimateImportTest, EachKindOfExportImportsToItsHourlyRecordAndVarnoComputesOnIt) {
  // One row per fixture: the report's words for delimiter, decimal mark and encoding, the roles in
  // Taken's form, the stamp form, whether stamps mark the end of their hour, and the count of
  // hours filled in gaps.
  const struct {
    const char* file;
    const char* delimiter;
    const char* decimal;
    const char* encoding;
    const char* taken;
    const char* time_form;
    bool hour_ending;
    long long gaps;
  } cases[] = {
      {"1_minute_iso.csv", "comma", "full stop", "UTF-8", "1 time; 2 temperature; 3 humidity; ",
       "year-month-day", false, 0},
      {"5_minute_dmy.csv", "comma", "full stop", "UTF-8", "1 time; 2 temperature; 3 humidity; ",
       "day/month/year", false, 0},
      {"fahrenheit_two_sensors.csv", "comma", "full stop", "UTF-8",
       "1 time; 2 temperature; 3 humidity; 4 another temperature, not taken; "
       "5 another humidity, not taken; ",
       "year-month-day", false, 0},
      {"german_semicolon.csv", "semicolon", "comma", "Latin-1",
       "1 time; 2 time of day; 3 temperature; 4 humidity; ",
       "a date column and a time column, day/month/year", false, 0},
      {"logger_title_ampm.csv", "comma", "full stop", "UTF-8",
       "2 time; 3 temperature; 4 humidity; ", "month/day/year", false, 0},
      {"typical_year.epw", "comma", "full stop", "UTF-8",
       "1 time; 2 time; 3 time; 4 time of day; 7 temperature; 9 humidity; ",
       "year, month, day, hour 1-24 (fields 1-4)", true, 2},
      {"simulation_hour_ending.csv", "comma", "full stop", "UTF-8",
       "1 time; 2 temperature; 3 humidity; ", "month/day", true, 0},
      {"gap_2_hours.csv", "semicolon", "full stop", "UTF-8", "1 time; 2 temperature; 3 humidity; ",
       "year-month-day", false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ImportResult result = Import(c.file, ReadFile(Fixture(c.file)));
    // The record is written with a full stop as separator and must equal the ".expected" file byte
    // for byte.
    const std::string text = InputmText(result, '.');
    EXPECT_EQ(text, ReadFile(Fixture(std::string(c.file) + ".expected")));
    const ImportReport& r = result.report;
    EXPECT_EQ(r.delimiter, c.delimiter);
    EXPECT_EQ(r.decimal, c.decimal);
    EXPECT_EQ(r.encoding, c.encoding);
    EXPECT_EQ(Taken(r), c.taken);
    EXPECT_EQ(r.time_form, c.time_form);
    EXPECT_EQ(r.hour_ending, c.hour_ending);
    EXPECT_EQ(r.gaps_filled, c.gaps);
    // One stamp per hour of the record, so the report's hour count must match the stamps.
    EXPECT_EQ(r.hours, static_cast<long long>(result.stamps.size()));

    // varno reads the record and computes an hour of results for each hour
    // (where there is a program to run: not under node).
    if (std::string(VARNO_BINARY).empty()) continue;
    // The record is run through the program in a fresh directory, written there under the climate
    // file's name, so its output is the program's own.
    testing::TempDir dir;
    testing::WriteFile(dir.File("Inputm.txt"), text);
    const testing::RunResult run = testing::RunVarno(dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string output = ReadFile(dir.File("Outputm.txt"));
    // Outputm.txt holds one line per hour, so its newline count must equal the report's hours.
    EXPECT_EQ(static_cast<long long>(std::count(output.begin(), output.end(), '\n')), r.hours);
  }
}

TEST(ClimateImportTest, TheReportTellsTheDecisionsInItsWords) {
  const ImportResult two =
      Import("fahrenheit_two_sensors.csv", ReadFile(Fixture("fahrenheit_two_sensors.csv")));
  const std::string text = ReportText(two.report);
  // Each phrase is searched for as a substring: the lines' order and any other lines are not
  // checked.
  for (const char* words :
       {"fahrenheit_two_sensors.csv: delimited table, UTF-8, delimiter comma, decimal full stop\n",
        "  other sensors, not taken (choose with --columns): 4 'Sensor B Temp (°F)', 5 'Sensor B "
        "RH (%)'\n",
        "  temperature: °F, converted to °C as (F - 32) * 5 / 9\n",
        "  interval: 15 minutes (the median step)\n",
        "  hours: 3, from 2024-07-04 12:00 to 2024-07-04 14:00\n",
        "  readings: 12, 4 to 4 an hour\n"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words << "\nin\n" << text;
  }
  const ImportResult epw = Import("typical_year.epw", ReadFile(Fixture("typical_year.epw")));
  // The EPW fixture's months come from different years, listed per month, and the record is
  // stamped without a year.
  EXPECT_EQ(epw.report.years, "Jan 2005, Feb 1998, Dec 2011");
  EXPECT_TRUE(epw.report.without_year);
  const ImportResult logger =
      Import("logger_title_ampm.csv", ReadFile(Fixture("logger_title_ampm.csv")));
  EXPECT_EQ(logger.report.preamble_lines, 1);
  EXPECT_EQ(logger.report.header_line, 2);
  EXPECT_EQ(logger.report.footnote_lines, 1);
  EXPECT_EQ(logger.report.time_zone, "GMT+01:00; the clock as written, not moved");
  // Gaps are told per quantity: two hours without a reading are two hours
  // of each, not four.
  const std::string gaps =
      ReportText(Import("gap_2_hours.csv", ReadFile(Fixture("gap_2_hours.csv"))).report);
  // Each quantity's gaps are counted and reported on their own, together with the longest; the one
  // stretch of two hours is not added up into four.
  EXPECT_NE(gaps.find("  gaps filled: 2 (temperature 1, 2 hours; humidity 1, 2 hours; the longest "
                      "2 hours)\n"),
            std::string::npos)
      << gaps;
  // Why the humidity is in percent, when the header holds a unit of another
  // quantity, or "r.F." (relative Feuchte, not Fahrenheit).
  const struct {
    const char* header;
    const char* humidity;
  } units[] = {
      {"Zeit;Temperatur;Feuchte r.F.",
       "  humidity: percent, divided by 100 (the header gives no unit and a value is above 1.5)\n"},
      {"Zeit;Temperatur;RH [K]",
       "  humidity: percent, divided by 100 (the header gives K, no unit of humidity, and a value "
       "is above 1.5)\n"},
  };
  // One row with humidity 50: the header gives no humidity unit, so the value above 1.5 is taken
  // as percent, 50 / 100 = 0.5, and the temperature, with no unit, as °C.
  for (const auto& u : units) {
    const ImportResult r = Import("f.csv", std::string(u.header) + "\n2024-01-01 00:00;20;50\n");
    const std::string told = ReportText(r.report);
    EXPECT_NE(told.find(u.humidity), std::string::npos) << told;
    EXPECT_NE(told.find("  temperature: °C\n"), std::string::npos) << told;
    EXPECT_EQ(InputmText(r), "2024-01-01 00:00\t20\t0.5\t\r\n");
  }
}

TEST(ClimateImportTest, ALongGapStopsTheImportNamingItsHours) {
  ImportError::Kind kind{};
  // The failure names the line where the gap was found, its first and last hour, and its length,
  // and the kind tells callers it is a long gap.
  EXPECT_EQ(Failure(ReadFile(Fixture("gap_10_hours.csv")), {}, &kind),
            "f.csv:6: no reading from 2023-11-05 04:00 to 2023-11-05 13:00 (10 hours); gaps of up "
            "to 6 hours are filled: cut the file, or import the part before or after the gap "
            "(--until, --from)");
  EXPECT_EQ(kind, ImportError::Kind::kLongGap);
  // Seven hours without a humidity (six are filled) stop it too, naming them.
  std::string text = "time,t,rh\n";
  // Ten rows at hours 00 to 09 (h is one digit, so "0" + h is the two-digit hour), the humidity
  // empty at hours 1 to 7: seven hours, one more than the six that are filled.
  for (int h = 0; h < 10; ++h) {
    text += "2024-05-01 0" + std::to_string(h) + ":00,10," + (h >= 1 && h <= 7 ? "" : "50") + "\n";
  }
  EXPECT_EQ(Failure(text),
            "f.csv:10: no humidity from 2024-05-01 01:00 to 2024-05-01 07:00 (7 "
            "hours); gaps of up to 6 hours are filled: cut the file, or import "
            "the part before or after the gap (--until, --from)");
  // The part before the gap can be taken.
  ImportOptions before;
  // The bound is inclusive and falls before the gap, so the rows up to 03:00 import as four hours.
  before.until = "2023-11-05T03:00";
  EXPECT_EQ(Import("g.csv", ReadFile(Fixture("gap_10_hours.csv")), before).stamps.size(), 4u);
  // So can the part of an EPW file with a year after its gap of missing
  // temperatures (99.9).
  std::string epw = "LOCATION,Here\n";
  for (int i = 2; i <= 8; ++i) epw += "HEADER " + std::to_string(i) + "\n";
  for (int h = 1; h <= 24; ++h) {
    epw += "2023,6,1," + std::to_string(h) + ",60,flags," + (h >= 3 && h <= 9 ? "99.9" : "15") +
           ",10,70\n";
  }
  EXPECT_EQ(Failure(epw).rfind("f.csv:18: no temperature from 2023-06-01 02:00 to ", 0), 0u);
  ImportOptions after;
  // Hour 10 is stamped 09:00, so the part holds hours 10 to 24: fifteen stamps.
  after.from = "2023-06-01T09:00";
  const ImportResult epw_after = Import("w.epw", epw, after);
  EXPECT_EQ(epw_after.stamps.front(), "2023-06-01 09:00");
  EXPECT_EQ(epw_after.stamps.size(), 15u);
  // The nine rows of hours 1 to 9 before the bound are reported as one dropped group of count 9,
  // and the missing temperatures go with them.
  ASSERT_EQ(epw_after.report.dropped.size(), 1u);  // the missing hours are outside it
  EXPECT_EQ(epw_after.report.dropped[0].count, 9);
}

TEST(ClimateImportTest, RowsAndColumnsThatDoNotReadAreLocatedFailuresOrCountedGaps) {
  // A row whose time does not read, also among a few rows, where the time
  // column is found by its header word or by most of its cells.
  const struct {
    // Each text must fail with the message given: an impossible date (31 February), a word after a
    // run of good stamps, a cell that is no stamp in a column found by its cells ('a' is no time
    // word), a time column of its own, and a number too large for any integer among Unix seconds.
    const char* text;
    const char* failure;
  } rows[] = {
      {"time,t,rh\n2024-02-28 10:00,1,50\n2024-02-31 10:00,1,50\n",
       "f.csv:3: field 1: '2024-02-31 10:00' is not a date and time"},
      {"time,t,rh\n2024-02-28 10:00,1,50\n2024-02-28 10:01,1,50\n"
       "2024-02-28 10:02,1,50\n2024-02-28 10:03,1,50\nsoon,1,50\n",
       "f.csv:6: field 1: 'soon' is not a date and time"},
      {"time,t,rh\n2024-02-28 10:00,1,50\nsoon,1,50\n2024-02-28 12:00,1,50\n",
       "f.csv:3: field 1: 'soon' is not a date and time"},
      {"a,b,c\n2024-02-28 10:00,1,50\n2024-02-28 11:00,1,50\n10h,1,50\n",
       "f.csv:4: field 1: '10h' is not a date and time"},
      {"Zeit,t,rh\n2024-02-28 10:00,1,50\n28.2.2024 11h,1,50\n",
       "f.csv:3: field 1: '28.2.2024 11h' is not a date and time"},
      {"Datum;Uhrzeit;t;rh\n28.02.2024;10:00;1;50\n28.02.2024;11 Uhr;1;50\n",
       "f.csv:3: field 2: '11 Uhr' is not a time"},
      // Unix seconds, and then a number beyond any integer.
      {"time,t,rh\n1700000000,1,50\n1700000060,1,50\n1700000120,1,50\n1700000180,1,50\n"
       "1000000000000000000000000000000,1,50\n",
       "f.csv:6: field 1: '1000000000000000000000000000000' is not a date and time"},
  };
  // Each row's failure names the file, the line and the field, and quotes the cell as written.
  for (const auto& row : rows) EXPECT_EQ(Failure(row.text), row.failure) << row.text;
  // A column where no cell reads.
  EXPECT_EQ(Failure("time,t,rh\n2024-02-28 10:00,x,50\n2024-02-28 10:30,y,50\n"),
            "f.csv: column 2 't': no cell reads as a number");
  // A cell that does not read is a gap, counted.
  const ImportResult r = Import("f.csv",
                                "time,t,rh\n2024-02-28 10:00,1,50\n2024-02-28 10:30,err,60\n"
                                "2024-02-28 11:00,3,\n2024-02-28 12:00,4,70\n");
  // The humidity of 11:00 is a gap, filled.
  EXPECT_EQ(InputmText(r),
            "2024-02-28 10:00\t1\t0.55\t\r\n2024-02-28 11:00\t3\t0.625\t\r\n"
            "2024-02-28 12:00\t4\t0.7\t\r\n");
  EXPECT_EQ(r.report.unreadable_cells, 1);
  ASSERT_EQ(r.report.dropped.size(), 2u);
  EXPECT_EQ(r.report.dropped[0].why, "temperature cells that are not numbers (gaps)");
  EXPECT_EQ(r.report.dropped[0].first_line, 3);
  EXPECT_EQ(r.report.dropped[1].why, "empty humidity cells (gaps)");
  // Nothing like a table.
  ImportError::Kind kind{};
  // rfind at 0 checks only that the message begins with these words; text with no fields gives the
  // unreadable kind.
  EXPECT_EQ(Failure("just some words\nand more\n", {}, &kind).rfind("f.csv: no table was found", 0),
            0u);
  EXPECT_EQ(kind, ImportError::Kind::kUnreadable);
}

TEST(ClimateImportTest, TheDayMonthOrderIsDecidedFromTheWholeColumnOrAskedFor) {
  // One day, both orders read: ask.
  const std::string one_day = "date,t,rh\n01/02/2024 10:00,1,50\n01/02/2024 11:00,2,50\n";
  ImportError::Kind kind{};
  // All the dates fall on one day and read both ways, so nothing decides between them: the import
  // stops and asks, with its own kind of error.
  EXPECT_EQ(Failure(one_day, {}, &kind),
            "f.csv: field 1: the dates read with the day first and with the month first; say "
            "which with --day-first or --month-first");
  EXPECT_EQ(kind, ImportError::Kind::kDayOrder);
  ImportOptions day_first;
  day_first.day_order = DayOrder::kDayFirst;
  // 01/02 read day first is 1 February, month first 2 January.
  EXPECT_EQ(Import("f.csv", one_day, day_first).stamps.front(), "2024-02-01 10:00");
  ImportOptions month_first;
  month_first.day_order = DayOrder::kMonthFirst;
  EXPECT_EQ(Import("f.csv", one_day, month_first).stamps.front(), "2024-01-02 10:00");
  // A day above 12 late in the column decides for every row.
  const ImportResult late =
      Import("f.csv", "date,t,rh\n12/01/24 23:00,1,50\n13/01/24 00:00,1,50\n");
  // The 13 of the second row can only be a day, and it decides the order for the first row as
  // well.
  EXPECT_EQ(late.stamps.front(), "2024-01-12 23:00");
  EXPECT_EQ(late.report.day_order, "day first: a day above 12 in the first place");
  // Two-digit years: 68 is 2068, 69 is 1969.
  EXPECT_EQ(Import("f.csv", "date,t,rh\n13.1.68 0:00,1,50\n").stamps.front(), "2068-01-13 00:00");
  EXPECT_EQ(Import("f.csv", "date,t,rh\n13.1.69 0:00,1,50\n").stamps.front(), "1969-01-13 00:00");
}

TEST(ClimateImportTest, HoursAreTheClockHoursAsWritten) {
  // Out of order: sorted (stably), and the report says so; a repeated stamp
  // counts both readings; offsets are not applied, their change is told.
  const ImportResult r = Import("f.csv",
                                "time,t,rh\n"
                                "2024-10-27T02:30+02:00,4,50\n"
                                "2024-10-27T02:10+02:00,2,50\n"
                                "2024-10-27T02:30+01:00,6,70\n"
                                "2024-10-27T03:00+01:00,8,80\n");
  // The offsets are ignored, so all three 02:xx readings fall in hour 02: temperature (4 + 2 + 6)
  // / 3 = 4, humidity (50 + 50 + 70) / 300 = 0.5666666666666667. Sorting is reported since 02:10
  // follows 02:30, the two 02:30 readings are both kept, and +02:00 to +01:00 is one offset
  // change.
  EXPECT_EQ(InputmText(r),
            "2024-10-27 02:00\t4\t0.5666666666666667\t\r\n2024-10-27 03:00\t8\t0.8\t\r\n");
  EXPECT_TRUE(r.report.sorted);
  EXPECT_EQ(r.report.repeated_stamps, 1);
  EXPECT_EQ(r.report.offset_changes, 1);
  // Unix seconds and milliseconds are UTC.
  const ImportResult s = Import("f.csv", "unix,t,rh\n1700000000,1,50\n1700003600,2,50\n");
  // 1700000000 falls in the 22nd hour of 14 November 2023 UTC, and the stamp is cut to the start
  // of its hour.
  EXPECT_EQ(s.stamps.front(), "2023-11-14 22:00");
  EXPECT_EQ(s.report.time_form, "Unix seconds");
  // The same instant in milliseconds gives the same hour; seconds with a fraction read too,
  // 1700003600.5 falling in the hour after.
  EXPECT_EQ(Import("f.csv", "ms;t;rh\n1700000000000;1;50\n").stamps.front(), "2023-11-14 22:00");
  // Seconds with a fraction, as a script writes them.
  EXPECT_EQ(Import("f.csv", "ts,t,rh\n1700000000.25,1,50\n1700003600.5,2,50\n").stamps.back(),
            "2023-11-14 23:00");
  // Hourly data at a constant minute passes through unchanged.
  const ImportResult hourly = Import("f.csv",
                                     "time\tt\trh\n2024-01-01 00:17\t1.5\t0.5\n"
                                     "2024-01-01 01:17\t2.5\t0.6\n");
  // Each reading at minute 17 lands alone in its hour and is written at the hour's start with its
  // value unchanged.
  EXPECT_EQ(InputmText(hourly), "2024-01-01 00:00\t1.5\t0.5\t\r\n2024-01-01 01:00\t2.5\t0.6\t\r\n");
  // Without a year, the years follow each other: a table from 31 December
  // into a February with a 29th runs on without a gap.
  std::string leap = "Date/Time,T,RH\n";
  // Rows every six hours from 31 December to 1 March through a 29 February: 62 days, four rows a
  // day.
  const int days_in[] = {31, 31, 29, 1};  // the days of Dec, Jan, Feb, Mar taken
  const int month_of[] = {12, 1, 2, 3};
  for (int m = 0; m < 4; ++m) {
    for (int d = m == 0 ? 31 : 1; d <= days_in[m]; ++d) {
      for (int h = 0; h < 24; h += 6) {
        char row[40];
        // Month/day with a leading blank, two blanks before the clock and no year: the no-year
        // stamp form.
        std::snprintf(row, sizeof row, " %02d/%02d  %02d:00:00,20,50\n", month_of[m], d, h);
        leap += row;
      }
    }
  }
  const ImportResult no_year = Import("f.csv", leap);
  EXPECT_EQ(no_year.stamps.front(), "12-31 00:00");
  EXPECT_EQ(no_year.stamps.back(), "03-01 18:00");
  // From 31 December 00:00 to 1 March 18:00 is 61 days and 19 hours, 1483 = 62 * 24 - 5 hours, the
  // three to five hours between readings being filled.
  EXPECT_EQ(no_year.stamps.size(), 62u * 24 - 5);
  // 31 December is day 0, so 29 February is day 1 + 31 + 28 = 60: the year after the December
  // holds a 29th.
  EXPECT_EQ(no_year.stamps[(1 + 31 + 28) * 24], "02-29 00:00");
  // A typical year run eight times (more than any run of common years in
  // the calendar): each return to 1 January starts the next year, and no
  // 29 February comes between the 28th and 1 March.
  std::string runs = "Date/Time,T,RH\n";
  // Eight common years, every hour at minute 30, each row's temperature the number of its year, so
  // the value at an index shows which year the hour was put in.
  const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int year = 0; year < 8; ++year) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= month_days[m - 1]; ++d) {
        for (int h = 0; h < 24; ++h) {
          char row[40];
          std::snprintf(row, sizeof row, " %02d/%02d  %02d:30:00,%d,50\n", m, d, h, year);
          runs += row;
        }
      }
    }
  }
  const ImportResult typical = Import("f.csv", runs);
  ASSERT_EQ(typical.stamps.size(), 8u * 365 * 24);
  EXPECT_EQ(typical.stamps.back(), "12-31 23:00");
  EXPECT_EQ(std::count(typical.stamps.begin(), typical.stamps.end(), "02-29 00:00"), 0);
  for (int year = 0; year < 8; ++year) {
    // Day 59 of each year is 1 March, so the hour before it is 28 February 23:00: no 29th was put
    // in.
    const std::size_t march = (static_cast<std::size_t>(year) * 365 + 31 + 28) * 24;
    EXPECT_EQ(typical.stamps[march - 1], "02-28 23:00");
    EXPECT_EQ(typical.stamps[march], "03-01 00:00");
    EXPECT_EQ(typical.temperature[march], year);
  }
  EXPECT_EQ(typical.report.gaps_filled, 0);
  // Kelvin, and a written decimal comma.
  const ImportResult kelvin = Import("f.csv", "time,T [K],RH [%]\n2024-01-01 00:00,293.65,50\n");
  // 293.65 K is 20.5 °C; 50 % is 0.5; the separator argument writes both with a decimal comma.
  EXPECT_EQ(InputmText(kelvin, ','), "2024-01-01 00:00\t20,5\t0,5\t\r\n");
}

TEST(ClimateImportTest, OptionsChooseColumnsAndPart) {
  const std::string text =
      "when;inside T;inside RH;outside T;outside RH\n"
      "2024-01-01 00:00;20;50;1;90\n2024-01-01 01:00;21;51;2;91\n"
      "2024-01-01 02:00;22;52;3;92\n";
  ImportOptions other;
  // Columns are chosen by number or by header name, "outside t" matching 'outside T' in spite of
  // its case.
  other.columns = "1,outside t,5";
  EXPECT_EQ(InputmText(Import("f.csv", text, other)),
            "2024-01-01 00:00\t1\t0.9\t\r\n2024-01-01 01:00\t2\t0.91\t\r\n2024-01-01 "
            "02:00\t3\t0.92\t\r\n");
  ImportOptions part;
  // Both bounds are inclusive: equal ones keep the single hour they name.
  part.from = "2024-01-01T01:00";
  part.until = "2024-01-01T01:00";
  const ImportResult one = Import("f.csv", text, part);
  EXPECT_EQ(one.stamps, std::vector<std::string>{"2024-01-01 01:00"});
  ImportOptions backwards;
  backwards.from = "2024-01-01T02:00";
  backwards.until = "2024-01-01T01:00";
  ImportError::Kind backwards_kind{};
  // A bound later than the other is a bad option; its message has no file prefix and quotes both
  // bounds as given.
  EXPECT_EQ(Failure(text, backwards, &backwards_kind),
            "--from '2024-01-01T02:00' is later than --until '2024-01-01T01:00'");
  EXPECT_EQ(backwards_kind, ImportError::Kind::kBadOption);
  ImportOptions wrong;
  wrong.columns = "1,nothing,3";
  ImportError::Kind kind{};
  // A name that matches no column is a bad option, and the message lists every column with its
  // number and header.
  EXPECT_EQ(Failure(text, wrong, &kind),
            "f.csv: --columns: 'nothing' names no column (the columns: 1 'when', 2 'inside T', 3 "
            "'inside RH', 4 'outside T', 5 'outside RH')");
  EXPECT_EQ(kind, ImportError::Kind::kBadOption);
  // A date and a time column named with DATE+TIME, in UTF-16.
  const std::string utf8 = "d,clock,t,rh\n2024-01-01,10:00,1,50\n";
  // Two bytes and then each byte of the ASCII text followed by a zero byte; the report must name
  // this encoding UTF-16LE.
  std::string utf16 = "\xFF\xFE";
  for (const char c : utf8) utf16 += std::string{c, '\0'};
  ImportOptions pair;
  // "d+clock" takes a date column and a time column together as the time.
  pair.columns = "d+clock,3,4";
  const ImportResult r16 = Import("f.csv", utf16, pair);
  EXPECT_EQ(r16.report.encoding, "UTF-16LE");
  EXPECT_EQ(InputmText(r16), "2024-01-01 10:00\t1\t0.5\t\r\n");
  // Cut at blanks, a stamp under one name is two cells; the names after it
  // stay with their columns.
  const ImportResult blanks =
      Import("f.txt", "time  temp  rh\n2024-02-28 10:00  1.5  50\n2024-02-28 11:00  2.5  60\n");
  // The header has three names but each row four cells, its stamp being cut in two at the blank:
  // the time of day takes the second cell, and the names after it shift along with their columns.
  EXPECT_EQ(Taken(blanks.report), "1 time; 2 time of day; 3 temperature; 4 humidity; ");
  EXPECT_EQ(InputmText(blanks), "2024-02-28 10:00\t1.5\t0.5\t\r\n2024-02-28 11:00\t2.5\t0.6\t\r\n");
  // So with names cut at two blanks.
  const ImportResult wide = Import("f.txt",
                                   "Date/Time  Air temperature (C)  RH (%)\n"
                                   "2024-02-28 10:00  1.5  50\n"
                                   "2024-02-28 11:00  2.5  60\n");
  // Names separated by two blanks stay whole ('Air temperature (C)'), while the rows' stamps are
  // still cut at their single blank.
  EXPECT_EQ(Taken(wide.report), "1 time; 2 time of day; 3 temperature; 4 humidity; ");
}

TEST(ClimateImportTest, StampsReadInEveryForm) {
  const struct {
    const char* cell;
    // Shapes as the cases give them: 1 for year first (month, then day), 2 for year last (the two
    // places as written, order left open), 3 for no year (year -1), bit 8 added for a date without
    // a clock.
    int shape;  // 0: not a stamp
    int first, second, year, seconds;
  } cases[] = {
      {"2024-03-01T10:00", 1, 3, 1, 2024, 36000},
      {"2024-03-01 10:00:05.25+01:00", 1, 3, 1, 2024, 36005},
      {"2024-03-01T10:00Z", 1, 3, 1, 2024, 36000},
      {"2024/03/01 23:59", 1, 3, 1, 2024, 86340},
      {"01/03/2024 10:00", 2, 1, 3, 2024, 36000},
      {"1.3.24 1:05:30 PM", 2, 1, 3, 2024, 13 * 3600 + 330},
      {"03-01-2024 12:00 AM", 2, 3, 1, 2024, 0},
      {"03-01-2024 12:30 p.m.", 2, 3, 1, 2024, 45000},
      {" 01/01  24:00:00", 3, 1, 1, -1, 86400},
      {"2024-03-01", 1 | 8, 3, 1, 2024, 0},
      {"2024-03-01 25:00", 0, 0, 0, 0, 0},
      {"2024-03-01 24:30", 0, 0, 0, 0, 0},
      {"2024-13-01 10:00", 0, 0, 0, 0, 0},
      {"01/02/2024 13:00 PM", 0, 0, 0, 0, 0},
      {"1700000000", 0, 0, 0, 0, 0},
      {"2024-03-01 10:00 junk", 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    RawStamp stamp;
    // seconds is the second of the day: fractions are dropped (10:00:05.25 gives 36005), offsets
    // ignored, 12 AM is 0, and 24:00:00 gives 86400 while 24:30 and 13:00 PM do not read.
    const int shape = ReadDateTime(c.cell, stamp);
    EXPECT_EQ(shape, c.shape);
    if (shape == 0) continue;
    EXPECT_EQ(stamp.first, c.first);
    EXPECT_EQ(stamp.second, c.second);
    EXPECT_EQ(stamp.year, c.year);
    EXPECT_EQ(stamp.seconds, c.seconds);
  }
  // A clock of 24:00 is the day's end, 86400; the minutes need two digits, so "7:5" gives -1.
  EXPECT_EQ(ReadClock("24:00"), 86400);
  EXPECT_EQ(ReadClock("7:05 am"), 7 * 3600 + 300);
  EXPECT_EQ(ReadClock("7:5"), -1);
  RawStamp feb;
  ASSERT_NE(ReadDateTime("2023-02-29 00:00", feb), 0);
  int month;
  int day;
  // 29 February reads as a stamp, but no such date exists in 2023, so StampDate refuses it.
  EXPECT_FALSE(StampDate(feb, false, 0, month, day));
}

TEST(ClimateImportTest, CellsReadAsNumbersWithTheirColumnsMark) {
  const struct {
    const char* cell;
    char mark;
    bool reads;
    // mark is the decimal mark; the other of comma and full stop may group thousands, and cells
    // are read after their blanks are trimmed. Signs, exponents and grouping read; nan, inf, an
    // exponent without digits, overflow and a second decimal mark do not.
    double value;
  } cases[] = {
      {"20.5", '.', true, 20.5},      {" -3.25 ", '.', true, -3.25},
      {"+1e2", '.', true, 100},       {"20,5", ',', true, 20.5},
      {"1.234,5", ',', true, 1234.5}, {"1,234.5", '.', true, 1234.5},
      {"20,5", '.', false, 0},        {"", '.', false, 0},
      {"abc", '.', false, 0},         {"1.2.3", '.', false, 0},
      {"nan", '.', false, 0},         {"inf", '.', false, 0},
      {"1e", '.', false, 0},          {"1e999", '.', false, 0},
      {"-", '.', false, 0},           {"12.34.5", ',', false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    double value = 0;
    EXPECT_EQ(ReadDecimalCell(c.cell, c.mark, value), c.reads);
    if (c.reads) {
      EXPECT_EQ(value, c.value);
    }
  }
  const std::string_view comma[] = {"20", "20,5"};
  // One cell with a comma before a single digit makes the comma the column's mark.
  EXPECT_EQ(DecimalMarkOf(comma, 2), ',');
  const std::string_view grouped[] = {"1,234.5"};
  EXPECT_EQ(DecimalMarkOf(grouped, 1), '.');
  const std::string_view thousands[] = {"1,234"};
  // A lone comma before exactly three digits is read as grouping, so the mark stays a full stop.
  EXPECT_EQ(DecimalMarkOf(thousands, 1), '.');
  // Three decimals after a comma, where semicolons cut the fields: a
  // decimal comma, not thousands.
  const ImportResult three = Import("f.csv",
                                    "Zeit;Temperatur;Feuchte\n2024-01-01 00:00;21,125;55,250\n"
                                    "2024-01-01 01:00;21,250;56,500\n");
  // Here the fields are cut at semicolons, and the commas before three digits are decimals: 55,250
  // % is 0.5525.
  EXPECT_EQ(three.report.decimal, "comma");
  EXPECT_EQ(InputmText(three),
            "2024-01-01 00:00\t21.125\t0.5525\t\r\n2024-01-01 01:00\t21.25\t0.565\t\r\n");
}

// Each header cell gives a meaning and, where written, a unit.
TEST(ClimateImportTest, HeaderWordsNameTheQuantitiesInSixLanguages) {
  using M = HeaderMeaning;
  using U = HeaderUnit;
  const struct {
    const char* name;
    HeaderMeaning meaning;
    HeaderUnit unit;
  } cases[] = {
      {"Temperature (°C)", M::kTemperature, U::kCelsius},
      {"T [degC]", M::kTemperature, U::kCelsius},
      {"Temp, °F", M::kTemperature, U::kFahrenheit},
      {"Lufttemperatur", M::kTemperature, U::kNone},
      {"température", M::kTemperature, U::kNone},
      {"temperatura", M::kTemperature, U::kNone},
      {"Lämpötila", M::kTemperature, U::kNone},
      {"Ta [K]", M::kTemperature, U::kKelvin},
      {"Temperature K", M::kTemperature, U::kKelvin},
      {"Temp F", M::kTemperature, U::kFahrenheit},
      {"RH (%)", M::kHumidity, U::kPercent},
      {"rel. Feuchte", M::kHumidity, U::kNone},
      {"r.F. %", M::kHumidity, U::kPercent},
      {"Feuchte r.F.", M::kHumidity, U::kNone},
      {"r. F.", M::kHumidity, U::kNone},
      {"Feuchte rF", M::kHumidity, U::kNone},
      {"humidité relative", M::kHumidity, U::kNone},
      {"HR (%)", M::kHumidity, U::kPercent},
      {"humedad relativa", M::kHumidity, U::kNone},
      {"Suhteellinen kosteus", M::kHumidity, U::kNone},
      {"Relativ fuktighet", M::kHumidity, U::kNone},
      {"%", M::kHumidity, U::kPercent},
      {"Dew point (°C)", M::kExcluded, U::kCelsius},
      {"Taupunkt", M::kExcluded, U::kNone},
      {"abs. Feuchte [g/m³]", M::kExcluded, U::kNone},
      {"Wet bulb temperature", M::kExcluded, U::kNone},
      {"Heat index °F", M::kExcluded, U::kFahrenheit},
      {"Date Time, GMT+01:00", M::kTime, U::kNone},
      {"Battery", M::kUnknown, U::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Unit letters alone ('K', 'F') are units; 'r.F.' is relative humidity, not Fahrenheit; '%'
    // alone means humidity; dew point, wet bulb, heat index and absolute humidity are excluded
    // even with a temperature unit.
    const HeaderReading reading = ReadHeaderCell(c.name);
    EXPECT_EQ(reading.meaning, c.meaning);
    EXPECT_EQ(reading.unit, c.unit);
  }
  // The zone is the text as written in the header: "GMT+01:00" after the comma, "UTC" inside the
  // brackets.
  EXPECT_EQ(TimeZoneIn("Date Time, GMT+01:00"), "GMT+01:00");
  EXPECT_EQ(TimeZoneIn("time (UTC)"), "UTC");
}

TEST(ClimateImportTest, AFileWhoseFirstLineReadsAsInputmIsOne) {
  const DecimalSeparator stop = DecimalSeparator::FullStop();
  const struct {
    const char* bytes;
    // Only the first line is judged: a stamp or empty field, two numbers and a tab after the
    // humidity. A comma separator still counts, since the reader hints at the other separator, and
    // a header of words does not.
    bool inputm;
  } cases[] = {
      {"2001-01-01 00:00\t-0.7\t0.753\t\r\nrest", true},
      {"\t20\t0.5\t\tmore", true},
      {"a\t20,5\t0,75\t\r\n", true},  // the other separator: the reader's hint
      {"a\t20\t0.5\r\n", false},      // no tab after the humidity
      {"Time,Temperature,Humidity\n2024-01-15T10:00:00,20.0,55.0\n", false},
      {"time\tt\trh\t\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(FirstLineReadsAsInputm(c.bytes, stop), c.inputm);
  }
}

// The layout written where the library has no floating-point to_chars
// (the page's), held to std::to_chars over edge cases and random doubles
// of every magnitude, where there is one.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
TEST(ClimateImportTest, TheShortestDecimalIsLaidOutAsToChars) {
  // Signed zeros, powers of ten on both sides of where the layout may change, the smallest
  // subnormal, the largest double, and values from the import's own arithmetic.
  std::vector<double> values = {0.0,
                                -0.0,
                                1,
                                10,
                                100,
                                1000,
                                10000,
                                100000,
                                1e15,
                                1e16,
                                1e21,
                                1e22,
                                0.1,
                                0.001,
                                0.0001,
                                1e-5,
                                123456.7,
                                5e-324,
                                1.7976931348623157e308,
                                -20.5,
                                0.5523333333333333,
                                293.65 - 273.15,
                                1.5e300,
                                2.5e-300};
  // A fixed seed keeps every run on the same doubles.
  std::mt19937_64 random(2024);
  for (int i = 0; i < 200000; ++i) {
    // Random bit patterns cover every exponent; infinities and NaNs are skipped since neither
    // layout is asked for them.
    const double x = std::bit_cast<double>(random());
    if (std::isfinite(x)) values.push_back(x);
    // Three-decimal values from -1000 to 1000, as climate readings are.
    values.push_back(static_cast<double>(random() % 2000000) / 1000.0 - 1000.0);
  }
  for (const double x : values) {
    char buffer[40];
    // to_chars without a format gives the shortest text that reads back to x, and this test holds
    // LayOutDecimal to that.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    std::string laid_out;
    // Zero is given empty digits instead of ShortestDigits(0); since to_chars writes -0.0 as "-0",
    // the sign must come from x, not from the digits.
    LayOutDecimal(laid_out, x, x == 0 ? DecimalDigits{} : ShortestDigits(x), '.');
    ASSERT_EQ(laid_out, std::string(buffer, end)) << x;
  }
}
#endif

}  // namespace
}  // namespace varno
