#!/usr/bin/env bash
# Plays a first launch on fresh saves and checks what it stored: consent given, the first start recorded,
# the first stage open, and the run gone from the start-up scene straight into the first stage.
# usage: first_launch.sh HOLDOUT INPUT_SCRIPT
set -u
app=$1
input=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

if ! summary=$("$app" --headless --data-dir "$data" --input "$input" --seconds 3); then
    printf '%s\n' "$summary"
    echo "the headless run failed" >&2
    exit 1
fi
printf '%s\n' "$summary"
status=0
if ! grep -Eq -- "scenes visited : 0 -> 2$" <<<"$summary"; then
    echo "expected the run to go from scene 0 to scene 2" >&2
    status=1
fi
if ! grep -Eq -- "log lines +: 0 errors" <<<"$summary"; then
    echo "expected the run to log no error" >&2
    status=1
fi

if ! prefs=$("$app" --data-dir "$data" --dump-prefs); then
    echo "--dump-prefs failed" >&2
    exit 1
fi
printf '%s\n' "$prefs"
for key in gdpraccept firstStart stage0Unlocked; do
    if ! grep -Eq -- "\"$key\": 1,?$" <<<"$prefs"; then
        echo "expected \"$key\": 1 in the saved preferences" >&2
        status=1
    fi
done
exit $status
