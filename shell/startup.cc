#include "shell/startup.h"

#include <dlfcn.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <new>

#include "base/errors.h"
#include "base/fpu.h"
#include "io/decimal_separator.h"
#include "io/file_errors.h"
#include "io/file_format.h"
#include "io/input_notes.h"
#include "io/locale_text.h"
#include "io/result_writer.h"
#include "model/model_state.h"
#include "shell/pipeline.h"
#include "shell/progress_line.h"

namespace varno {

namespace {

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The place of the failure in the program: the offset of the failing stage's
// operation within the executable image, as eight upper-case hexadecimal
// digits.
std::string RuntimeErrorText(const StageEntry* stage) {
  const Operation op = stage != nullptr ? stage->op : nullptr;
  std::uintptr_t address = reinterpret_cast<std::uintptr_t>(op);
  Dl_info info;
  if (op != nullptr && dladdr(reinterpret_cast<void*>(op), &info) != 0 &&
      info.dli_fbase != nullptr) {
    address -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  }
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %08X", kStartupFailureExitCode,
                static_cast<unsigned>(address & 0xFFFFFFFFu));
  return text;
}

// One warning line per kind of suspicious value, above the progress line,
// which goes on with the computation.
void PrintInputNotes(const InputNotes& notes) {
  for (const std::string& line : notes.Lines(kClimateFileName)) {
    const std::string text = Utf8ToLocale(line) + "\n";
    ProgramProgressLine().PrintAbove([&text] {
      std::fwrite(text.data(), 1, text.size(), stderr);
      std::fflush(stderr);
    });
  }
}

}  // namespace

bool DisplayAvailable() {
  return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY") ||
         EnvironmentSet("QT_QPA_PLATFORM");
}

void PrepareStartup() {
  SetModelFloatingPoint();
  std::setlocale(LC_ALL, "");
  UserDecimalSeparator() = DecimalSeparatorFromLocale();
}

std::string FailureMessage(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "Out of memory";
  if (const auto* error = dynamic_cast<const Error*>(&e)) return error->Message();
  return e.what();
}

std::optional<StartupFailure> RunStartupComputation(ModelState& state) {
  const StageEntry* stage = nullptr;
  std::string cause;
  try {
    RunPipeline(state, &stage);
    PrintInputNotes(ProgramInputNotes());
    return std::nullopt;
  } catch (const Error& e) {
    // "Inputm.txt:<record>: <message>", or "Inputm.txt: <message>" when the
    // failure belongs to the file as a whole; a field that is not a number
    // is named, with a hint at the slip behind it (io/file_errors.h).
    cause = LocatedReport(kClimateFileName, e);
  } catch (const std::exception& e) {
    // A stage without a phase (the reservation of the hour tables) comes
    // before anything is read: its failure belongs to no file.
    const bool before_reading = stage != nullptr && stage->phase == ProgressPhase::kNone;
    cause = (before_reading ? "" : std::string(kClimateFileName) + ": ") + FailureMessage(e);
  }
  // The model's end section runs before the report: the two series go, and
  // with them what memory they held, which the box may need.
  HumoOutput().swap(state.Temperature);
  HumoOutput().swap(state.RelHumidity);
  return StartupFailure{RuntimeErrorText(stage), cause};
}

std::string WithFullStop(const std::string& message) {
  if (message.empty() ||
      static_cast<unsigned char>(message.back()) <= static_cast<unsigned char>('.')) {
    return message;
  }
  return message + ".";
}

void PrintToStandardError(const std::string& utf8_line) {
  ProgramProgressLine().Finish();
  // A NUL quoted from the climate file would be invisible on a terminal.
  std::string shown;
  for (const char c : utf8_line) {
    if (c == '\0') {
      shown += "\xEF\xBF\xBD";  // U+FFFD
    } else {
      shown += c;
    }
  }
  const std::string text = Utf8ToLocale(shown) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PrintStartupFailure(const StartupFailure& failure) {
  PrintToStandardError(failure.box_text);
  PrintToStandardError(failure.cause);
}

void WriteResultsShowingProgress(const ModelState& state) {
  ProgressLine& line = ProgramProgressLine();
  line.Report(ProgressPhase::kWriting, 0, 1);
  WriteResults(state.MouldIndex, state.HourCount, [&line](int written, int count) {
    line.Report(ProgressPhase::kWriting, written, count);
  });
}

int FinishHeadless(const ModelState& state) {
  try {
    WriteResultsShowingProgress(state);
    ProgramProgressLine().Finish();
    return 0;
  } catch (const std::exception& e) {
    PrintToStandardError(std::string(kResultFileName) + ": " + WithFullStop(FailureMessage(e)));
    return kHeadlessWriteFailureExitCode;
  }
}

std::string ApplicationTitle(std::string_view executable_path) {
  const auto slash = executable_path.find_last_of('/');
  std::string_view name =
      slash == std::string_view::npos ? executable_path : executable_path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  // In the locale's character set: every character after the first in
  // lower case, whatever its script.
  std::string title;
  std::mbstate_t in{};
  std::mbstate_t out{};
  char encoded[MB_LEN_MAX];
  bool first = true;
  for (std::size_t at = 0; at < name.size();) {
    wchar_t wc;
    std::size_t n = std::mbrtowc(&wc, name.data() + at, name.size() - at, &in);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) {
      title += name[at];  // an undecodable byte stays as it is
      in = std::mbstate_t{};
      ++at;
      first = false;
      continue;
    }
    if (!first) wc = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(wc)));
    first = false;
    const std::size_t m = std::wcrtomb(encoded, wc, &out);
    if (m == static_cast<std::size_t>(-1)) {
      title.append(name.data() + at, n);
    } else {
      title.append(encoded, m);
    }
    at += n;
  }
  return LocaleToUtf8(title);
}

}  // namespace varno
