/*
 * Implements the varno-import command. Parse turns the arguments into an Arguments value or an
 * error text. RunImportCommand reads the source from a file or standard input, hands the bytes to
 * ImportClimate and renders the record with InputmText, then either appends it to `out` or writes
 * it with WriteFile. Every message is appended to `out` or `err` and the exit code is returned, so
 * the caller decides where the text goes.
 */
#include "shell/import_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "io/decimal_separator.h"
#include "io/import/climate_import.h"

#ifndef VARNO_VERSION
#define VARNO_VERSION "0"
#endif

namespace varno {
namespace {

// Parsed command line; `output` defaults to Inputm.txt in the working folder, and a
// `write_decimal` of 0 means none was given, so `locale_decimal` is used.
struct Arguments {
  std::string source;
  std::string output = "Inputm.txt";
  bool force = false;
  char write_decimal = 0;
  ImportOptions options;
};

// Appends everything up to end of file to `bytes` in 64 KiB reads, retrying reads cut short by a
// signal; returns false on any other read error, with errno left from it.
bool ReadAll(int fd, std::string& bytes) {
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// Loops because write may take only part of the buffer; EINTR retries, and any other error returns
// false with errno set.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Writes `bytes` to `path` through a file beside it, so that a reader never
// sees half a record; an existing file is replaced only with `force`.
std::optional<std::string> WriteFile(const std::string& path, const std::string& bytes,
                                     bool force) {
  // The process id keeps concurrent imports to the same path from sharing a temporary name, and
  // O_EXCL makes an existing file of that name an error instead of overwriting it.
  const std::string temporary = path + ".varno-import-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return std::string(std::strerror(errno));
  const bool written = WriteAll(fd, bytes);
  // Saved before close, which may change errno; when the write failed its error is the one
  // reported, otherwise the close's.
  const int write_error = errno;
  if (close(fd) != 0 || !written) {
    const std::string why = std::strerror(written ? errno : write_error);
    unlink(temporary.c_str());
    return why;
  }
  // With --force, rename puts the complete file in place of any existing one in a single step.
  if (force) {
    if (rename(temporary.c_str(), path.c_str()) != 0) {
      const std::string why = std::strerror(errno);
      unlink(temporary.c_str());
      return why;
    }
    return std::nullopt;
  }
  // link() never replaces a file: the check and the write are one step.
  if (link(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    if (error == EEXIST) return std::string("it exists; --force replaces it");
    return std::string(std::strerror(error));
  }
  // The target name now holds the data, so the temporary name is dropped.
  unlink(temporary.c_str());
  return std::nullopt;
}

bool DecimalArgument(const std::string& value, char& decimal) {
  if (value != "." && value != ",") return false;
  decimal = value[0];
  return true;
}

// The arguments, or the text of what is wrong with them.
std::optional<std::string> Parse(const std::vector<std::string>& args, Arguments& a, bool& help,
                                 bool& version) {
  bool have_source = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as this option's value and moves `i` past it, so `-o out.txt`
    // consumes two entries; returns false when the option is last.
    auto value = [&](std::string& into) -> bool {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "-o" || arg == "--output") {
      if (!value(a.output)) return arg + " needs a file name";
    } else if (arg == "--force" || arg == "-f") {
      a.force = true;
    } else if (arg == "--columns") {
      if (!value(a.options.columns)) return "--columns needs TIME,T,RH";
    } else if (arg == "--day-first") {
      a.options.day_order = DayOrder::kDayFirst;
    } else if (arg == "--month-first") {
      a.options.day_order = DayOrder::kMonthFirst;
    } else if (arg == "--decimal") {
      if (!value(text) || !DecimalArgument(text, a.options.decimal))
        return "--decimal takes . or ,";
    } else if (arg == "--write-decimal") {
      if (!value(text) || !DecimalArgument(text, a.write_decimal))
        return "--write-decimal takes . or ,";
    } else if (arg == "--from") {
      if (!value(a.options.from)) return "--from needs a date";
    } else if (arg == "--until") {
      if (!value(a.options.until)) return "--until needs a date";
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return "unknown option " + arg;
    } else {
      if (have_source) return "one SOURCE only";
      a.source = arg;
      have_source = true;
    }
  }
  // Checked after the loop, because inside it the later flag would just overwrite day_order.
  if (std::count(args.begin(), args.end(), std::string("--day-first")) > 0 &&
      std::count(args.begin(), args.end(), std::string("--month-first")) > 0) {
    return "--day-first and --month-first exclude each other";
  }
  // --help or --version needs no SOURCE, so `varno-import --version` alone is accepted.
  if (!have_source && !help && !version) return "no SOURCE";
  return std::nullopt;
}

}  // namespace

std::string ImportUsage() {
  return "usage: varno-import SOURCE [-o FILE] [options]\n"
         "Imports a sensor log, a simulation table or an EPW weather file to the hourly\n"
         "record that varno reads, and writes it as Inputm.txt. The report of every\n"
         "decision goes to standard error.\n"
         "\n"
         "  -o, --output FILE      write FILE instead of Inputm.txt; - for standard output\n"
         "  -f, --force            replace an existing file\n"
         "  --columns TIME,T,RH    the columns to take, by number or header name;\n"
         "                         DATE+TIME for a date and a time column\n"
         "  --day-first            dates are day/month/year\n"
         "  --month-first          dates are month/day/year\n"
         "  --decimal . | ,        the source's decimal separator\n"
         "  --from DATE            the first hour to take (2024-03-01 or 2024-03-01T06:00)\n"
         "  --until DATE           the last hour to take (a date: its last hour)\n"
         "  --write-decimal . | ,  the decimal separator written (default: the locale's)\n"
         "  -h, --help             this text\n"
         "  --version              the version\n"
         "\n"
         "Exit codes: 0 written, 1 the import or the file failed, 2 a bad option.\n";
}

char LocaleDecimal() {
  const DecimalSeparator separator = DecimalSeparatorFromLocale();
  return separator.size == 1 && separator.bytes[0] == ',' ? ',' : '.';
}

int RunImportCommand(const std::vector<std::string>& args, char locale_decimal, std::string& out,
                     std::string& err) {
  Arguments a;
  bool help = false;
  bool version = false;
  // A parse error wins over --help: `varno-import --help --bogus` reports the unknown option and
  // exits 2.
  if (const auto wrong = Parse(args, a, help, version)) {
    err += "varno-import: " + *wrong + "\n" + "Try 'varno-import --help'.\n";
    return kImportUsageExitCode;
  }
  if (help) {
    out += ImportUsage();
    return 0;
  }
  if (version) {
    out += std::string("varno-import ") + VARNO_VERSION + "\n";
    return 0;
  }
  std::string bytes;
  const bool from_input = a.source == "-";
  // For '-' the input is descriptor 0, which is read but never closed.
  const int fd = from_input ? 0 : open(a.source.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || !ReadAll(fd, bytes)) {
    err += "varno-import: " + a.source + ": " + std::strerror(errno) + "\n";
    if (fd > 0) close(fd);
    return kImportFailureExitCode;
  }
  if (!from_input) close(fd);
  const std::string name = from_input ? "(standard input)" : a.source;
  ImportResult result;
  try {
    result = ImportClimate(name, bytes, a.options);
  } catch (const ImportError& e) {
    err += e.Message() + "\n";
    // A bad option found by the importer counts as a usage error (2), like one found by Parse;
    // every other import error is a failure (1).
    return e.GetKind() == ImportError::Kind::kBadOption ? kImportUsageExitCode
                                                        : kImportFailureExitCode;
  }
  err += ReportText(result.report);
  // --write-decimal wins; otherwise `locale_decimal` is used.
  const std::string text = InputmText(result, a.write_decimal ? a.write_decimal : locale_decimal);
  // Output '-' skips WriteFile, so --force and the existing-file check do not apply.
  if (a.output == "-") {
    out += text;
    return 0;
  }
  if (const auto why = WriteFile(a.output, text, a.force)) {
    err += "varno-import: " + a.output + ": " + *why + "; nothing written\n";
    return kImportFailureExitCode;
  }
  err += "wrote " + std::to_string(result.stamps.size()) + " hours to " + a.output + "\n";
  return 0;
}

}  // namespace varno
