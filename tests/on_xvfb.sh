#!/bin/bash
# Runs a test program on an X server of its own: on_xvfb.sh WIDTHxHEIGHT program [argument...]
#
# Xvfb picks the first free display number itself and writes it to -displayfd once it listens,
# so servers started beside it (by other tests, or by xvfb-run -a) never get the same one.
# The test's exit status is this script's; a server that does not come up gives 125.
set -u
screen=$1
shift

server_errors=$(mktemp)
server=
test_program=
stop() {
    [[ -n $test_program ]] && kill "$test_program" 2>/dev/null
    [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -f "$server_errors"
}
trap stop EXIT
trap 'exit 143' TERM INT

# -noreset: a server resets when its last client leaves, and a program that connects meanwhile
# finds no display; between a test's programs and xdotool calls that happens all the time.
exec {numbers}< <(exec Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>&1 >/dev/null 2>"$server_errors")
server=$!
display=
read -r -t 60 display <&"$numbers"
exec {numbers}<&-
if [[ -z $display ]]; then
    echo "on_xvfb.sh: Xvfb did not start; it said:" >&2
    cat "$server_errors" >&2
    exit 125
fi

# In the background, so a TERM from ctest's timeout ends the test and the server at once.
DISPLAY=:$display "$@" &
test_program=$!
wait "$test_program"
status=$?
test_program=
exit "$status"
