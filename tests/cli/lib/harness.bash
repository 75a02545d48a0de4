# The common part of the black-box tests of the verbs, sourced by each tests/cli/*.sh:
#   bash X.sh /path/to/ruvize /path/to/tests/cli
# gives the program ($ruvize), the fixtures ($fixtures), a scratch directory removed at exit
# ($work) and the failure count that `fail` raises.
set -u
ruvize=$(realpath "$1")
fixtures=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_status NAME STATUS: the exit status that `run` kept for NAME.
expect_status() {
    local got
    got=$(cat "$work/$1.status")
    [ "$got" = "$2" ] || fail "$1: exit status $got, expected $2 ($(cat "$work/$1.err" 2>/dev/null))"
}
