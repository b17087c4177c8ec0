#!/usr/bin/env bash
# Plays the first stage headless for a short while from the tap on the start overlay and checks that the
# summary JSON reports the stage: waves reached, zombies spawned (some) and killed.
# usage: stage_run.sh HOLDOUT INPUT_SCRIPT [SECONDS]
set -u
app=$1
input=$2
seconds=${3:-40}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

if ! summary=$("$app" --headless --scene 2 --seconds "$seconds" --seed 3 --data-dir "$dir/data" --input "$input" \
    --summary-json "$dir/summary.json"); then
    printf '%s\n' "$summary"
    echo "the headless stage run failed" >&2
    exit 1
fi
printf '%s\n' "$summary"
json=$(cat "$dir/summary.json")
status=0
for pattern in '"waves": \{' '"reached": [1-9]' '"total": [1-9]' '"spawned": [1-9]' '"killed": [0-9]' \
    '"stageResult": "(running|lost|won)"' '"exitCode": 0' '"errors": 0,'; do
    if ! grep -Eq -- "$pattern" <<<"$json"; then
        echo "expected the summary JSON to match: $pattern" >&2
        status=1
    fi
done
if ! grep -Eq -- "zombies +: [1-9][0-9]* spawned" <<<"$summary"; then
    echo "expected the printed summary to count spawned zombies" >&2
    status=1
fi
[ "$status" -eq 0 ] || printf '%s\n' "$json" >&2
exit $status
