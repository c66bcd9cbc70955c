#!/bin/sh
# run-as-unprivileged.sh <test program> <gtest filter>
# Root is refused nothing by the file system, so the cases of read-only folders and
# unremovable files skip when the suite runs as root. This runs them again as nobody, from a
# copy of the program in a folder that user can reach (the build tree may sit in /root).
# Not root: the cases already ran in the suite as this user; the check skips (code 77).
set -eu
program=$1
filter=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "running as $(id -un), not root: $filter already ran in the suite as this user"
    exit 77
fi
if ! command -v setpriv >/dev/null 2>&1 || ! id nobody >/dev/null 2>&1; then
    echo "setpriv or the user nobody is missing: the permission cases cannot run unprivileged" >&2
    exit 1
fi
group=$(id -gn nobody)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
cp "$program" "$work/tests"
chmod 0755 "$work/tests"
mkdir "$work/tmp"
chown nobody:"$group" "$work/tmp"
cd "$work/tmp"
set +e
TMPDIR="$work/tmp" setpriv --reuid=nobody --regid="$group" --clear-groups --inh-caps=-all \
    "$work/tests" --gtest_filter="$filter" >"$work/output" 2>&1
status=$?
set -e
cat "$work/output"
if [ "$status" -ne 0 ]; then
    exit "$status"
fi
# A filter that matched nothing, or cases that skipped, checked nothing.
if ! grep -Eq '^\[  PASSED  \] [1-9][0-9]* test' "$work/output" || grep -q '^\[  SKIPPED \]' "$work/output"; then
    echo "no permission case ran as nobody" >&2
    exit 1
fi
