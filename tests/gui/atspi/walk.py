"""Walks the program's windows through the AT-SPI bus as a screen reader does (see run.sh): every focusable control
of the setup window and the moon data dialog has a name that is not a sign alone; Generate, Aye and Copy To
Clipboard work through their accessible actions; the calendar reads as text named "Calendar", with words for the
moons. Run with Debian's own python3, for which python3-pyatspi is installed."""

import argparse
import os
import sys
import threading
import time

import pyatspi

STEP_TIMEOUT = 15.0


def fail(message):
    print("atspi walk: " + message, file=sys.stderr, flush=True)
    os._exit(1)


def wait_for(what, find, timeout=STEP_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # an object that went away while it was looked at
            found = None
        if found is not None:
            return found
        time.sleep(0.05)
    fail("no " + what + " within %g s" % timeout)


def children(acc):
    try:
        return [c for c in acc if c is not None]
    except Exception:
        return []


def descendants(acc):
    for child in children(acc):
        yield child
        yield from descendants(child)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def application(pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.get_process_id() == pid:
            return app
    return None


def window(app, prefix):
    for w in children(app):
        if w.name.startswith(prefix) and showing(w):
            return w
    return None


def named(root, role, name):
    for acc in descendants(root):
        if acc.getRole() == role and acc.name == name and showing(acc):
            return acc
    return None


def check_names(win):
    """Every focusable control has a name, and no button is named by a sign alone."""
    seen = 0
    for acc in descendants(win):
        state = acc.getState()
        if not state.contains(pyatspi.STATE_FOCUSABLE) or not state.contains(pyatspi.STATE_SHOWING):
            continue
        seen += 1
        what = "%s %r in %r" % (acc.getRoleName(), acc.name, win.name)
        if not acc.name.strip():
            fail("a focusable control without a name: " + what)
        if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and not any(c.isalnum() for c in acc.name):
            fail("a button named by a sign alone: " + what)
    if seen == 0:
        fail("no focusable control in %r" % win.name)
    print("atspi walk: %d focusable controls named in %r" % (seen, win.name), flush=True)


def press(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    pid = parser.parse_args().pid

    app = wait_for("application on the bus", lambda: application(pid))
    setup = wait_for("setup window", lambda: window(app, "Tellurim Calculator"))
    check_names(setup)

    # Generate opens the moon data dialog modally: its action returns only when the calendar is made.
    generate = wait_for("Generate button", lambda: named(setup, pyatspi.ROLE_PUSH_BUTTON, "Generate"))
    errors = []

    def press_generate():
        try:
            press(generate)
        except Exception as error:  # a reply that came too late for the bus; the windows tell what happened
            errors.append(error)

    threading.Thread(target=press_generate, daemon=True).start()
    dialog = wait_for("moon data dialog", lambda: window(app, "Data for Moon: "))
    check_names(dialog)
    press(wait_for("Aye button", lambda: named(dialog, pyatspi.ROLE_PUSH_BUTTON, "Aye")))

    frame = wait_for("calendar window", lambda: window(app, "Tellurim") if not window(app, "Tellurim Calculator") else None)
    view = wait_for("calendar text", lambda: next((a for a in descendants(frame) if a.name == "Calendar"), None))
    text = view.queryText()
    lines = text.getText(0, min(text.characterCount, 400)).split("\n")
    if len(lines) < 5 or lines[1].split() != ["new", "moon", "waxing", "crescent", "first", "quarter", "waxing",
                                              "gibbous", "full", "moon", "waning", "gibbous", "last", "quarter",
                                              "waning", "crescent", "new", "moon"]:
        fail("the calendar's phase key does not read as words: %r" % lines[:5])
    if lines[4] != "1\tfull moon\tMonday\tFirst Day Of Winter":
        fail("the calendar's first day reads %r" % lines[4])
    print("atspi walk: the calendar reads %r" % lines[4], flush=True)

    press(wait_for("Copy To Clipboard button", lambda: named(frame, pyatspi.ROLE_PUSH_BUTTON, "Copy To Clipboard")))
    hint = next((a for a in descendants(frame) if a.getRole() == pyatspi.ROLE_NOTIFICATION and showing(a)), None)
    if hint is not None:
        fail("copying failed: %r" % hint.name)
    print("atspi walk: Generate, Aye and Copy To Clipboard pressed", flush=True)
    os._exit(0)


if __name__ == "__main__":
    main()
