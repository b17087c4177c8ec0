#!/usr/bin/env bash
# A headless run for a fixed number of frames exits 0 and writes its summary as JSON.
# usage: summary_json.sh HOLDOUT_BINARY
set -eu
holdout=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$holdout" --headless --frames 120 --seed 7 --data-dir "$dir/data" --summary-json "$dir/summary.json"
grep -q '"frames": 120' "$dir/summary.json"
grep -q '"exitCode": 0' "$dir/summary.json"
# A clean run logs no error: each one is a failure the frame survived.
grep -q '"errors": 0,' "$dir/summary.json" || { cat "$dir/summary.json" >&2; exit 1; }
grep -q '"scenesVisited"' "$dir/summary.json"
echo "summary written"
