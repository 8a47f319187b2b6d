/*
 * Runs the startup computation and turns its failures into text for the user.
 * RunStartupComputation runs the pipeline while it records the current stage, then maps a thrown
 * Error or standard exception to a StartupFailure, which holds a box line naming the stage's place
 * and a cause line. PrepareStartup sets the floating-point environment and the locale before
 * anything is computed or formatted. Every message goes to standard error, converted from UTF-8 to
 * the locale's encoding.
 */
#include "app/startup.h"

#include <dlfcn.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "io/climate_reader.h"
#include "io/decimal_separator.h"
#include "io/locale_text.h"
#include "io/result_writer.h"
#include "model/errors.h"
#include "model/fpu.h"
#include "model/pipeline.h"

namespace varno {

namespace {

// An empty value counts as unset.
bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The place of the failure in the program: the offset of the failing stage
// within the executable image, as eight upper-case hexadecimal digits.
std::string RuntimeErrorText(Stage stage) {
  std::uintptr_t address = reinterpret_cast<std::uintptr_t>(stage);
  Dl_info info;
  if (stage != nullptr &&
      dladdr(reinterpret_cast<void*>(stage), &info) != 0 &&
      info.dli_fbase != nullptr) {
    // The stage is given as an offset from the image base, so the number does not change with the
    // load address; without dladdr the absolute address is printed, and 0 when no stage is set.
    address -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  }
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %08X",
                kStartupFailureExitCode,
                static_cast<unsigned>(address & 0xFFFFFFFFu));
  return text;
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
  // Error is read through Message() because what() would stop at a NUL inside quoted field text.
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "Out of memory";
  if (const auto* error = dynamic_cast<const Error*>(&e)) return error->Message();
  return e.what();
}

std::optional<StartupFailure> RunStartupComputation() {
  Stage stage = nullptr;
  try {
    RunPipeline(&stage);
    return std::nullopt;
  } catch (const Error& e) {
    std::string cause = kClimateFileName;
    // Hour 0 belongs to the whole file, so there is no ":hour" part; for hour 12 the cause reads
    // "<climate file>:12: <message>".
    if (e.Hour() > 0) cause += ":" + std::to_string(e.Hour());
    cause += ": ";
    cause += e.Message();
    return StartupFailure{RuntimeErrorText(stage), cause};
  } catch (const std::exception& e) {
    return StartupFailure{RuntimeErrorText(stage), FailureMessage(e)};
  }
}

void PrintToStandardError(const std::string& utf8_line) {
  const std::string text = Utf8ToLocale(utf8_line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PrintStartupFailure(const StartupFailure& failure) {
  PrintToStandardError(failure.box_text);
  PrintToStandardError(failure.cause);
}

int FinishHeadless() {
  try {
    WriteResults();
    return 0;
  } catch (const std::exception& e) {
    PrintToStandardError(std::string(kResultFileName) + ": " +
                         WithFullStop(FailureMessage(e)));
    // Only a failure to write the results gives this exit code.
    return kHeadlessWriteFailureExitCode;
  }
}

std::string ApplicationTitle(std::string_view executable_path) {
  const auto slash = executable_path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos
                              ? executable_path
                              : executable_path.substr(slash + 1);
  // The name is cut at its first dot and every letter but the first is lowered: "/opt/VARNO.bin"
  // gives "Varno".
  name = name.substr(0, name.find('.'));
  std::string title(name);
  for (std::size_t k = 1; k < title.size(); ++k) {
    if (title[k] >= 'A' && title[k] <= 'Z') title[k] = static_cast<char>(title[k] - 'A' + 'a');
  }
  return title;
}

}  // namespace varno
