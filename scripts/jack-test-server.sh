#!/bin/bash
# Starts or stops a private JACK server for the sound tests: a device that
# records only at its own rate (48000 Hz), as many sound cards do, where the
# PulseAudio test server would resample any rate.
#
#   scripts/jack-test-server.sh start   start it, write the client environment
#   scripts/jack-test-server.sh stop    kill it and remove its files
#
# The server runs the dummy driver (no sound card), without realtime priority,
# under a name of its own, so no other JACK server is reached or disturbed.
# Clients find it through the env file, KEY=VALUE lines that can be sourced by
# a shell or read by a test:
#
#   ${TONALUX_JACK_DIR:-${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}-jack}/env
#
# JACK keeps two things in /dev/shm for every server and client of a user:
# the registry of servers (eight at most) and a metadata database that every
# client opens, even one that finds no server. A server that ends removes that
# database, under any client opening it then (which dies of SIGBUS inside
# libdb, or leaves it broken for every later client). So the server runs in a
# mount namespace of its own with a private copy of the database's folder:
# its start and end never touch the one the other processes share. And the
# server's name comes from this script's folder, so a server that was killed
# and never left the registry gives its entry back to the next start here.
#
# JACK_DEFAULT_SERVER names the server; ALSA_CONFIG_PATH points at an ALSA
# configuration that reads the system's and then makes ALSA's default device
# the server's capture port through ALSA's jack plugin. Nothing outside that
# directory, the server's mktemp home and the server's own files in /dev/shm
# is written.
set -euo pipefail

# Next to the PulseAudio test server's directory, so runs kept apart by
# TONALUX_PULSE_DIR keep their JACK servers apart too.
state_dir=${TONALUX_JACK_DIR:-${TONALUX_PULSE_DIR:-/tmp/tonalux-pulse}-jack}
env_file=$state_dir/env
pid_file=$state_dir/pid
name_file=$state_dir/name
log_file=$state_dir/server.log
alsa_conf=$state_dir/asound.conf
default_conf=$state_dir/default.conf
start_timeout=${TONALUX_JACK_START_TIMEOUT:-25}
rate=48000

# shellcheck source=scripts/test-server-lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/test-server-lib.sh"

stop_server() {
    # A server killed before it ends keeps its place in JACK's registry until
    # a server of its name starts again: give it time to end on a busy machine.
    stop_pid_file "$pid_file" 20
    if [[ -f $name_file ]]; then
        local name
        name=$(<"$name_file")
        # A killed server leaves its socket and semaphores behind; only ever
        # remove those of a name this script made.
        if [[ $name =~ ^tonalux-test-[A-Za-z0-9]+$ ]]; then
            rm -f -- /dev/shm/jack_"$name"_* /dev/shm/jack_sem.*_"$name"_*
        fi
    fi
    remove_made_dir "$state_dir/runtime" /tmp/tonalux-jack-run.
    rm -rf -- "$state_dir"
}

# The server answers, with its capture port.
jack_has_capture() {
    client jack_lsp | grep -qx system:capture_1
}

start_server() {
    command -v jackd >/dev/null || die "jackd is not installed (jackd2)"
    command -v jack_lsp >/dev/null || die "jack_lsp is not installed (jackd2)"
    [[ -f /usr/share/alsa/alsa.conf ]] || die "no /usr/share/alsa/alsa.conf"

    # A server left over from an interrupted run would keep the old name.
    stop_server
    mkdir -p "$state_dir"

    local run_dir
    make_run_dir tonalux-jack-run.

    local name
    name=tonalux-test-$(printf '%s' "$state_dir" | md5sum | cut -c1-12)
    echo "$name" >"$name_file"

    # The database's folder in the shared /dev/shm is where the private copy
    # is mounted; JACK's clients make it with these rights when it is missing.
    local db_dir
    db_dir=/dev/shm/jack_db-$(id -u)
    [[ -d $db_dir ]] || mkdir -m 0750 "$db_dir"
    # shellcheck disable=SC2016 # expanded by the inner shell
    local private_db=(unshare --mount --propagation private -- sh -c \
        'mount -t tmpfs -o mode=0750,size=16m tonalux-jack-db "$0" && exec "$@"' "$db_dir")
    if ! "${private_db[@]}" true 2>/dev/null; then
        # A mount namespace takes root; without it the server shares the
        # database, and a client starting as it ends may die.
        echo "jack-test-server: no private mount namespace (not root?): the server shares JACK's metadata database" >&2
        private_db=()
    fi

    # ALSA reads the system's configuration, then this default in place of
    # the system's. The system's configuration loads its files from a hook,
    # and PulseAudio's default comes from a hook within those, so this default
    # has to be loaded by a hook after them. Without the plug plugin nothing
    # converts the rate: the jack plugin allows only the server's.
    cat >"$default_conf" <<EOF
pcm.!default {
    type jack
    capture_ports { 0 system:capture_1 }
    playback_ports { 0 system:playback_1 }
}
EOF
    cat >"$alsa_conf" <<EOF
</usr/share/alsa/alsa.conf>
@hooks.1 {
    func load
    files [ "$default_conf" ]
}
EOF

    cat >"$env_file" <<EOF
JACK_DEFAULT_SERVER=$name
ALSA_CONFIG_PATH=$alsa_conf
EOF

    # No realtime priority (it needs limits that root or the audio group may
    # not have here), no D-Bus device reservation, a home of its own.
    (
        export HOME=$run_dir/home XDG_CONFIG_HOME=$run_dir/home/.config
        export JACK_NO_AUDIO_RESERVATION=1
        unset DBUS_SESSION_BUS_ADDRESS JACK_DEFAULT_SERVER
        exec "${private_db[@]}" jackd --no-realtime --name "$name" -d dummy -r "$rate" -p 1024 -C 2 -P 2 \
            </dev/null >>"$log_file" 2>&1
    ) &
    echo $! >"$pid_file"
    local pid=$!

    local deadline=$((SECONDS + start_timeout))
    await_server jackd "$pid" jack_has_capture
    echo "jack-test-server: running (pid $pid, server $name), environment in $env_file"
}

server_main "$@"
