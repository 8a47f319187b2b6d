/*
 * Reads dates and times from cell text by walking a Cursor over its bytes. ReadDateTime first
 * tries ReadPlainIso, a check at fixed places for the common logger form, and otherwise reads a
 * date of two or three digit groups, then a clock through ReadClockAt and an optional UTC offset
 * through ReadOffset. ReadClock uses the same clock reading for a cell that holds only a time. For
 * numeric dates, RawStamp keeps the two numbers in the order written, and StampDate later decides
 * which is the day and which the month.
 */
#include "io/import/time_stamp.h"

#include "io/import/civil_time.h"

namespace varno {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Cursor {
  const char* p;
  const char* end;
  bool AtEnd() const { return p == end; }
  // At the end this gives '\0', which matches no digit, separator or letter tested, so callers can
  // compare without checking AtEnd first.
  char Peek() const { return p < end ? *p : '\0'; }
  // Up to `most` digits: their value and count.
  int Digits(int most, int& value) {
    // This stops after `most` digits even when more follow. Callers that must reject longer runs
    // test IsDigit(Peek()) afterwards.
    int count = 0;
    value = 0;
    while (p < end && IsDigit(*p) && count < most) {
      value = value * 10 + (*p - '0');
      ++p;
      ++count;
    }
    return count;
  }
  void SkipBlanks() {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
  }
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// H[H]:MM[:SS[.fff]] [AM|PM]: the seconds of the day, or -1.
int ReadClockAt(Cursor& c) {
  int hour = 0;
  int minute = 0;
  int second = 0;
  // The hour takes one or two digits, so "1:05" and "01:05" both read. The minutes and seconds
  // must have exactly two.
  const int hour_digits = c.Digits(2, hour);
  if (hour_digits == 0 || c.Peek() != ':') return -1;
  ++c.p;
  if (c.Digits(2, minute) != 2) return -1;
  if (c.Peek() == ':') {
    ++c.p;
    if (c.Digits(2, second) != 2) return -1;
    if (c.Peek() == '.' || c.Peek() == ',') {
      ++c.p;
      int ignored;
      // Only the first nine fraction digits are read, and the loop after this skips the rest. The
      // fraction never reaches the result, which counts whole seconds.
      if (c.Digits(9, ignored) == 0) return -1;
      while (IsDigit(c.Peek())) ++c.p;
    }
  }
  // AM/PM, with or without a blank, with or without full stops.
  Cursor look = c;
  // The AM/PM suffix is read on a copy of the cursor. If the letters do not form a whole suffix,
  // `c` stays after the clock, and the caller then meets the leftover text.
  look.SkipBlanks();
  const char m = Lower(look.Peek());
  if (m == 'a' || m == 'p') {
    ++look.p;
    if (look.Peek() == '.') ++look.p;
    if (Lower(look.Peek()) == 'm') {
      ++look.p;
      if (look.Peek() == '.') ++look.p;
      if (hour < 1 || hour > 12) return -1;
      // 12 AM gives 12 % 12 + 0 = 0, 12 PM gives 12, and 1 PM gives 13. The 1-12 check comes
      // first, so "0:30 PM" is rejected.
      hour = hour % 12 + (m == 'p' ? 12 : 0);
      c = look;
    }
  }
  if (minute > 59 || second > 59) return -1;
  // Only 24:00 or 24:00:00 passes this check. The result is then 86400, the end of the day.
  if (hour == 24 && (minute != 0 || second != 0)) return -1;
  if (hour > 24) return -1;
  return hour * 3600 + minute * 60 + second;
}

// Z, +HH, +HH:MM, +HHMM, with an optional blank before: minutes east.
bool ReadOffset(Cursor& c, int& minutes) {
  Cursor look = c;
  look.SkipBlanks();
  if (look.Peek() == 'Z') {
    ++look.p;
    minutes = 0;
    c = look;
    return true;
  }
  if (look.Peek() != '+' && look.Peek() != '-') return false;
  const int sign = look.Peek() == '-' ? -1 : 1;
  ++look.p;
  int hours = 0;
  int mins = 0;
  if (look.Digits(2, hours) != 2) return false;
  if (look.Peek() == ':') ++look.p;
  // The minutes are optional, but if a digit follows the hours there must be two. "+0530" and
  // "+05:30" give 330, while "+053" is rejected and leaves `c` unmoved.
  if (IsDigit(look.Peek()) && look.Digits(2, mins) != 2) return false;
  if (hours > 18 || mins > 59) return false;
  minutes = sign * (hours * 60 + mins);
  c = look;
  return true;
}

int FullYear(int value, int digits) {
  if (digits == 4) return value;
  // Only two-digit years reach this point. 68 gives 2068 and 69 gives 1969.
  return value <= 68 ? 2000 + value : 1900 + value;
}

// The caller must already have checked both bytes as digits.
int Two(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// The form nearly every logger writes, `YYYY-MM-DD HH:MM[:SS]` (or with a
// T), read at fixed places; 0 for any other text (which the general
// reading takes).
int ReadPlainIso(std::string_view cell, RawStamp& stamp) {
  const std::size_t n = cell.size();
  // Length 16 is "YYYY-MM-DD HH:MM" and length 19 adds ":SS". Any other length, including one with
  // an offset or a fraction, goes to the general reading.
  if (n != 16 && n != 19) return 0;
  const char* p = cell.data();
  // These are the digit positions of the 16-byte form. For example, "2024-03-01 10:00" gives month
  // 3, day 1 and 36000 seconds.
  static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15};
  for (const int i : kDigits) {
    if (!IsDigit(p[i])) return 0;
  }
  if (p[4] != '-' || p[7] != '-' || (p[10] != ' ' && p[10] != 'T') || p[13] != ':') return 0;
  int second = 0;
  if (n == 19) {
    if (p[16] != ':' || !IsDigit(p[17]) || !IsDigit(p[18])) return 0;
    second = Two(p + 17);
  }
  const int month = Two(p + 5);
  const int day = Two(p + 8);
  const int hour = Two(p + 11);
  const int minute = Two(p + 14);
  if (month < 1 || month > 12 || day < 1 || day > 31 || minute > 59 || second > 59) return 0;
  if (hour > 24 || (hour == 24 && (minute != 0 || second != 0))) return 0;
  stamp = RawStamp{};
  stamp.year = static_cast<std::int16_t>(Two(p) * 100 + Two(p + 2));
  stamp.first = static_cast<std::uint8_t>(month);
  stamp.second = static_cast<std::uint8_t>(day);
  stamp.seconds = hour * 3600 + minute * 60 + second;
  stamp.iso = true;
  return static_cast<int>(StampShape::kIso);
}

}  // namespace

int ReadDateTime(std::string_view cell, RawStamp& stamp) {
  // A nonzero shape from the quick path is final, and the general reading is then skipped.
  if (const int shape = ReadPlainIso(cell, stamp)) return shape;
  Cursor c{cell.data(), cell.data() + cell.size()};
  c.SkipBlanks();
  int g1 = 0;
  int g2 = 0;
  int g3 = 0;
  const int n1 = c.Digits(4, g1);
  // A digit still waiting after four digits means the group is too long, so "20245-01-01" is
  // rejected here rather than split.
  if (n1 == 0 || IsDigit(c.Peek())) return 0;
  const char sep = c.Peek();
  if (sep != '-' && sep != '/' && sep != '.') return 0;
  ++c.p;
  const int n2 = c.Digits(2, g2);
  if (n2 == 0 || IsDigit(c.Peek())) return 0;
  int n3 = 0;
  if (c.Peek() == sep) {
    ++c.p;
    n3 = c.Digits(4, g3);
    if (n3 == 0 || IsDigit(c.Peek())) return 0;
  }
  int shape;
  stamp = RawStamp{};
  if (n1 == 4) {
    // A four-digit first group makes the date year-first, and its day needs one or two digits.
    // "2024/03/01" gives year 2024, first 3, second 1.
    if (n3 == 0 || n3 > 2 || g2 < 1 || g2 > 12 || g3 < 1 || g3 > 31) return 0;
    stamp.year = static_cast<std::int16_t>(g1);
    stamp.first = static_cast<std::uint8_t>(g2);
    stamp.second = static_cast<std::uint8_t>(g3);
    stamp.iso = true;
    shape = static_cast<int>(StampShape::kIso);
  } else {
    // The day/month order is not yet known, so both numbers may be up to 31 here. StampDate
    // narrows them later.
    if (n1 > 2 || g1 < 1 || g2 < 1 || g1 > 31 || g2 > 31) return 0;
    // A one- or three-digit year is rejected. "1.3.24" reads as first 1, second 3, year 2024
    // (kNumeric), while "01/01" keeps kNoYear (kDayMonth).
    if (n3 != 0 && n3 != 2 && n3 != 4) return 0;
    stamp.first = static_cast<std::uint8_t>(g1);
    stamp.second = static_cast<std::uint8_t>(g2);
    if (n3 != 0) stamp.year = static_cast<std::int16_t>(FullYear(g3, n3));
    shape = static_cast<int>(n3 != 0 ? StampShape::kNumeric : StampShape::kDayMonth);
  }
  // The time: after a 'T', blanks, or a comma and blanks.
  Cursor t = c;
  // 'T' separates the time only after a year-first date. After a numeric date, only blanks or a
  // comma may separate it.
  if (t.Peek() == 'T' && shape == static_cast<int>(StampShape::kIso)) {
    ++t.p;
  } else {
    if (t.Peek() == ',') ++t.p;
    t.SkipBlanks();
  }
  // kDate is a bit flag, so a date alone such as "2024-03-01" returns kIso | kDate, which is 9.
  // Its seconds stay 0.
  if (t.AtEnd()) return shape | static_cast<int>(StampShape::kDate);
  const int seconds = ReadClockAt(t);
  if (seconds < 0) return 0;
  stamp.seconds = seconds;
  int offset = 0;
  // An offset that does not read leaves `t` in place. Its text then fails the end check below, so
  // the whole cell is rejected.
  if (ReadOffset(t, offset)) stamp.offset = static_cast<std::int16_t>(offset);
  t.SkipBlanks();
  return t.AtEnd() ? shape : 0;
}

int ReadClock(std::string_view cell) {
  Cursor c{cell.data(), cell.data() + cell.size()};
  c.SkipBlanks();
  const int seconds = ReadClockAt(c);
  c.SkipBlanks();
  // The whole cell must be one clock, blanks around it aside. "10:00 x" gives -1.
  return seconds >= 0 && c.AtEnd() ? seconds : -1;
}

bool StampDate(const RawStamp& stamp, bool day_first, int year, int& month, int& day) {
  // ISO stamps always store the month first. A numeric stamp swaps its two numbers when
  // `day_first` is set, so first 1 and second 3 become month 3, day 1.
  month = stamp.iso || !day_first ? stamp.first : stamp.second;
  day = stamp.iso || !day_first ? stamp.second : stamp.first;
  // The year matters only for February. A stamp without a year is checked against `year`, so 29/02
  // holds only when that year is a leap year.
  const int y = stamp.year == kNoYear ? year : stamp.year;
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(y, month);
}

}  // namespace varno
