# SPDX-License-Identifier: GPL-2.0-or-later
# The Wayland backend of run-session: a headless sway (software rendering, no input hardware)
# with wayvnc on a Unix socket and a VNC viewer of our own connected to it (quiet-vnc-viewer),
# which give the seat a pointer and a keyboard for as long as the session lasts, so clients see a
# seat like a desktop's and sway's cursor commands and wtype reach them. Sourced by run-session,
# which calls backend_start once and backend_stop on every way out. Windows float at their own
# size, as on the usual desktops; sway always manages them, so --wm changes nothing here. Keys
# never repeat: on a busy machine a release that comes late would otherwise type a key twice.
#
# RUN_SESSION_SCALE=N runs the output at scale N (logically 1280x1024 at every scale).
#
# The command gets WAYLAND_DISPLAY as an absolute path, SWAYSOCK for swaymsg, and no DISPLAY,
# so toolkits start as native Wayland clients.

compositor_dir=
sway_pid=
wayvnc_pid=
viewer_pid=

backend_start() {
    local scale=${RUN_SESSION_SCALE:-1}
    [[ "$scale" =~ ^[1-9][0-9]*$ ]] || fail /dev/null "RUN_SESSION_SCALE must be a whole number"
    # sway's shared memory (shm_open) lives in /dev/shm: where it cannot make it, sway crashes.
    local shm_needs="sway makes its shared memory there and crashes without it"
    local shm_should="a tmpfs mounted read-write, mode 1777 (drwxrwxrwt)"
    need_writable_folder /dev/shm "$shm_needs" "$shm_should"

    # The compositor's own folder (runtime, configuration, sockets), outside the private work
    # folder, which only we may enter.
    compositor_dir=$(mktemp -d "${TMPDIR:-/tmp}/run-session-wayland.XXXXXX")
    cat >"$compositor_dir/config" <<EOF
swaybg_command -
swaynag_command -
xwayland disable
output HEADLESS-1 mode --custom $((1280 * scale))x$((1024 * scale)) scale $scale
for_window [app_id=".*"] floating enable
input type:keyboard repeat_rate 0
EOF
    # sway refuses to run as root: then it and wayvnc run as nobody.
    local as_user=()
    if ((EUID == 0)); then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chown -R 65534:65534 "$compositor_dir"
        "${as_user[@]}" test -w "$compositor_dir" ||
            fail /dev/null "the unprivileged user cannot reach $compositor_dir (set TMPDIR)"
        "${as_user[@]}" test -w /dev/shm ||
            fail /dev/null "/dev/shm is not writable for nobody, who runs sway here" \
                "($(stat -c 'mode %a, owner %U' /dev/shm)): $shm_needs; it should be $shm_should"
    fi

    local socket_path="$compositor_dir/sway.sock"
    local environment=(env -i PATH="$PATH" HOME="$compositor_dir"
        XDG_RUNTIME_DIR="$compositor_dir" XDG_CONFIG_HOME="$compositor_dir"
        SWAYSOCK="$socket_path")
    "${environment[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        "${as_user[@]}" sway --config "$compositor_dir/config" \
        </dev/null >"$workdir/sway.log" 2>&1 &
    sway_pid=$!

    sway_running() {
        own_child "$sway_pid" || fail "$workdir/sway.log" "sway exited"
        SWAYSOCK=$socket_path swaymsg -t get_outputs >/dev/null 2>&1 &&
            compgen -G "$compositor_dir/wayland-*[0-9]" >/dev/null
    }
    wait_for sway sway_running
    local display
    display=$(compgen -G "$compositor_dir/wayland-*[0-9]")
    [[ "$display" != *$'\n'* ]] || fail "$workdir/sway.log" "sway opened more than one socket"

    "${environment[@]}" WAYLAND_DISPLAY="$display" "${as_user[@]}" \
        wayvnc --unix-socket "$compositor_dir/vnc.sock" \
        </dev/null >"$workdir/wayvnc.log" 2>&1 &
    wayvnc_pid=$!
    # wayvnc ends when sway does: then sway's words are the ones that say why.
    vnc_listening() {
        own_child "$sway_pid" || fail "$workdir/sway.log" "sway exited"
        own_child "$wayvnc_pid" || fail "$workdir/wayvnc.log" "wayvnc exited"
        [[ -S "$compositor_dir/vnc.sock" ]]
    }
    wait_for "wayvnc's socket" vnc_listening

    # Older wayvnc makes the seat's pointer and keyboard as it starts, newer one for each viewer
    # while it is connected: with a viewer connected the seat has them from either. The viewer
    # runs as us, who can read it and reach the socket.
    "${environment[@]}" python3 "$here/quiet-vnc-viewer" "$compositor_dir/vnc.sock" \
        </dev/null >"$workdir/viewer.log" 2>&1 &
    viewer_pid=$!
    seat_ready() {
        own_child "$sway_pid" || fail "$workdir/sway.log" "sway exited"
        own_child "$wayvnc_pid" || fail "$workdir/wayvnc.log" "wayvnc exited"
        own_child "$viewer_pid" || fail "$workdir/viewer.log" "the VNC viewer exited"
        SWAYSOCK=$socket_path swaymsg -t get_seats 2>/dev/null | grep -q '"capabilities": 3,'
    }
    wait_for "the seat's pointer and keyboard" seat_ready

    export WAYLAND_DISPLAY="$display" SWAYSOCK="$socket_path" XDG_SESSION_TYPE=wayland
    unset DISPLAY
}

# The processes backend_stop ends itself, after everything else.
backend_pids() {
    echo "$viewer_pid"
    echo "$wayvnc_pid"
    echo "$sway_pid"
}

backend_stop() {
    local pid
    for pid in "$viewer_pid" "$wayvnc_pid" "$sway_pid"; do
        [[ -n "$pid" ]] || continue
        own_child "$pid" && kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    [[ -n "$compositor_dir" ]] && rm -rf "$compositor_dir"
    return 0
}
