// libFuzzer's entry point for the savable loader. Kept out of tests/ so the test executable, which
// compiles every .cpp there, never sees libFuzzer's symbol; tools/fuzz/build-fuzzers.sh builds it.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/SavableLoadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return holdout::FuzzSavableLoad(data, size);
}
