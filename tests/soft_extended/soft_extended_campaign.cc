// A long run of the differential check of base/soft_extended.h against the
// x87 unit (scripts/soft-extended-campaign.sh runs one per core):
//
//   soft_extended_campaign <cases per operation> <seed> [operation...]
//
// Prints one line per operation: its name, cases, mismatches, and the first
// mismatches. Exits 1 on any mismatch.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "soft_extended/x87_differential.h"

int main(int argc, char** argv) {
  using namespace varno::differential;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <cases per operation> <seed> [operation...]\n", argv[0]);
    return 2;
  }
  const std::uint64_t count = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
  bool failed = false;
  for (const Operation operation : kOperations) {
    if (argc > 3) {
      bool wanted = false;
      for (int i = 3; i < argc; ++i) wanted = wanted || Name(operation) == argv[i];
      if (!wanted) continue;
    }
    const Outcome outcome = Run(operation, count, seed);
    std::printf("%s %llu %llu\n", std::string(Name(operation)).c_str(),
                static_cast<unsigned long long>(outcome.cases),
                static_cast<unsigned long long>(outcome.mismatches));
    for (const std::string& mismatch : outcome.first_mismatches) {
      std::printf("  %s\n", mismatch.c_str());
    }
    std::fflush(stdout);
    failed = failed || outcome.mismatches != 0;
  }
  return failed ? 1 : 0;
}
