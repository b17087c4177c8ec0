#pragma once

#include <cstddef>
#include <cstdint>

namespace holdout {

// Reads arbitrary bytes as the stored text of the owned-items list (FuzzObjContainer) or the owned-skins
// list (FuzzSkinsContainer) and checks what came out: a read either fails with SaveDataError or gives a
// list that writes as the compact form, reads back equal, and keeps the list's rules through a few
// changes. Returns 0; a broken property throws std::logic_error (a crash to the fuzzer, a failure to the
// test).
int FuzzObjContainer(const std::uint8_t* data, std::size_t size);
int FuzzSkinsContainer(const std::uint8_t* data, std::size_t size);

} // namespace holdout
