#!/usr/bin/env bash
# The scripted player wins stage 1 on a fresh install on most seeds in a row, and no seed's run logs an
# error.
# usage: stage_wins_on_seeds.sh HOLDOUT_BINARY REQUIRED_WINS SEED...
set -u
app=$1
required=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
wins=0
erring=0
for seed in "$@"; do
    "$app" --headless --autopilot --speed max --seconds 1500 --seed "$seed" --data-dir "$dir/$seed" \
        --summary-json "$dir/$seed.json" >/dev/null 2>&1
    result=$(grep -Eo '"result": "[a-z]+"' "$dir/$seed.json" 2>/dev/null | head -1)
    errors=$(grep -Eo '"errors": [0-9]+' "$dir/$seed.json" 2>/dev/null | head -1)
    first=$(grep -Eo '"firstError": "[^"]*"?' "$dir/$seed.json" 2>/dev/null | head -1)
    echo "seed $seed: ${result:-no summary}, ${errors:-no error count}${first:+, $first}"
    grep -q '"result": "won"' <<<"$result" && wins=$((wins + 1))
    grep -q '"errors": 0$' <<<"$errors" || erring=$((erring + 1))
done
echo "$wins of $# seeds won; $required required; $erring logged errors"
[ "$wins" -ge "$required" ] && [ "$erring" -eq 0 ]
