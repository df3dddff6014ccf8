# SPDX-License-Identifier: GPL-2.0-or-later
# The X11 backend of run-session: Xvfb on a free display and, with --wm, the openbox window
# manager (so windows become active and take focus). Sourced by run-session, which calls
# backend_start once and backend_stop on every way out.
#
# RUN_SESSION_SCALE=N makes the screen N times as wide and high, room for a window that its
# program scales itself (X11 has no scale of its own), as QT_SCALE_FACTOR=N does.

xvfb_pid=
openbox_pid=

# Whether Xvfb's display $1 is served by the Xvfb started here: the listening socket clients
# reach first (the abstract @/tmp/.X11-unix/X<n>) must be one of its own open files.
xvfb_serves() {
    local socket=@/tmp/.X11-unix/X$1 fd inodes=" "
    for fd in /proc/"$xvfb_pid"/fd/*; do
        fd=$(readlink "$fd") || continue
        [[ "$fd" == socket:\[*\] ]] && inodes+="${fd//[^0-9]/} "
    done
    awk -v socket="$socket" -v inodes="$inodes" '
        $8 == socket && index(inodes, " " $7 " ") { found = 1 }
        END { exit !found }' /proc/net/unix
}

start_xvfb() {
    local scale=${RUN_SESSION_SCALE:-1}
    [[ "$scale" =~ ^[1-9][0-9]*$ ]] || fail /dev/null "RUN_SESSION_SCALE must be a whole number"
    # Xvfb picks a free display itself and writes its number once it accepts clients; it writes
    # nothing if it fails, and the read then ends at the end of the pipe. -noreset: without it
    # the server resets whenever its last client leaves, and a client still connecting then
    # (openbox, while a probe had just looked and gone) is turned away.
    rm -f "$workdir/displayfd"
    mkfifo "$workdir/displayfd"
    Xvfb -displayfd 3 -screen 0 $((1280 * scale))x$((1024 * scale))x24 -nolisten tcp -noreset \
        3>"$workdir/displayfd" </dev/null >>"$workdir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local display=
    read -r -t "$start_timeout" display <"$workdir/displayfd" || true
    [[ "$display" =~ ^[0-9]+$ ]] || fail "$workdir/xvfb.log" "Xvfb did not start"
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY
}

stop_xvfb() {
    if [[ -n "$xvfb_pid" ]] && own_child "$xvfb_pid"; then
        kill "$xvfb_pid" 2>/dev/null
    fi
    [[ -n "$xvfb_pid" ]] && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
}

backend_start() {
    # Xvfb makes its socket in /tmp/.X11-unix, which X keeps world-writable with the sticky bit.
    # Where it cannot, it tries display after display, and writes lines by the hundred thousand.
    if [[ -e /tmp/.X11-unix || -L /tmp/.X11-unix ]]; then
        need_writable_folder /tmp/.X11-unix "Xvfb cannot make its socket there" \
            "world-writable with the sticky bit (mode 1777, drwxrwxrwt)"
    else
        need_writable_folder /tmp "Xvfb cannot make its socket folder /tmp/.X11-unix there" \
            "writable"
    fi

    # A display that is not our server's would hand our clients to another test: start afresh.
    local attempt
    for attempt in 1 2 3; do
        start_xvfb
        xvfb_serves "${DISPLAY#:}" && break
        echo "run-session: display $DISPLAY is not our Xvfb's; starting another" >>"$workdir/xvfb.log"
        stop_xvfb
        ((attempt < 3)) || fail "$workdir/xvfb.log" "Xvfb did not get a display of its own"
    done

    if ((wm)); then
        # openbox runs its start-up command once it manages the screen and has announced what it
        # supports (_NET_SUPPORTED, which xdotool's windowactivate reads): its own word that it is
        # ready. A root window property seen from outside comes before that announcement.
        # It runs the command in its home folder, hence the absolute path.
        local ready=$workdir/openbox-ready
        openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
            --startup "touch $(printf %q "$ready")" </dev/null >"$workdir/openbox.log" 2>&1 &
        openbox_pid=$!
        wm_ready() {
            own_child "$openbox_pid" || fail "$workdir/openbox.log" "openbox exited"
            [[ -e "$ready" ]]
        }
        wait_for openbox wm_ready
    fi
}

# The processes backend_stop ends itself, after everything else.
backend_pids() {
    echo "$xvfb_pid"
}

backend_stop() {
    [[ -n "$openbox_pid" ]] && wait "$openbox_pid" 2>/dev/null
    stop_xvfb
    return 0
}
