#pragma once

#include <cstddef>
#include <cstdint>

namespace holdout {

// Loads arbitrary bytes as a savable file and checks what came out: a load either fails with a
// format error or gives a store that can be written, reloaded to the same bytes, and changed.
// Returns 0; a broken property throws std::logic_error (a crash to the fuzzer, a failure to the test).
int FuzzSavableLoad(const std::uint8_t* data, std::size_t size);

} // namespace holdout
