#!/usr/bin/env bash
# Builds the fuzzers of the saved inventory lists ("data" and "skinsData") with clang's libFuzzer, ASan
# and UBSan, outside the CMake tree.
#
#   tools/fuzz/build-json-fuzzers.sh [out-dir]          (default: /tmp/holdout-json-fuzz)
#   /tmp/holdout-json-fuzz/objcontainer-fuzzer -max_total_time=120 -dict=/tmp/holdout-json-fuzz/save.dict \
#       /tmp/holdout-json-fuzz/corpus/objcontainer tests/fuzz/corpus/objcontainer
#   (the same with skinscontainer)
#
# New finds land in the first corpus folder; copy the small, interesting ones into
# tests/fuzz/corpus/<name>/ so the test suite replays them (SaveContainerFuzzCorpusTest).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-/tmp/holdout-json-fuzz}"
cxx="${CXX_FUZZ:-clang++}"

if ! command -v "$cxx" >/dev/null; then
    echo "build-json-fuzzers: $cxx not found; install clang to build the fuzzers" >&2
    exit 1
fi

mkdir -p "$out/corpus/objcontainer" "$out/corpus/skinscontainer"
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root")
sources=("$root"/game/meta/SaveListJson.cpp "$root"/game/meta/ObjContainer.cpp "$root"/game/meta/SkinsContainer.cpp
         "$root"/tests/fuzz/SaveContainerFuzz.cpp)

"$cxx" "${flags[@]}" "${sources[@]}" "$root"/tools/fuzz/ObjContainerFuzzer.cpp -o "$out/objcontainer-fuzzer"
"$cxx" "${flags[@]}" "${sources[@]}" "$root"/tools/fuzz/SkinsContainerFuzzer.cpp -o "$out/skinscontainer-fuzzer"

# The tokens of the stored form, so mutations reach past the first brace quickly.
cat > "$out/save.dict" <<'DICT'
"{\"data\":["
"]}"
"\"ID\":"
"\"Stage\":"
"\"Equiped\":"
"true"
"false"
"null"
"2147483647"
"-2147483648"
"2147483648"
"1e3"
"\\u0000"
DICT

echo "built $out/objcontainer-fuzzer and $out/skinscontainer-fuzzer (dictionary $out/save.dict)"
