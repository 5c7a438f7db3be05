# shellcheck shell=bash disable=SC2154
# Shared by the test sound servers' scripts and by the scripts that run the
# sound tests against them: sourced, not run.
#
# A server's script sets state_dir (its files: env, the clients' environment,
# and runtime, the runtime directory it made), defines start_server and
# stop_server, and ends with server_main "$@". While it starts, deadline is
# the time (in bash's SECONDS) it gives up at, start_timeout the seconds that
# stand for in its messages.

# Says what went wrong, as the script that sourced this, and exits.
die() {
    local script=${0##*/}
    echo "${script%.sh}: $*" >&2
    exit 1
}

# Ends the process whose pid is in file $1: TERM, up to $2 seconds (five if
# not given) to go, then KILL. A missing file or a dead process is fine.
stop_pid_file() {
    [[ -f $1 ]] || return 0
    local pid
    pid=$(<"$1")
    if [[ $pid =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq $((${2:-5} * 10))); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
}

# Kills outright each process whose pid is in one of the files named, in
# their order: for helpers and servers that keep nothing worth a clean exit.
kill_pid_files() {
    local file pid
    for file in "$@"; do
        [[ -f $file ]] || continue
        pid=$(<"$file")
        if [[ $pid =~ ^[0-9]+$ ]]; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
}

# Removes the directory named in file $1, but only one this script made: its
# path must start with $2.
remove_made_dir() {
    [[ -f $1 ]] || return 0
    local dir
    dir=$(<"$1")
    [[ $dir == "$2"* ]] && rm -rf -- "$dir"
    return 0
}

# Makes the server's runtime directory, /tmp/<$1>XXXXXX, readable by its user
# only, with a home and a state directory in it; sets run_dir and records it
# in $state_dir/runtime for remove_made_dir.
make_run_dir() {
    run_dir=$(mktemp -d "/tmp/$1XXXXXX")
    chmod 700 "$run_dir"
    echo "$run_dir" >"$state_dir/runtime"
    mkdir -p "$run_dir/home" "$run_dir/state"
}

# Seconds left before the deadline, at least one.
time_left() {
    local left=$((${deadline:?a start sets its deadline first} - SECONDS))
    echo $((left > 0 ? left : 1))
}

# Runs a command in the clients' environment ($state_dir/env), killed if it
# outlives the start's deadline: a client waiting for an answer that never
# comes must not hold the start past it.
client() {
    # shellcheck disable=SC2046
    env $(cat "$state_dir/env") timeout -k 1 "$(time_left)" "$@"
}

# Gives up a start: stops what was started and says why, with the end of
# the server's log ($log_file), which the stop removes.
give_up() {
    local log
    log=$(tail -n 20 "$log_file" 2>/dev/null || true)
    stop_server
    die "$1; the server's log ended with:"$'\n'"$log"
}

# Waits until the command after the server's name and pid succeeds, and
# gives up when the server exits first or the deadline passes.
await_server() {
    local name=$1 pid=$2
    shift 2
    until "$@" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || give_up "$name exited during startup"
        ((SECONDS < deadline)) || give_up "$name did not answer within ${start_timeout}s"
        sleep 0.1
    done
}

# Waits until a short recording (50 ms) from the server's default source gets
# its sound, and one from each source named gets a tone, not silence (its
# player has started). A recording may take as long as the deadline allows:
# on a busy machine starting parec alone can take longer than the sound.
await_sound() {
    until [[ $(recorded_bytes) -eq 400 ]]; do
        ((SECONDS < deadline)) || give_up "the test source delivers no sound"
    done
    local source
    for source in "$@"; do
        # Unsigned 8-bit silence is 0x80: more than half the bytes differ.
        until (($(recorded_bytes "$source" '\200') > 200)); do
            ((SECONDS < deadline)) || give_up "the source $source plays no tone"
        done
    done
}

# The number of bytes of a 50 ms recording from source $1 (the default when
# empty or absent), leaving out the bytes listed in $2.
recorded_bytes() {
    client parec --raw --rate=8000 --format=u8 --channels=1 --latency-msec=20 ${1:+--device="$1"} \
        2>/dev/null | head -c 400 | LC_ALL=C tr -d "${2:-}" | wc -c
}

server_main() {
    case ${1:-} in
    start) start_server ;;
    stop) stop_server ;;
    *)
        echo "usage: $0 start|stop" >&2
        exit 2
        ;;
    esac
}

# Runs each test of the gtest program $2 that the filter $3 selects in a
# process of its own, as ctest runs them, its output in file $4, and prints
# "$1: <test> passed", or FAILED and the lines that say why. Then calls
# after_test with the test's exit status, when the caller defines it. Counts
# in tests_passed and tests_failed.
tests_passed=0
tests_failed=0
run_each_test() {
    local label=$1 program=$2 filter=$3 log=$4 test status
    for test in $("$program" --gtest_list_tests --gtest_filter="$filter" |
        awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'); do
        status=0
        "$program" --gtest_filter="$test" >"$log" 2>&1 || status=$?
        if ((status == 0)); then
            echo "$label: $test passed"
            tests_passed=$((tests_passed + 1))
        else
            echo "$label: $test FAILED"
            grep -E 'Failure|Expected|Which is|actual' "$log" | head -n 10 || true
            tests_failed=$((tests_failed + 1))
        fi
        if declare -F after_test >/dev/null; then
            after_test "$status"
        fi
    done
}
