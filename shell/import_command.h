// The command `varno-import SOURCE [-o FILE]`: imports a sensor log, a
// simulation table or an EPW file (io/import/climate_import.h) and writes the
// hourly record as an Inputm.txt; the report goes to standard error.
#ifndef VARNO_SHELL_IMPORT_COMMAND_H_
#define VARNO_SHELL_IMPORT_COMMAND_H_

#include <string>
#include <vector>

namespace varno {

inline constexpr int kImportFailureExitCode = 1;
inline constexpr int kImportUsageExitCode = 2;

// Runs the command with its arguments (without the program's name), in the
// working folder; `locale_decimal` is the decimal separator written unless
// --write-decimal says otherwise. Returns the exit code: 0, 1 for a failed
// import or file, 2 for a bad option. `out` and `err` receive what goes to
// standard output ("-o -") and standard error.
int RunImportCommand(const std::vector<std::string>& args, char locale_decimal, std::string& out,
                     std::string& err);

// The text of --help.
std::string ImportUsage();

// The decimal separator varno reads with under the current LC_NUMERIC
// locale (call after setlocale(LC_ALL, "")), as '.' or ','.
char LocaleDecimal();

}  // namespace varno

#endif  // VARNO_SHELL_IMPORT_COMMAND_H_
