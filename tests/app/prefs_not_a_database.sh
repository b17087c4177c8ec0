#!/usr/bin/env bash
# A save file that is not a database stops the program with one clear line and is left byte for byte alone.
# usage: prefs_not_a_database.sh HOLDOUT_BINARY
set -u
holdout=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'these are not the saves you are looking for\n' > "$dir/prefs.sqlite"
before=$(sha256sum "$dir/prefs.sqlite")
for args in "--headless --frames 1" "--dump-prefs"; do
    # shellcheck disable=SC2086
    output=$("$holdout" $args --data-dir "$dir" 2>&1)
    status=$?
    if [ "$status" -eq 0 ]; then
        echo "holdout $args: expected a non-zero exit; output: $output" >&2
        exit 1
    fi
    if ! grep -q "not a database" <<<"$output"; then
        echo "holdout $args: expected a 'not a database' line; output: $output" >&2
        exit 1
    fi
done
after=$(sha256sum "$dir/prefs.sqlite")
if [ "$before" != "$after" ] || ls "$dir" | grep -q -e '-wal$' -e '-shm$'; then
    echo "the save file was touched" >&2
    exit 1
fi
echo "refused and untouched"
