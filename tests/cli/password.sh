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

# One limit for the command line and the dialogs: 300 bytes are stored, more are refused with
# the reason, and so is a NUL (the hashing would see only the text before it).
long() { head -c "$1" /dev/zero | tr '\0' 'p'; }
long 300 | "$ruvize" password >longest.out 2>longest.err
[ $? = 0 ] || fail "300 bytes: refused, $(cat longest.err)"
cp zezerizo.ini before.ini
for size in 301 400 600; do
    long "$size" | "$ruvize" password >long.out 2>long.err
    [ $? = 1 ] || fail "$size bytes: accepted"
    grep -q 'too long: it may have at most 300 bytes' long.err || fail "$size bytes: $(cat long.err)"
    grep -q 'could not be stored' long.err && fail "$size bytes: told it could not be stored"
done
printf 'Mill\x0042\n' | "$ruvize" password >nul.out 2>nul.err
[ $? = 1 ] || fail "NUL: accepted"
grep -q 'must not contain a NUL character' nul.err || fail "NUL: $(cat nul.err)"
cmp -s zezerizo.ini before.ini || fail "refused passwords changed the settings"

[ "$failures" = 0 ]
