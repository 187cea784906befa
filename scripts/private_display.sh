# Sourced by the scripts that run windows on a display of their own:
# private_display starts Xvfb (1280x1024, no window manager, no input) on the
# first free display number from :140, waits until it answers and exports
# DISPLAY; the server's process id is in private_display_pid for the caller
# to end.
private_display() {
    local n
    for n in $(seq 140 199); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        private_display_pid=$!
        export DISPLAY=:$n
        for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
        echo "Xvfb on :$n did not answer" >&2
        kill "$private_display_pid" 2>/dev/null
        return 1
    done
    echo "no free X display number" >&2
    return 1
}
