// SPDX-License-Identifier: GPL-2.0-or-later
// Measures a program from exec to its first complete frame, from outside: an X client that
// watches the program's top-level window with the Damage extension and grabs the window once
// per change. The first complete frame is the first grab equal to the window as it stands a
// settling time after its first drawing, leaving out the masked rectangles (the caret blinks).
// The program is then ended and its peak resident size taken from wait4.
//
//   frame_watch [--mask X,Y,W,H]... [--settle MS] [--save DIR] [--inspect SHELL-COMMAND]
//               -- COMMAND [ARG...]
//
// Prints one line: first_complete_ms=... mapped_ms=... first_drawn_ms=... grabs=...
// peak_rss_kib=...
// --save writes first-complete.ppm and settled.ppm to DIR; --inspect runs a shell command with
// WINDOW set to the window's id and PID to the program's while it is still up (xprop, smaps...).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

// Connects to the X server and selects the root window's events before starting the program, so
// the creation of its window is not missed. Watcher::run() then alternates between waiting in poll
// and handleEvents(), which passes events to handle() and stores one timed grab per burst of
// drawing. When the settling time is over, a last grab becomes the reference, and report() looks
// through the stored grabs in order for the first that matches it. Errors end in fail(), which
// exits with status 1.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// A mask in window pixels, its right and bottom edges excluded: 10,20,2,16 covers x 10 to 11 and y
// 20 to 35.
struct Rect
{
    int x, y, width, height;
};

// One grab: the image bytes as the server sent them, top row first, and the time it is dated to.
struct Frame
{
    Clock::time_point time;
    std::vector<uint8_t> pixels;
};

struct Options
{
    std::vector<Rect> masks;
    // Counted from the first drawing, not from the latest one.
    int settleMs = 1000;
    std::string saveDir;
    std::string inspect;
    // Pointers into main's argv, not copies, ending in a null pointer once parsed.
    std::vector<char *> command;
};

// Does not touch the watched program; stop() ends that first and then comes here.
[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "frame_watch: %s\n", message.c_str());
    std::exit(1);
}

Options parseOptions(int argc, char *argv[])
{
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") {
            ++i;
            break;
        }
        // Apart from "--", each option takes a value, so an option in last place has none and gets
        // the usage line.
        if (i + 1 >= argc)
            fail("usage: frame_watch [--mask X,Y,W,H]... [--settle MS] [--save DIR] "
                 "[--inspect CMD] -- COMMAND [ARG...]");
        // Steps onto the value here; the loop's own ++i then moves on to the next option.
        const char *value = argv[++i];
        if (argument == "--mask") {
            Rect mask{};
            if (std::sscanf(value, "%d,%d,%d,%d", &mask.x, &mask.y, &mask.width, &mask.height) != 4)
                fail(std::string("bad mask ") + value);
            options.masks.push_back(mask);
        } else if (argument == "--settle") {
            options.settleMs = std::atoi(value);
        } else if (argument == "--save") {
            options.saveDir = value;
        } else if (argument == "--inspect") {
            options.inspect = value;
        } else {
            fail("unknown option " + argument);
        }
    }
    for (; i < argc; ++i)
        options.command.push_back(argv[i]);
    if (options.command.empty())
        fail("no command");
    // posix_spawnp needs the list to end in a null pointer. It is added after the check for an
    // empty command, which it would otherwise defeat.
    options.command.push_back(nullptr);
    return options;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Holds one run: created windows wait in m_candidates until one proves to be the program's and
// becomes m_window; its first damage sets m_firstDrawn, grabs gather in m_frames, and m_settled
// ends the loop.
class Watcher
{
public:
    explicit Watcher(Options options) : m_options(std::move(options))
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            fail("cannot open the display");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // This reply belongs to xcb's own cache, so unlike the others it is not freed.
        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no Damage extension");
        // The server assigns extension event numbers at run time, so the number is the extension's
        // base plus the event's offset.
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The Damage protocol wants the version negotiated before its other requests; the answer
        // itself is not used.
        free(xcb_damage_query_version_reply(m_connection,
                                            xcb_damage_query_version(m_connection, 1, 1), nullptr));
        m_pidAtom = atom("_NET_WM_PID");
        // The pointer out of the way, so no control under it takes a hover look late.
        xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, 0, 0);
        // Reports the creation and mapping of the root's children, top-level windows among them.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        // A round trip: once this reply is back, the server has handled the requests before it, so
        // the event selection is in force before the program starts.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    ~Watcher() { xcb_disconnect(m_connection); }

    int run()
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The watched program does not inherit the watcher's connection.
        fcntl(xcb_get_file_descriptor(m_connection), F_SETFD, FD_CLOEXEC);
        // Taken just before the spawn, so the times reported include creating and loading the
        // process.
        m_start = Clock::now();
        if (posix_spawnp(&m_child, m_options.command[0], &actions, nullptr,
                         m_options.command.data(), environ) != 0)
            fail(std::string("cannot run ") + m_options.command[0] + ": " + std::strerror(errno));
        posix_spawn_file_actions_destroy(&actions);

        const auto deadline = m_start + std::chrono::seconds(30);
        while (!m_settled) {
            const auto now = Clock::now();
            if (now >= deadline)
                return stop("no settled window within 30 s");
            // Before any drawing the wait runs to the 30 s limit, afterwards to the end of the
            // settling time: first drawn at 120 ms with 1000 ms to settle, the last grab is due at
            // 1120 ms.
            auto until = deadline;
            if (m_firstDrawn)
                until =
                    std::min(until, *m_firstDrawn + std::chrono::milliseconds(m_options.settleMs));
            if (m_firstDrawn && now >= until) {
                // Not added to m_frames, so a match has to come from a grab made earlier.
                m_settledFrame = grab();
                m_settled = true;
                break;
            }
            // A timeout only goes round again, where the clock decides between giving up, the last
            // grab and more waiting.
            if (!waitForEvents(until))
                continue;
            handleEvents();
            if (xcb_connection_has_error(m_connection))
                return stop("lost the display");
            int status = 0;
            // WNOHANG makes this return 0 while the program runs. When it returns the pid, the
            // program has been reaped and the pid may be reused, so m_child is cleared and nothing
            // signals it later.
            if (waitpid(m_child, &status, WNOHANG) == m_child) {
                m_child = 0;
                fail("the program ended before its window settled");
            }
        }
        if (!m_options.inspect.empty()) {
            // Runs before report(), which ends the program. The variables are exported so that
            // commands the shell starts see them too, as in: xprop -id $WINDOW.
            const std::string command = "WINDOW=" + std::to_string(m_window) +
                                        " PID=" + std::to_string(m_child) +
                                        "; export WINDOW PID; " + m_options.inspect;
            if (std::system(command.c_str()) != 0)
                return stop("--inspect command failed");
        }
        return report();
    }

private:
    xcb_atom_t atom(const char *name)
    {
        // The 0 asks the server to create the atom if no client has named it yet.
        const auto cookie = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &free);
        return reply ? reply->atom : XCB_NONE;
    }

    bool waitForEvents(Clock::time_point until)
    {
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        // The cast drops the fraction, so 1 is added to keep poll from waking early and spinning:
        // 4.6 ms left waits 5. The minimum of 1 keeps a time already past from becoming negative,
        // which poll takes as no limit.
        return poll(&descriptor, 1, int(std::max<long long>(1, left + 1))) > 0;
    }

    void handleEvents()
    {
        bool drawn = false;
        // Everything that has arrived, then one grab for all of it.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // With |= handle() runs for every event; a short-circuiting || would skip the rest
            // after the first drawing.
            drawn |= handle(event);
            free(event);
        }
        if (!drawn)
            return;
        // Read before the grab, whose round trip would otherwise be counted as the program's time.
        const auto time = Clock::now();
        if (!m_firstDrawn)
            m_firstDrawn = time;
        Frame frame = grab();
        // Drawing that reached the server before the grab but was not yet seen: the grab may
        // show it, so it is dated when the grab came back, never earlier.
        bool later = false;
        // Looks only at events xcb has already read in, which includes those that arrived while it
        // waited for the image.
        while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_connection)) {
            later |= handle(event);
            free(event);
        }
        // A grab begun at 100 ms and back at 108 ms is dated 100 if no damage came in meanwhile,
        // and 108 if some did.
        frame.time = later ? Clock::now() : time;
        m_frames.push_back(std::move(frame));
        // Looks again at once for further events; the call returns without a grab if none of them
        // is a drawing.
        if (later)
            handleEvents();
    }

    // Returns whether the watched window was drawn to.
    bool handle(xcb_generic_event_t *event)
    {
        // The top bit only marks events sent by another client, so it is taken off before
        // comparing types.
        const uint8_t type = event->response_type & 0x7f;
        if (type == 0)
            return false; // an error about a window that is already gone
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            // Once the window is found new ones are ignored, as are override-redirect windows such
            // as menus and tooltips.
            if (m_window || created->override_redirect || created->parent != m_root)
                return false;
            // Watched from its creation, so no drawing after its mapping can be missed.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_connection, created->window, XCB_CW_EVENT_MASK, &mask);
            const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
            // At this level the server reports each drawing operation, without waiting for earlier
            // damage to be cleared.
            xcb_damage_create(m_connection, damage, created->window,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            m_candidates[created->window] = damage;
            // Nothing here waits for a reply, so without the flush the requests could sit in xcb's
            // buffer while poll sleeps.
            xcb_flush(m_connection);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            // One mapping can be reported twice, through the root's selection and through the
            // window's own; only the latter has event equal to window.
            if (m_window || mapped->event != mapped->window || !m_candidates.count(mapped->window))
                return false;
            // Windows of other programs fail this test and stay candidates; so does one without
            // the property, for which windowPid() gives 0.
            if (windowPid(mapped->window) == uint32_t(m_child)) {
                m_window = mapped->window;
                m_damage = m_candidates[m_window];
                m_mapped = Clock::now();
                std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
                    xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window),
                                           nullptr),
                    &free);
                if (!geometry)
                    fail("the window went away");
                // Read once, at mapping; the grabs, comparisons and saved images all use this
                // size.
                m_width = geometry->width;
                m_height = geometry->height;
                // Stops the reports for the other windows, whose drawing would keep waking the
                // loop. The chosen window's damage object lives on in m_damage.
                for (const auto &[window, damage] : m_candidates)
                    if (window != m_window)
                        xcb_damage_destroy(m_connection, damage);
                m_candidates.clear();
            }
        } else if (type == m_damageEvent) {
            const auto *damaged = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            return m_window && damaged->drawable == m_window;
        }
        return false;
    }

    uint32_t windowPid(xcb_window_t window)
    {
        const auto cookie =
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr), &free);
        // A missing property has length 0, and a pid is a single 32-bit value, so anything but 4
        // bytes counts as no pid.
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return 0;
        return *static_cast<uint32_t *>(xcb_get_property_value(reply.get()));
    }

    Frame grab()
    {
        // The server takes requests in order, so the damage gathered so far is cleared before the
        // pixels are copied, not after, when it could include drawing the image lacks.
        xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
        const auto cookie = xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0,
                                          m_width, m_height, ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(
            xcb_get_image_reply(m_connection, cookie, nullptr), &free);
        if (!reply)
            fail("cannot grab the window");
        const uint8_t *data = xcb_get_image_data(reply.get());
        // The data lies inside the reply, which is freed on return, so the frame takes a copy.
        return Frame{Clock::now(),
                     std::vector<uint8_t>(data, data + xcb_get_image_data_length(reply.get()))};
    }

    bool masked(int x, int y) const
    {
        return std::any_of(m_options.masks.begin(), m_options.masks.end(), [&](const Rect &r) {
            return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        });
    }

    // Equal apart from the masks; pixels are four bytes, rows unpadded at this depth.
    bool sameAsSettled(const Frame &frame) const
    {
        const auto &settled = m_settledFrame.pixels;
        if (frame.pixels.size() != settled.size())
            return false;
        const std::size_t stride = settled.size() / m_height;
        for (int y = 0; y < m_height; ++y) {
            const uint8_t *a = frame.pixels.data() + y * stride;
            const uint8_t *b = settled.data() + y * stride;
            // Compares whole rows first, as most of the work can end there; only a row that
            // differs is gone through pixel by pixel.
            if (std::memcmp(a, b, std::size_t(m_width) * 4) == 0)
                continue;
            for (int x = 0; x < m_width; ++x)
                if (std::memcmp(a + x * 4, b + x * 4, 3) != 0 && !masked(x, y))
                    return false;
        }
        return true;
    }

    void save(const Frame &frame, const std::string &name) const
    {
        std::ofstream file(m_options.saveDir + "/" + name, std::ios::binary);
        file << "P6\n" << m_width << ' ' << m_height << "\n255\n";
        const std::size_t stride = frame.pixels.size() / m_height;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                const uint8_t *pixel = frame.pixels.data() + y * stride + x * 4;
                // The bytes are taken as blue, green, red and a spare one, while PPM wants red
                // first: 00 80 FF 00 is written as FF 80 00.
                file.put(char(pixel[2])).put(char(pixel[1])).put(char(pixel[0]));
            }
    }

    // Declared int only so that run() can write "return stop(...)"; it does not return, since
    // fail() exits.
    int stop(const std::string &problem)
    {
        // A pid of 0 would make kill signal the watcher's whole process group.
        if (m_child > 0) {
            kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
        }
        fail(problem);
    }

    int report()
    {
        // Grabs are stored in the order made, so this is the earliest match: with grabs at 80, 95
        // and 130 ms and the last two equal to the settled window, 95 is reported.
        const auto complete =
            std::find_if(m_frames.begin(), m_frames.end(),
                         [&](const Frame &frame) { return sameAsSettled(frame); });
        if (!m_options.saveDir.empty()) {
            // Written even when no grab matches, so there is still an image to look at.
            save(m_settledFrame, "settled.ppm");
            if (complete != m_frames.end())
                save(*complete, "first-complete.ppm");
        }
        kill(m_child, SIGTERM);
        int status = 0;
        rusage usage{};
        // wait4 gives the usage of this child alone, so a shell run for --inspect does not count.
        // Linux gives ru_maxrss in KiB.
        wait4(m_child, &status, 0, &usage);
        m_child = 0;
        // Checked only after the program has been ended and reaped, so this failure leaves nothing
        // running.
        if (complete == m_frames.end())
            fail("no grab before the settling time equals the settled window");
        std::printf("first_complete_ms=%.3f mapped_ms=%.3f first_drawn_ms=%.3f grabs=%zu "
                    "peak_rss_kib=%ld exec_ns=%lld\n",
                    millisecondsBetween(m_start, complete->time),
                    millisecondsBetween(m_start, m_mapped),
                    millisecondsBetween(m_start, *m_firstDrawn), m_frames.size(), usage.ru_maxrss,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               m_start.time_since_epoch())
                                               .count()));
        return 0;
    }

    Options m_options;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_pidAtom = XCB_NONE;
    uint8_t m_damageEvent = 0;
    // 0 while no program runs: before the spawn and after it has been reaped.
    pid_t m_child = 0;
    Clock::time_point m_start;
    Clock::time_point m_mapped;
    std::optional<Clock::time_point> m_firstDrawn;
    // Windows created but not yet known to be the program's, each with its damage object.
    std::map<xcb_window_t, xcb_damage_damage_t> m_candidates;
    xcb_window_t m_window = XCB_NONE;
    xcb_damage_damage_t m_damage = XCB_NONE;
    int m_width = 0;
    int m_height = 0;
    std::vector<Frame> m_frames;
    Frame m_settledFrame;
    bool m_settled = false;
};

} // namespace

int main(int argc, char *argv[])
{
    Watcher watcher(parseOptions(argc, argv));
    return watcher.run();
}
