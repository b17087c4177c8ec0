#!/usr/bin/env bash
# A run that logs an error on purpose (it asks for a scene the build does not have). Played on, the run
# exits 0 and its summary counts the error and quotes it; with --strict it stops at the end of that frame,
# says why and exits 3, its summary written as for any finished run.
# usage: logged_error.sh HOLDOUT_BINARY
set -u
app=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
wanted='Scene with build index 99 is not in the build'
status=0
fail() {
    echo "$1" >&2
    status=1
}

summary=$("$app" --headless --scene 99 --frames 30 --data-dir "$dir/data" --summary-json "$dir/lenient.json" \
    2>"$dir/lenient.log")
code=$?
printf '%s\n' "$summary"
[ "$code" -eq 0 ] || fail "without --strict: expected exit 0, got $code"
json=$(tr -d '\n' <"$dir/lenient.json")
for pattern in '"errors": 1,' "\"firstError\": \"$wanted" '"frames": 30,' '"exitCode": 0'; do
    grep -Eq -- "$pattern" <<<"$json" || fail "without --strict: expected the summary JSON to match: $pattern"
done
grep -Eq -- "log lines +: 1 error, " <<<"$summary" || fail "without --strict: expected the printed summary to count 1 error"
grep -Fq -- "first error    : $wanted" <<<"$summary" || fail "without --strict: expected the printed summary to quote it"

summary=$("$app" --headless --strict --scene 99 --frames 30 --data-dir "$dir/data" --summary-json "$dir/strict.json" \
    2>"$dir/strict.log")
code=$?
printf '%s\n' "$summary"
[ "$code" -eq 3 ] || fail "with --strict: expected exit 3, got $code"
grep -Fq -- "--strict: stopping at the first logged error: $wanted" "$dir/strict.log" ||
    fail "with --strict: expected the reason on stderr"
json=$(tr -d '\n' <"$dir/strict.json")
for pattern in '"errors": 1,' '"exitCode": 3' '"frames": 0,'; do
    grep -Eq -- "$pattern" <<<"$json" || fail "with --strict: expected the summary JSON to match: $pattern"
done
[ "$status" -eq 0 ] || cat "$dir/lenient.log" "$dir/strict.log" "$dir/lenient.json" "$dir/strict.json" >&2
exit $status
