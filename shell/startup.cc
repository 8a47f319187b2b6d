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
std::string RuntimeErrorText(const ComputationStage* stage) {
  const void* const code = stage != nullptr ? stage->code : nullptr;
  std::uintptr_t address = reinterpret_cast<std::uintptr_t>(code);
  Dl_info info;
  if (code != nullptr && dladdr(code, &info) != 0 && info.dli_fbase != nullptr) {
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

ProgramSettings PrepareStartup() {
  SetModelFloatingPoint();
  std::setlocale(LC_ALL, "");
  return {DecimalSeparatorFromLocale(), CharacterSet::FromEnvironment()};
}

std::optional<StartupFailure> RunStartupComputation(ModelState& state,
                                                    const ProgramSettings& settings,
                                                    ComputationResult* outcome) {
  const ComputationStage* stage = nullptr;
  std::string cause;
  ComputationOptions options;
  options.decimal_separator = settings.decimal_separator;
  options.character_set = &settings.character_set;
  options.progress = [](ComputationPhase phase, std::int64_t done, std::int64_t total) {
    ProgramProgressLine().Report(
        phase == ComputationPhase::kComputing ? ProgressPhase::kComputing : ProgressPhase::kReading,
        done, total);
  };
  try {
    const ComputationResult result =
        RunComputation(state, ClimateFile{kClimateFileName}, options, &stage);
    {
      // The warnings in the file's character set, whatever the toolkit
      // does to the process's locale meanwhile.
      const ScopedCharacterSet character_set(settings.character_set);
      PrintInputNotes(result.notes);
    }
    if (outcome != nullptr) *outcome = result;
    return std::nullopt;
  } catch (const std::exception& e) {
    cause = FailureReport(e, stage, kClimateFileName);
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
  const std::string text = Utf8ToLocale(ShownText(utf8_line)) + "\n";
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
