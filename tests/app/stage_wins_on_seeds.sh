#!/usr/bin/env bash
# The scripted player wins stage 1 on a fresh install on most seeds in a row.
# usage: stage_wins_on_seeds.sh HOLDOUT_BINARY REQUIRED_WINS SEED...
set -u
app=$1
required=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
wins=0
for seed in "$@"; do
    "$app" --headless --autopilot --speed max --seconds 1500 --seed "$seed" --data-dir "$dir/$seed" \
        --summary-json "$dir/$seed.json" >/dev/null 2>&1
    result=$(grep -Eo '"result": "[a-z]+"' "$dir/$seed.json" 2>/dev/null | head -1)
    echo "seed $seed: ${result:-no summary}"
    grep -q '"result": "won"' <<<"$result" && wins=$((wins + 1))
done
echo "$wins of $# seeds won; $required required"
[ "$wins" -ge "$required" ]
