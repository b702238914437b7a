# shellcheck shell=bash
# Sourced by the test scripts: check runs a command as one named check and counts the failures,
# the helpers say what differs, finish_checks ends the script with the count.

failures=0
check() { # description, command...
    local description=$1
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "FAILED: $description" >&2
        failures=$((failures + 1))
    fi
}
contains() { # text, wanted
    case "$1" in *"$2"*) return 0 ;; esac
    echo "  --- missing \"$2\" in:" >&2
    printf '%s\n' "$1" | sed 's/^/  | /' >&2
    return 1
}
not_contains() { # text, unwanted
    case "$1" in *"$2"*) echo "  --- \"$2\" in: $1" >&2; return 1 ;; esac
}
same() { # what, expected, actual
    [ "$2" = "$3" ] && return 0
    printf '  --- %s: expected "%s", found "%s"\n' "$1" "$2" "$3" >&2
    return 1
}
finish_checks() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
