#!/usr/bin/python3
"""Times Tellurim Calculator on a real X server, the way a user meets it.

Starts Xvfb and openbox (or uses the display given), then for each launch:
starts the program, times its setup window from the process start to mapped
and painted, types the largest year into it with xdotool (32766 days, 25
months of 1311 days, 10 moons, 4 seasons, a year name, every option), presses
Generate, answers the ten moon dialogs with Return, and times the calendar
window from the last Return to mapped and painted. Then it reads the
program's peak memory and ends it.

"Mapped" is the MapNotify of the program's own top-level window; "painted" is
the first DAMAGE report after it that covers at least half of the window (Qt
puts the whole window in one go). The last Return is sent through XTEST by
this script, so that its time is the moment the key reaches the server.

With --setup-only a launch ends once the setup window is painted. Given more
than one program, the launches alternate between them, one by one, and each
program gets its own medians: on a machine whose speed wanders, only
alternating launches compare two builds fairly.

Usage:
    tests/bench/measure_on_x.py PROGRAM [PROGRAM...] [--launches 7]
                                [--setup-only] [--display :N]
                                [--screenshot FILE.png]

Needs (Debian 12): xvfb openbox xdotool python3-xlib, and imagemagick for
--screenshot. Run on a quiet machine: the figures are medians over the
launches, and processes on a busy one differ by more than the effects.
"""

import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import time

try:
    from Xlib import X, display as xdisplay
    from Xlib.ext import damage, xtest  # noqa: F401 (registers the extensions)
    from Xlib import XK
except ImportError:
    sys.exit("error: python3-xlib is missing (apt-get install python3-xlib)")

SETUP_TITLE = "Tellurim Calculator"
CALENDAR_TITLE = "Tellurim"
MOON_TITLE = "Data for Moon: Moon %d"
MOONS = 10


def now():
    return time.monotonic()


class Server:
    """An Xvfb with openbox on it, ended when the script ends."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                sys.exit("error: Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=self.name),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        d = xdisplay.Display(self.name)
        check = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
        deadline = now() + 10
        while d.screen().root.get_full_property(check, X.AnyPropertyType) is None:
            if now() > deadline:
                sys.exit("error: openbox did not start")
            time.sleep(0.05)
        d.close()

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            process.wait()


class Watcher:
    """Follows the program's top-level windows: created, mapped, painted."""

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        if not self.d.has_extension("DAMAGE"):
            sys.exit("error: the X server has no DAMAGE extension")
        self.d.damage_query_version()
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        self.windows = {}  # id -> {"title", "mapped", "painted", "size"}

    def _title(self, window):
        try:
            name = window.get_wm_name()
        except Exception:  # the window is gone
            return None
        return name.decode() if isinstance(name, bytes) else name

    def _track(self, window_id):
        if window_id in self.windows:
            return
        window = self.d.create_resource_object("window", window_id)
        self.windows[window_id] = {"title": None, "mapped": None, "painted": None, "size": None, "window": window}
        try:
            window.change_attributes(event_mask=X.StructureNotifyMask | X.PropertyChangeMask)
            window.damage_create(damage.DamageReportRawRectangles)
            geometry = window.get_geometry()
            self.windows[window_id]["size"] = (geometry.width, geometry.height)
            attributes = window.get_attributes()
            if attributes.map_state == X.IsViewable:
                self.windows[window_id]["mapped"] = now()
        except Exception:
            pass

    def pump(self, timeout):
        """Handles the events that arrive within `timeout` seconds."""
        deadline = now() + timeout
        while True:
            while self.d.pending_events():
                self._handle(self.d.next_event())
            left = deadline - now()
            if left <= 0:
                return
            select.select([self.d.fileno()], [], [], left)

    def _handle(self, event):
        t = now()
        if event.type == X.CreateNotify and event.parent == self.root:
            self._track(event.window.id)
        elif event.type == X.MapNotify and event.window.id in self.windows:
            entry = self.windows[event.window.id]
            entry["mapped"] = entry["mapped"] or t
        elif event.type == X.ConfigureNotify and event.window.id in self.windows:
            self.windows[event.window.id]["size"] = (event.width, event.height)
        elif event.type == X.UnmapNotify and event.window.id in self.windows:
            entry = self.windows[event.window.id]
            entry["mapped"] = entry["painted"] = None
        elif event.type == X.DestroyNotify:
            self.windows.pop(event.window.id, None)
        elif event.__class__.__name__ == "DamageNotify" and event.drawable.id in self.windows:
            entry = self.windows[event.drawable.id]
            size = entry["size"]
            big = size and event.area.width * event.area.height * 2 >= size[0] * size[1]
            if entry["mapped"] and not entry["painted"] and big:
                entry["painted"] = t

    def wait_for(self, title, what, timeout=30):
        """Waits until a window titled `title` has been `what` ("mapped" or "painted"); returns its entry."""
        deadline = now() + timeout
        while now() < deadline:
            for entry in self.windows.values():
                if entry["title"] is None and entry["mapped"]:
                    entry["title"] = self._title(entry["window"])
                if entry["title"] == title and entry[what]:
                    return entry
            self.pump(0.002)
        raise TimeoutError("no window %r %s" % (title, what))

    def forget(self):
        self.windows.clear()

    def key(self, keysym_name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        self.d.xtest_fake_input(X.KeyPress, code)
        self.d.xtest_fake_input(X.KeyRelease, code)
        self.d.flush()


def xdotool(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=True)


def peak_megabytes(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def one_launch(program, display, watcher, screenshot, setup_only=False):
    watcher.forget()
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    start = now()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def finish(figures):
            figures["peak MB"] = peak_megabytes(process.pid)
            if screenshot:
                subprocess.run(["import", "-window", "root", screenshot], env=env, check=True)
            return figures

        setup = watcher.wait_for(SETUP_TITLE, "painted")
        figures = {"setup mapped": setup["mapped"] - start, "setup painted": setup["painted"] - start}
        if setup_only:
            return finish(figures)
        watcher.pump(0.3)  # let it take the focus

        def field(access_key, text):
            xdotool(display, "key", "--clearmodifiers", "alt+" + access_key, "ctrl+a")
            xdotool(display, "type", "--delay", "1", text)

        field("y", "32766")
        field("m", "1311")
        field("o", str(MOONS))
        field("n", "The Year of the Long Count")
        # From the year name: the three layout boxes, Generate, the phase font box; back to Generate.
        xdotool(display, "key", "--delay", "5", "Tab", "space", "Tab", "space", "Tab", "space", "Tab", "Tab", "space",
                "shift+Tab", "space")
        for moon in range(1, MOONS + 1):
            watcher.wait_for(MOON_TITLE % moon, "painted")
            watcher.pump(0.15)  # its focus and default button
            if moon < MOONS:
                xdotool(display, "key", "Return")
        returned = now()
        watcher.key("Return")
        calendar = watcher.wait_for(CALENDAR_TITLE, "painted")
        figures["calendar mapped"] = calendar["mapped"] - returned
        figures["calendar painted"] = calendar["painted"] - returned
        watcher.pump(0.5)
        return finish(figures)
    finally:
        process.terminate()
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", nargs="+")
    parser.add_argument("--launches", type=int, default=7, help="launches of each program")
    parser.add_argument("--setup-only", action="store_true", help="time the setup window only")
    parser.add_argument("--display", help="an X server with a window manager; started here when not given")
    parser.add_argument("--screenshot",
                        help="takes a screenshot of the last launch's calendar (or setup window) into this PNG")
    args = parser.parse_args()
    for tool in ["xdotool"] + ([] if args.display else ["Xvfb", "openbox"]) + (["import"] if args.screenshot else []):
        if not shutil.which(tool):
            sys.exit("error: %s is missing" % tool)

    server = None if args.display else Server()
    display = args.display or server.name
    try:
        watcher = Watcher(display)
        named = len(args.program) > 1
        runs = {program: [] for program in args.program}
        for launch in range(args.launches):
            for program in args.program:
                last = launch == args.launches - 1 and program == args.program[-1]
                label = "launch %d%s" % (launch + 1, " of " + program if named else "")
                try:
                    runs[program].append(one_launch(os.path.abspath(program), display, watcher,
                                                    args.screenshot if last else None, args.setup_only))
                except TimeoutError as error:
                    print("%s: failed, %s" % (label, error), flush=True)
                    continue
                print("%s: %s" % (label, ", ".join(
                    "%s %.1f" % (k, v if k == "peak MB" else v * 1000) for k, v in runs[program][-1].items())),
                    flush=True)
        for program, figures in runs.items():
            if not figures:
                sys.exit("error: no launch of %s got through" % program)
            print("medians over %d launches%s:" % (len(figures), " of " + program if named else ""))
            for key in figures[0]:
                values = [r[key] for r in figures]
                unit, scale = ("MB", 1) if key == "peak MB" else ("ms", 1000)
                print("  %-18s %8.1f %s  (min %.1f, max %.1f)" % (
                    key.replace(" MB", ""), statistics.median(values) * scale, unit, min(values) * scale,
                    max(values) * scale))
    finally:
        if server:
            server.close()


if __name__ == "__main__":
    main()
