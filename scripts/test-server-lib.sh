# Shared by the test sound servers' scripts: sourced, not run.

# Ends the process whose pid is in file $1: TERM, up to five seconds to go,
# then KILL. A missing file or a dead process is fine.
stop_pid_file() {
    [[ -f $1 ]] || return 0
    local pid
    pid=$(<"$1")
    if [[ $pid =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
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
