#!/usr/bin/env bash
# The scripted player wins stage 1 on a fresh install: boss down, helicopter boarded, results screen shown
# and left by its next button. Afterwards the unlock keys and the purse are as the results screen leaves
# them, and the analytics stream of the run matches the checked-in one event for event.
# usage: stage_win.sh HOLDOUT_BINARY SEED GOLDEN_EVENTS_FILE [--update]
set -u
app=$1
seed=$2
golden=$3
update=${4:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

if ! "$app" --headless --autopilot --speed max --seconds 1500 --seed "$seed" --data-dir "$dir/data" \
    --summary-json "$dir/summary.json" >"$dir/summary.txt" 2>"$dir/log.txt"; then
    cat "$dir/summary.txt" "$dir/log.txt"
    echo "the run failed" >&2
    exit 1
fi
cat "$dir/summary.txt"
status=0
fail() {
    echo "$1" >&2
    status=1
}

json=$(tr -d '\n' <"$dir/summary.json")
for pattern in '"result": "won"' '"bossDefeated": true' '"resultsShown": true' '"leftBy": "next"' '"exitCode": 0' \
    '"errors": 0,'; do
    grep -Eq -- "$pattern" <<<"$json" || fail "expected the summary JSON to match: $pattern"
done

prefs=$("$app" --dump-prefs --data-dir "$dir/data")
for pattern in '"stage1Unlocked": 1' '"lastUnlockedStage": 1' '"wasUnlockedNewStage": 1' '"lastPlayedStage": 0'; do
    grep -Eq -- "$pattern" <<<"$prefs" || fail "expected the saved preferences to hold $pattern"
done

events="$dir/data/analytics/events.jsonl"
earned=$(grep -Eo '"jetonsEarned": [0-9]+' <<<"$json" | grep -Eo '[0-9]+$')
purse=$(grep -Eo '"PlayerMoney": [0-9]+' <<<"$prefs" | grep -Eo '[0-9]+$')
expected=${earned:-0}
if grep -q '"event":"video_ads_watch".*"placement":"double_earn".*"result":"watched"' "$events" 2>/dev/null; then
    expected=$((expected * 2))
fi
[ "${purse:-0}" -eq "$expected" ] || fail "the purse holds ${purse:-0} jetons; the stage earned ${earned:-0} (expected $expected)"

if [ "$update" = "--update" ]; then
    cp "$events" "$golden"
    echo "wrote $golden"
elif ! diff -u "$golden" "$events" >&2; then
    fail "the analytics events differ from $golden (rerun with --update after a deliberate change)"
fi
[ "$status" -eq 0 ] || { cat "$dir/summary.json" >&2; printf '%s\n' "$prefs" >&2; }
exit $status
