# The X11 backend of run-session: Xvfb on a free display and, with --wm, the openbox window
# manager (so windows become active and take focus). Sourced by run-session, which calls
# backend_start once and backend_stop on every way out.
#
# RUN_SESSION_SCALE=N makes the screen N times as wide and high, room for a window that its
# program scales itself (X11 has no scale of its own), as QT_SCALE_FACTOR=N does.

xvfb_pid=
openbox_pid=

backend_start() {
    local scale=${RUN_SESSION_SCALE:-1}
    [[ "$scale" =~ ^[1-9][0-9]*$ ]] || fail /dev/null "RUN_SESSION_SCALE must be a whole number"
    # Xvfb picks a free display itself and writes its number once it accepts clients; it writes
    # nothing if it fails, and the read then ends at the end of the pipe.
    mkfifo "$workdir/displayfd"
    Xvfb -displayfd 3 -screen 0 $((1280 * scale))x$((1024 * scale))x24 -nolisten tcp -noreset \
        3>"$workdir/displayfd" </dev/null >"$workdir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local display=
    read -r -t "$start_timeout" display <"$workdir/displayfd" || true
    [[ "$display" =~ ^[0-9]+$ ]] || fail "$workdir/xvfb.log" "Xvfb did not start"
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY

    if ((wm)); then
        openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
            </dev/null >"$workdir/openbox.log" 2>&1 &
        openbox_pid=$!
        wm_running() {
            kill -0 "$openbox_pid" 2>/dev/null || fail "$workdir/openbox.log" "openbox exited"
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
        }
        wait_for openbox wm_running
    fi
}

# The processes backend_stop ends itself, after everything else.
backend_pids() {
    echo "$xvfb_pid"
}

backend_stop() {
    [[ -n "$openbox_pid" ]] && wait "$openbox_pid" 2>/dev/null
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    return 0
}
