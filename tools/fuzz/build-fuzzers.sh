#!/usr/bin/env bash
# Builds the loader fuzzers with clang's libFuzzer, ASan and UBSan, outside the CMake tree.
#
#   tools/fuzz/build-fuzzers.sh [out-dir]          (default: /tmp/holdout-fuzz)
#   /tmp/holdout-fuzz/savable-load-fuzzer -max_total_time=120 /tmp/holdout-fuzz/corpus tests/fuzz/corpus/savable
#
# New finds land in the first corpus folder; copy the small, interesting ones into
# tests/fuzz/corpus/savable/ so the test suite replays them (FuzzCorpusTest).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-/tmp/holdout-fuzz}"
cxx="${CXX_FUZZ:-clang++}"

if ! command -v "$cxx" >/dev/null; then
    echo "build-fuzzers: $cxx not found; install clang to build the fuzzers" >&2
    exit 1
fi

mkdir -p "$out/corpus"
# -O2 and no vptr checks: loads that pad a 65,535-entry section are slow enough under the sanitizers.
flags=(-std=c++20 -g -O2 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize=vptr
       -fno-sanitize-recover=undefined -I"$root")

# The loader and what it reads with; the store's thread and logging are not needed to fuzz it.
"$cxx" "${flags[@]}" \
    "$root"/framework/save/SavableFormat.cpp \
    "$root"/framework/save/BinaryReader.cpp \
    "$root"/framework/save/StringReader.cpp \
    "$root"/tests/fuzz/SavableLoadFuzz.cpp \
    "$root"/tools/fuzz/SavableLoadFuzzer.cpp \
    $(pkg-config --libs fmt 2>/dev/null || echo -lfmt) -o "$out/savable-load-fuzzer"

echo "built $out/savable-load-fuzzer"
