#!/bin/bash
# Starts or stops a private PulseAudio server for the sound tests.
#
#   scripts/pulse-test-server.sh start   start it, write the client environment
#   scripts/pulse-test-server.sh stop    kill it and remove its files
#
# The server has no user configuration and no sound card: a null sink receives
# what the tests play, and a mono-capable source remapped from the sink's
# monitor is the default source, so recording hears the played tone. A second
# source, tonalux_sine, plays a 660 Hz tone of its own, for the tests that
# choose an input: a second null sink's monitor, remapped, with a player of
# its own, as on PipeWire's test server. Clients find it through the env
# file, KEY=VALUE lines that can be sourced by a shell or read by a test:
#
#   ${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}/env
#
# TONALUX_PULSE_CLOCK_MSEC (default 20) is the latency of the silent stream
# that keeps the null sink running (see below). At 20 ms the sink, and so the
# source, hands sound over every 5 ms whatever a recording asks for, which
# tests of short windows want; at 200 ms the source delivers at the pace the
# recording asks for, as a sound card's does, which is what a measurement of
# the program's own cost wants.
#
# Nothing outside that directory and the server's mktemp runtime directory is
# written; the user's and the system's PulseAudio and ALSA files are untouched.
set -euo pipefail

state_dir=${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}
env_file=$state_dir/env
pid_file=$state_dir/pid
clock_pid_file=$state_dir/clock.pid
sine_pid_file=$state_dir/sine.pid
sine_clock_pid_file=$state_dir/sine-clock.pid
log_file=$state_dir/server.log
# A start is given up after this long; the servers of several test programs
# start at once, on a machine that may be busy (the tests that restart it
# wait 30 s for the script).
start_timeout=${TONALUX_PULSE_START_TIMEOUT:-25}
clock_msec=${TONALUX_PULSE_CLOCK_MSEC:-20}

# shellcheck source=scripts/test-server-lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/test-server-lib.sh"

# True when both null sinks are running.
sinks_running() {
    [[ $(client pactl list short sinks 2>/dev/null |
        awk '($2 == "tonalux_out" || $2 == "tonalux_sine_out") && $NF == "RUNNING"' | wc -l) -eq 2 ]]
}

# Plays silence into sink $1 at a latency of $3 ms until killed; its pid
# goes in file $2.
start_clock() {
    (
        set -a
        # shellcheck disable=SC1090
        source "$env_file"
        set +a
        exec pacat --playback --raw --rate=44100 --format=s16le --channels=1 --latency-msec="$3" \
            --device="$1" --client-name=tonalux-clock </dev/zero >>"$log_file" 2>&1
    ) &
    echo $! >"$2"
}

stop_server() {
    kill_pid_files "$sine_pid_file" "$sine_clock_pid_file" "$clock_pid_file"
    stop_pid_file "$pid_file"
    remove_made_dir "$state_dir/runtime" /tmp/tonalux-pulse-run.
    rm -rf -- "$state_dir"
}

start_server() {
    [[ $clock_msec =~ ^[1-9][0-9]{0,4}$ ]] || die "TONALUX_PULSE_CLOCK_MSEC is not a number of milliseconds: $clock_msec"
    command -v pulseaudio >/dev/null || die "pulseaudio is not installed"
    command -v pactl >/dev/null || die "pactl is not installed (pulseaudio-utils)"
    command -v sox >/dev/null || die "sox is not installed"

    # A server left over from an interrupted run would keep the old socket.
    stop_server
    mkdir -p "$state_dir"

    local run_dir
    make_run_dir tonalux-pulse-run.

    local socket=$run_dir/native
    # Clients must never start a server of their own (the no-server tests
    # depend on that), and the cookie stays out of the user's home.
    printf 'autospawn = no\n' >"$run_dir/client.conf"

    cat >"$run_dir/startup.pa" <<EOF
load-module module-native-protocol-unix socket=$socket auth-anonymous=1
load-module module-null-sink sink_name=tonalux_out sink_properties=device.description=Tonalux-test-output
load-module module-remap-source source_name=tonalux_in master=tonalux_out.monitor source_properties=device.description=Tonalux-test-input
load-module module-null-sink sink_name=tonalux_sine_out sink_properties=device.description=Tonalux-test-sine-output
load-module module-remap-source source_name=tonalux_sine master=tonalux_sine_out.monitor source_properties=device.description="Sine\\ source\\ at\\ 660\\ Hz"
set-default-sink tonalux_out
set-default-source tonalux_in
EOF

    cat >"$env_file" <<EOF
PULSE_SERVER=unix:$socket
PULSE_RUNTIME_PATH=$run_dir
XDG_RUNTIME_DIR=$run_dir
PULSE_STATE_PATH=$run_dir/state
PULSE_COOKIE=$run_dir/cookie
PULSE_CLIENTCONFIG=$run_dir/client.conf
EOF

    # Root gets a warning from pulseaudio but runs fine as a per-user server;
    # --system would ignore our modules and socket. No D-Bus and no rtkit: the
    # priority options would ask for them.
    (
        set -a
        # shellcheck disable=SC1090
        source "$env_file"
        set +a
        export HOME=$run_dir/home XDG_CONFIG_HOME=$run_dir/home/.config
        unset DBUS_SESSION_BUS_ADDRESS DISPLAY
        exec pulseaudio -n --daemonize=no --fail=yes --exit-idle-time=-1 \
            --realtime=no --high-priority=no --use-pid-file=no --system=no \
            --disallow-exit=no --log-target="file:$log_file" --log-level=notice \
            -F "$run_dir/startup.pa" </dev/null >>"$log_file" 2>&1
    ) &
    echo $! >"$pid_file"
    local pid=$!

    local deadline=$((SECONDS + start_timeout))
    await_server pulseaudio "$pid" client pactl info

    # A null sink that nobody plays to sleeps in blocks of up to two seconds,
    # and a recording that starts meanwhile waits for the block to end. A real
    # sound card keeps its clock running; a stream of silence at low latency
    # does the same here, for each sink. The second sink's clock only has to
    # keep a recording moved to it from waiting for such a block, so it runs
    # at 100 ms (or the first's, if slower) rather than 20: the fewer pieces,
    # the less that sink costs the server and its players.
    start_clock tonalux_out "$clock_pid_file" "$clock_msec"
    start_clock tonalux_sine_out "$sine_clock_pid_file" $((clock_msec > 100 ? clock_msec : 100))

    # The second source's tone, played into a sink of its own whose monitor
    # the source remaps (PulseAudio's sine source renders up to two seconds
    # at a time: a recording moved to it heard nothing for that long). Like
    # the tests' tones, a second of it is queued in the server: a player the
    # scheduler holds back on a busy machine must leave no holes in it, which
    # would shift the tone a window reads.
    # The player's pid is pacat's: killed, it takes sox with it. Nothing of it
    # keeps this script's output open.
    (
        set -a
        # shellcheck disable=SC1090
        source "$env_file"
        set +a
        sox -n -t raw -r 44100 -e signed -b 16 -c 1 - synth 86400 sine 660 vol 0.5 2>/dev/null |
            pacat --raw --rate=44100 --format=s16le --channels=1 --latency-msec=1000 \
                --device=tonalux_sine_out --client-name=tonalux-sine &
        echo $! >"$sine_pid_file"
    ) >>"$log_file" 2>&1 </dev/null

    # A null sink runs at its player's pace once the player is connected;
    # before, a recording of its monitor may wait for a block of up to two
    # seconds. Checked as such: a recording's own time, on a busy machine,
    # says nothing about it.
    local player
    until sinks_running; do
        for player in "$clock_pid_file" "$sine_clock_pid_file" "$sine_pid_file"; do
            kill -0 "$(<"$player")" 2>/dev/null || give_up "the player in ${player##*/} exited"
        done
        kill -0 "$pid" 2>/dev/null || give_up "pulseaudio exited during startup"
        ((SECONDS < deadline)) || give_up "the test sinks did not start running within ${start_timeout}s"
        sleep 0.1
    done
    await_sound tonalux_sine

    local source
    source=$(client pactl get-default-source 2>/dev/null || true)
    if [[ $source != tonalux_in ]]; then
        stop_server
        die "the test source is not the default source (got '$source')"
    fi
    echo "pulse-test-server: running (pid $pid), environment in $env_file"
}

server_main "$@"
