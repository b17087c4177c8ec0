#!/usr/bin/env bash
# Runs a command that must fail (non-zero exit) and whose output must match a pattern.
# usage: expect_failure.sh PATTERN COMMAND [ARGS...]
pattern=$1
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -eq 0 ]; then
    echo "expected a non-zero exit, got 0" >&2
    exit 1
fi
if ! grep -Eq -- "$pattern" <<<"$output"; then
    echo "expected output matching: $pattern" >&2
    exit 1
fi
