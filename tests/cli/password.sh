#!/bin/bash
# Black-box test of `ruvize password`: the new password is stored only as a salted hash.
# Usage: bash password.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

cd "$work" || exit 1
printf 'Mill42\n' | "$ruvize" password >set.out 2>set.err
status=$?
[ "$status" = 0 ] || fail "set: exit status $status, $(cat set.err)"
grep -q '^updatepasswordhash=\$y\$' zezerizo.ini || fail "set: no hash in $(cat zezerizo.ini)"
grep -qi 'mill42' zezerizo.ini && fail "set: the password is stored in clear"

# An empty password changes nothing.
cp zezerizo.ini before.ini
printf '\n' | "$ruvize" password >empty.out 2>empty.err
[ $? = 1 ] || fail "empty: accepted"
cmp -s zezerizo.ini before.ini || fail "empty: the settings changed"

[ "$failures" = 0 ]
