#!/bin/bash
# Starts or stops a private PipeWire (pipewire, WirePlumber, pipewire-pulse on
# a session bus of its own) set up as scripts/pulse-test-server.sh sets up
# PulseAudio, so the sound tests can run against PipeWire's PulseAudio server:
#
#   scripts/pipewire-test-server.sh start   start it, write the client environment
#   scripts/pipewire-test-server.sh stop    stop it and remove its files
#
# The same files as the PulseAudio script, in ${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}:
# env (the clients' environment) and pid (pipewire-pulse, the server the
# clients talk to). A null sink receives what the tests play and its monitor,
# remapped, is the default source; tonalux_sine is a second source playing
# 660 Hz (a second null sink's monitor, remapped, with a player of its own).
#
# Nothing outside that directory and the mktemp runtime directory is written.
set -euo pipefail

state_dir=${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}
env_file=$state_dir/env
log_file=$state_dir/server.log
# PipeWire, WirePlumber and the devices take longer to come up than PulseAudio.
start_timeout=${TONALUX_PULSE_START_TIMEOUT:-20}

# shellcheck source=scripts/test-server-lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/test-server-lib.sh"

stop_server() {
    # Killed outright, the player first, then the servers in the reverse
    # order of their start: they keep nothing worth a clean exit, and
    # WirePlumber can take seconds over one.
    kill_pid_files "$state_dir"/{sine.pid,pid,wireplumber.pid,pipewire.pid,bus.pid}
    remove_made_dir "$state_dir/runtime" /tmp/tonalux-pw-run.
    rm -rf -- "$state_dir"
}

start_server() {
    for program in pipewire wireplumber pipewire-pulse dbus-daemon pactl pacat sox; do
        command -v "$program" >/dev/null || die "$program is not installed"
    done
    stop_server
    mkdir -p "$state_dir"

    local run_dir
    make_run_dir tonalux-pw-run.
    printf 'autospawn = no\n' >"$run_dir/client.conf"

    export XDG_RUNTIME_DIR=$run_dir HOME=$run_dir/home XDG_CONFIG_HOME=$run_dir/home/.config \
        XDG_STATE_HOME=$run_dir/state PULSE_CLIENTCONFIG=$run_dir/client.conf
    # A test restarting the server passes the old one's environment on.
    unset DISPLAY PULSE_SERVER PULSE_RUNTIME_PATH PULSE_STATE_PATH PULSE_COOKIE DBUS_SESSION_BUS_ADDRESS
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$state_dir/bus.addr" 4>"$state_dir/bus.pid"
    DBUS_SESSION_BUS_ADDRESS=$(<"$state_dir/bus.addr")
    export DBUS_SESSION_BUS_ADDRESS

    pipewire >>"$log_file" 2>&1 </dev/null &
    echo $! >"$state_dir/pipewire.pid"
    # Its clients give up at once when its socket is not there yet:
    # pipewire-pulse then answers but runs no command ("Host is down").
    local deadline=$((SECONDS + start_timeout))
    await_server pipewire "$(<"$state_dir/pipewire.pid")" test -S "$run_dir/pipewire-0"
    wireplumber >>"$log_file" 2>&1 </dev/null &
    echo $! >"$state_dir/wireplumber.pid"
    pipewire-pulse >>"$log_file" 2>&1 </dev/null &
    echo $! >"$state_dir/pid"
    local pid=$!

    cat >"$env_file" <<EOF
PULSE_SERVER=unix:$run_dir/pulse/native
PULSE_RUNTIME_PATH=$run_dir/pulse
XDG_RUNTIME_DIR=$run_dir
PULSE_CLIENTCONFIG=$run_dir/client.conf
DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS
EOF
    set -a
    # shellcheck disable=SC1090
    source "$env_file"
    set +a

    await_server pipewire-pulse "$pid" pactl info

    pactl load-module module-null-sink sink_name=tonalux_out sink_properties=device.description=Tonalux-test-output >/dev/null
    pactl load-module module-remap-source source_name=tonalux_in master=tonalux_out.monitor \
        source_properties=device.description=Tonalux-test-input >/dev/null
    pactl load-module module-null-sink sink_name=tonalux_sine_out >/dev/null
    pactl load-module module-remap-source source_name=tonalux_sine master=tonalux_sine_out.monitor \
        "source_properties='device.description=\"Sine source at 660 Hz\"'" >/dev/null
    until pactl set-default-sink tonalux_out 2>/dev/null && pactl set-default-source tonalux_in 2>/dev/null; do
        ((SECONDS < deadline)) || give_up "the test devices did not appear"
        sleep 0.1
    done
    sox -n -t raw -r 44100 -e signed -b 16 -c 1 - synth 86400 sine 660 vol 0.5 2>/dev/null |
        pacat --raw --rate=44100 --format=s16le --channels=1 --latency-msec=100 --device=tonalux_sine_out \
            --client-name=tonalux-sine >>"$log_file" 2>&1 &
    echo $! >"$state_dir/sine.pid"

    await_sound tonalux_sine
    echo "pipewire-test-server: running (pipewire-pulse pid $pid), environment in $env_file"
}

server_main "$@"
