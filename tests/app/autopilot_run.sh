#!/usr/bin/env bash
# The scripted player takes a fresh install through the first launch into stage 1 and fights there; the
# summary reports the stage it played and what came of it.
# usage: autopilot_run.sh HOLDOUT_BINARY SECONDS
set -u
app=$1
seconds=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

if ! summary=$("$app" --headless --autopilot --speed max --seconds "$seconds" --seed 3 --data-dir "$dir/data" \
    --summary-json "$dir/summary.json"); then
    printf '%s\n' "$summary"
    echo "the autopilot run failed" >&2
    exit 1
fi
printf '%s\n' "$summary"
json=$(tr -d '\n' <"$dir/summary.json")
status=0
for pattern in '"scenesVisited": \[ *0, *2' '"buildIndex": 2' '"result": "(running|lost|won)"' '"waves": [1-9]' \
    '"kills": [1-9]' '"resourcesEarned": [1-9]' '"time": [0-9]' '"framesPerSecond": [0-9]' '"exitCode": 0' \
    '"errors": 0,'; do
    if ! grep -Eq -- "$pattern" <<<"$json"; then
        echo "expected the summary JSON to match: $pattern" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] || cat "$dir/summary.json" >&2
exit $status
