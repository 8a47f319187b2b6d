// Finding the lines of the climate file again: the sparse line index cut as
// the reader cuts lines, and the time stamps of hours, given only while the
// file is still the one the run read.
#include "io/line_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/climate_reader.h"
#include "io/hour_stamps.h"
#include "io/text_file.h"
#include "model/hour_tables.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::TempDir;
using testing::WriteFile;
using namespace std::string_literals;

constexpr std::size_t kNoLimit = 1 << 20;

// Every line of `bytes` through the index, or "unreadable"; asked for in
// order (each from the line before) or from the last one back (each from
// the index).
std::vector<std::string> Lines(const std::string& bytes, bool backwards = false) {
  TempDir dir;
  const std::string path = dir.File("Inputm.txt");
  WriteFile(path, bytes);
  const std::unique_ptr<LineIndex> index = LineIndex::Build(path.c_str());
  if (index == nullptr) return {"unreadable"};
  std::vector<std::string> lines(static_cast<std::size_t>(index->Records()));
  for (int k = 0; k < index->Records(); ++k) {
    const int r = backwards ? index->Records() - k : k + 1;
    lines[static_cast<std::size_t>(r - 1)] = index->Line(r, kNoLimit).value_or("?");
  }
  EXPECT_FALSE(index->Line(0, kNoLimit));
  EXPECT_FALSE(index->Line(index->Records() + 1, kNoLimit));
  return lines;
}

using L = std::vector<std::string>;

// Gives the file at `path` a time of change 5 s after the one `index` saw.
bool TouchLater(const std::string& path, const LineIndex& index) {
  const timespec times[2] = {{0, UTIME_OMIT},
                             {static_cast<time_t>(index.Identity().mtime_ns / 1000000000 + 5), 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

TEST(LineIndexTest, CutsLinesAsTheReaderDoes) {
  const struct {
    std::string bytes;
    L lines;
  } cases[] = {
      {"", {}},
      {"\x1a"
       "a\tb\n",
       {}},
      {"a\tb\n", {"a\tb"}},
      {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
      {"a\r\nb\r\nc", {"a", "b", "c"}},  // the last line without its end
      {"a\nb\n\n", {"a", "b", ""}},      // a blank line is a record
      {"a\rx\r\nb", {"ax", "b"}},        // a lone CR is no part of the text
      {"a\r", {"a"}},
      {"a\x1a"
       "b\nc\n",
       {"a", "b", "c"}},  // 0x1A inside a line ends it
      {"a\n\x1a"
       "b\nc\n",
       {"a"}},                       // and at a line start, the data
      {"\ta\tb\t\n", {"\ta\tb\t"}},  // an empty first field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(Lines(c.bytes), c.lines);
  }
}

TEST(LineIndexTest, FindsEveryLineOfALongFileAcrossBlocksAndIndexSteps) {
  // Lines of varied length so that records start anywhere in a block, and
  // more of them than several index steps hold.
  std::string bytes;
  L expected;
  for (int i = 0; i < 3 * kLineIndexStride + 17; ++i) {
    std::string line =
        std::to_string(i) + "\t" + std::string(static_cast<std::size_t>(i % 700), 'x');
    bytes += line + (i % 2 != 0 ? "\r\n" : "\n");
    expected.push_back(line);
  }
  EXPECT_EQ(Lines(bytes), expected);
  EXPECT_EQ(Lines(bytes, true), expected);
}

TEST(LineIndexTest, CutsAtTheLimitAndOnlyARegularFileHasAnIndex) {
  TempDir dir;
  const std::string path = dir.File("Inputm.txt");
  EXPECT_EQ(LineIndex::Build(path.c_str()), nullptr);
#if !defined(__EMSCRIPTEN__)  // under node, mkfifo makes no pipe
  // A pipe with no writer: refused at once, not waited for.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(LineIndex::Build(path.c_str()), nullptr);
  ASSERT_EQ(::unlink(path.c_str()), 0);
#endif
  EXPECT_EQ(LineIndex::Build(dir.path().c_str()), nullptr);  // a folder
  WriteFile(path, "abc\r\ndefgh\n");
  const auto index = LineIndex::Build(path.c_str());
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Line(2, 3), "def");
  EXPECT_EQ(index->Line(1, 3), "abc");
}

TEST(LineIndexTest, GivesNothingOnceTheFileChanged) {
  TempDir dir;
  const std::string path = dir.File("Inputm.txt");
  WriteFile(path, "a\nb\n");
  auto index = LineIndex::Build(path.c_str());
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->Line(2, kNoLimit), "b");
  // Rewritten in place to the same size: only its time of change tells.
  WriteFile(path, "a\nc\n");
  ASSERT_TRUE(TouchLater(path, *index));
  EXPECT_FALSE(index->Line(2, kNoLimit));

  index = LineIndex::Build(path.c_str());
  ASSERT_NE(index, nullptr);
  WriteFile(path, "a\nc\nd\n");  // grown
  EXPECT_FALSE(index->Line(1, kNoLimit));
}

TEST(LineIndexTest, LinesInOrderLookAtTheFileWithEachBlock) {
  // Lines asked for in order come from the block read last without a look
  // at the file; the first line of the next block is refused once it
  // changed.
  TempDir dir;
  const std::string path = dir.File("Inputm.txt");
  const std::string line(99, 'x');
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += line + "\n";  // 200 kB: several blocks
  WriteFile(path, bytes);
  const auto index = LineIndex::Build(path.c_str());
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->Line(1, kNoLimit), line);
  ASSERT_TRUE(TouchLater(path, *index));
  int given = 1;
  while (given < index->Records() && index->Line(given + 1, kNoLimit) == line) ++given;
  // Lines of 100 bytes: the 655 that lie whole in the first 64 KiB block.
  EXPECT_EQ(given, 65536 / 100);
}

// The series as the reader stores a record: element 0 unused.
struct Record {
  std::vector<float> temperature{0};
  std::vector<float> rel_humidity{0};
  void Add(float t, float h) {
    temperature.push_back(t);
    rel_humidity.push_back(h);
  }
};

using S = std::vector<std::optional<std::string>>;

// The stamps of hours 0..n+1 for `bytes` read as `record`.
S Stamps(const std::string& bytes, const Record& record,
         const DecimalSeparator& separator = DecimalSeparator::FullStop()) {
  TempDir dir;
  const std::string path = dir.File("Inputm.txt");
  WriteFile(path, bytes);
  HourStamps stamps(path, record.temperature, record.rel_humidity, separator);
  S out;
  for (int hour = 0; hour <= static_cast<int>(record.temperature.size()); ++hour) {
    out.push_back(stamps.At(hour));
  }
  return out;
}

TEST(HourStampsTest, GivesTheFirstFieldOfEachHoursLine) {
  Record r;
  r.Add(20.5f, 0.85f);
  r.Add(-1.25f, 1.0f);  // given as 75, a percentage, and stored as 1
  r.Add(3.0f, 0.5f);
  const std::string file =
      "2001-01-01 00:00\t20.5\t0.85\t\r\n2001-01-01 01:00\t -1.25 \t75\tmore\r\n\t3\t.5\t";
  EXPECT_EQ(Stamps(file, r),
            (S{std::nullopt, "2001-01-01 00:00", "2001-01-01 01:00", "", std::nullopt}));

  DecimalSeparator comma;
  comma.bytes[0] = ',';
  EXPECT_EQ(Stamps("x\t20,5\t0,85\t\n", Record{{0, 20.5f}, {0, 0.85f}}, comma),
            (S{std::nullopt, "x", std::nullopt}));

  // A long field is cut.
  const std::string long_field(100, 't');
  EXPECT_EQ(Stamps(long_field + "\t1\t1\t\n", Record{{0, 1}, {0, 1}})[1],
            long_field.substr(0, HourStamps::kLongest));
}

TEST(HourStampsTest, LeavesOutWhatIsNotTheRunsRecord) {
  Record r;
  r.Add(20.5f, 0.85f);
  r.Add(21.0f, 0.9f);
  // A line that no longer reads as the stored values loses its stamp; the
  // others keep theirs.
  EXPECT_EQ(Stamps("a\t20.5\t0.85\t\nb\t21.5\t0.9\t\n", r),
            (S{std::nullopt, "a", std::nullopt, std::nullopt}));
  // Another number of records, or no file: no stamps at all.
  EXPECT_EQ(Stamps("a\t20.5\t0.85\t\nb\t21\t0.9\t\nc\t1\t1\t\n", r),
            (S{std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
  HourStamps none("/nonexistent/Inputm.txt", r.temperature, r.rel_humidity,
                  DecimalSeparator::FullStop());
  EXPECT_FALSE(none.At(1));
}

TEST(HourStampsTest, AStampEditedAfterTheReadingIsNotGiven) {
  Record r;
  r.Add(20.5f, 0.85f);
  TempDir dir;
  const std::string path = dir.File("Inputm.txt");
  WriteFile(path, "a\t20.5\t0.85\t\n");
  // The file as the reader found it, as ReadClimate records it.
  InputFile file;
  file.Open(path.c_str());
  const std::optional<FileIdentity> read_as = file.IdentityAtOpen();
  file.Close();
  ASSERT_TRUE(read_as);
  // Only the stamp changes, before the first lookup: the line still reads
  // as the stored values, but the file is not the one read.
  WriteFile(path, "b\t20.5\t0.85\t\n");
  // Through a time_t, which the web build's is 32 bits.
  const auto seconds = static_cast<std::time_t>(read_as->mtime_ns / 1000000000 + 5);
  struct timespec later[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  HourStamps edited(path, r.temperature, r.rel_humidity, DecimalSeparator::FullStop(), read_as);
  EXPECT_FALSE(edited.At(1));
  // The same file as read gives its stamp.
  WriteFile(path, "a\t20.5\t0.85\t\n");
  InputFile again;
  again.Open(path.c_str());
  HourStamps same(path, r.temperature, r.rel_humidity, DecimalSeparator::FullStop(),
                  again.IdentityAtOpen());
  again.Close();
  EXPECT_EQ(same.At(1), "a");
}

TEST(HourStampsTest, TheReaderGivesTheFileAsItReadIt) {
  TempDir dir;
  const testing::ScopedWorkingDirectory cd(dir.path());
  WriteFile(dir.File("Inputm.txt"), "a\t20.5\t0.85\t\n");
  HumoOutput t, h;
  std::int32_t hours = 0;
  std::optional<FileIdentity> identity;
  ReadClimateFile("Inputm.txt", DecimalSeparator::FullStop(), t, h, hours, {}, nullptr, nullptr,
                  &identity);
  ASSERT_EQ(hours, 1);
  InputFile file;
  file.Open("Inputm.txt");
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity, file.IdentityAtOpen());
}

}  // namespace
}  // namespace varno
