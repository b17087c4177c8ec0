// libFuzzer's entry point for reading the saved SkinsContainer text. Kept out of tests/ so the test executable,
// which compiles every .cpp there, never sees libFuzzer's symbol; tools/fuzz/build-json-fuzzers.sh builds it.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/SaveContainerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return holdout::FuzzSkinsContainer(data, size);
}
