"""Walks the program's windows through the AT-SPI bus as a screen reader does (see run.sh): every focusable control
of the setup window and the moon data dialog has a name that is not a sign alone; every field of the setup window,
the name dialog and the moon data dialog answers each kind of stretch (character, word, sentence, line,
paragraph) at every offset, the end of its text and past it included, within a second, and a few answers are
checked; only one list entry of the setup window is focused, the one of the list with the focus; Generate, Aye and
Copy To Clipboard work through their accessible actions; the calendar reads as text named "Calendar", with words
for the moons. Run with Debian's own python3, for which python3-pyatspi is installed."""

import argparse
import os
import sys
import threading
import time

import pyatspi
from gi.repository import Atspi

STEP_TIMEOUT = 15.0
ANSWER_TIMEOUT = 1.0  # a field answers a screen reader's question at once; more than this is a hang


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


class Watchdog:
    """Ends the walk with a clear message when the program takes longer than ANSWER_TIMEOUT over one question: a
    program that hangs never answers, and the bus would wait for it far longer."""

    def __init__(self):
        self.lock = threading.Lock()
        self.question = None
        self.deadline = None
        threading.Thread(target=self.watch, daemon=True).start()

    def watch(self):
        while True:
            time.sleep(0.02)
            with self.lock:
                question, deadline = self.question, self.deadline
            if deadline is not None and time.monotonic() > deadline:
                fail("no answer within %g s to %s: the program hangs" % (ANSWER_TIMEOUT, question))

    def ask(self, question, call, refusal_ok=False):
        """The answer; with `refusal_ok`, None when the bridge refuses the question (an error, given at once)."""
        with self.lock:
            self.question, self.deadline = question, time.monotonic() + ANSWER_TIMEOUT
        try:
            return call()
        except Exception as error:
            if refusal_ok:
                return None
            fail("%s failed: %s" % (question, error))
        finally:
            with self.lock:
                self.question = self.deadline = None


WATCHDOG = None

BOUNDARIES = [
    ("char", pyatspi.TEXT_BOUNDARY_CHAR),
    ("word start", pyatspi.TEXT_BOUNDARY_WORD_START),
    ("word end", pyatspi.TEXT_BOUNDARY_WORD_END),
    ("sentence start", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
    ("sentence end", pyatspi.TEXT_BOUNDARY_SENTENCE_END),
    ("line start", pyatspi.TEXT_BOUNDARY_LINE_START),
    ("line end", pyatspi.TEXT_BOUNDARY_LINE_END),
]
GRANULARITIES = [
    ("char", Atspi.TextGranularity.CHAR),
    ("word", Atspi.TextGranularity.WORD),
    ("sentence", Atspi.TextGranularity.SENTENCE),
    ("line", Atspi.TextGranularity.LINE),
    ("paragraph", Atspi.TextGranularity.PARAGRAPH),
]


def fields(win):
    return [a for a in descendants(win) if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and showing(a)
            and a.getState().contains(pyatspi.STATE_EDITABLE)]


def check_stretch(what, whole, answer):
    """An answer about a stretch of `whole` is the stretch it names, or nothing (-1)."""
    text, start, end = answer[0], answer[1], answer[2]
    if start == -1 and end == -1 and text == "":
        return
    if not (0 <= start <= end <= len(whole)) or whole[start:end] != text:
        fail("%s gave %r at %d..%d of %r" % (what, text, start, end, whole))


def ask_every_stretch(win):
    """Every field answers every kind of stretch at every offset from 0 to its length and one past it."""
    found = fields(win)
    if not found:
        fail("no field in %r" % win.name)
    asked = 0
    for field in found:
        text = field.queryText()
        whole = WATCHDOG.ask("the text of %r" % field.name, lambda: text.getText(0, -1))
        for offset in range(len(whole) + 2):
            for kind, boundary in BOUNDARIES:
                for how, call in (("at", text.getTextAtOffset), ("before", text.getTextBeforeOffset),
                                  ("after", text.getTextAfterOffset)):
                    what = "%r: the %s %s offset %d of %r" % (field.name, kind, how, offset, whole)
                    answer = WATCHDOG.ask(what, lambda: call(offset, boundary))
                    check_stretch(what, whole, answer)
                    asked += 1
            # The newer question by granularity, the only one that names paragraphs; Qt 6.4's bridge refuses it
            # at once, so a screen reader falls back on the boundaries above.
            for kind, granularity in GRANULARITIES:
                what = "%r: the %s at offset %d of %r" % (field.name, kind, offset, whole)
                answer = WATCHDOG.ask(what, lambda: Atspi.Text.get_string_at_offset(field, offset, granularity),
                                      refusal_ok=True)
                if answer is not None:
                    check_stretch(what, whole, (answer.content, answer.start_offset, answer.end_offset))
                asked += 1
            what = "%r: the attributes at offset %d" % (field.name, offset)
            WATCHDOG.ask(what, lambda: text.getAttributes(offset))
            asked += 1
    print("atspi walk: %d fields of %r answered %d questions" % (len(found), win.name, asked), flush=True)


def field_named(win, name):
    return next((f for f in fields(win) if f.name == name), None)


def check_answers(setup):
    """A few answers as a screen reader needs them: the word at the end of a text and in it, the character at the
    end, the line and sentence past it, and one run of attributes over the whole text (it is read whole)."""
    year = wait_for("Name of Year field", lambda: field_named(setup, "Name of Year"))
    days = wait_for("Days Per Year field", lambda: field_named(setup, "Days Per Year"))
    before = year.queryText().getText(0, -1)
    WATCHDOG.ask("setting Name of Year", lambda: year.queryEditableText().setTextContents("alpha beta gamma"))
    cases = [
        (year, pyatspi.TEXT_BOUNDARY_WORD_START, 16, ("gamma", 11, 16)),
        (year, pyatspi.TEXT_BOUNDARY_WORD_START, 13, ("gamma", 11, 16)),
        (year, pyatspi.TEXT_BOUNDARY_WORD_START, 0, ("alpha ", 0, 6)),
        (year, pyatspi.TEXT_BOUNDARY_WORD_START, 7, ("beta ", 6, 11)),
        (year, pyatspi.TEXT_BOUNDARY_CHAR, 15, ("a", 15, 16)),
        (year, pyatspi.TEXT_BOUNDARY_CHAR, 16, ("", 16, 16)),
        (year, pyatspi.TEXT_BOUNDARY_LINE_START, 16, ("alpha beta gamma", 0, 16)),
        (year, pyatspi.TEXT_BOUNDARY_SENTENCE_START, 17, ("alpha beta gamma", 0, 16)),
        (days, pyatspi.TEXT_BOUNDARY_WORD_START, 3, ("360", 0, 3)),
    ]
    for field, boundary, offset, expected in cases:
        what = "%r: the stretch %s at offset %d" % (field.name, boundary, offset)
        answer = WATCHDOG.ask(what, lambda: field.queryText().getTextAtOffset(offset, boundary))
        if tuple(answer) != expected:
            fail("%s is %r, not %r" % (what, tuple(answer), expected))
    for field, whole in ((year, "alpha beta gamma"), (days, "360")):
        what = "%r: the attributes at offset 0" % field.name
        answer = WATCHDOG.ask(what, lambda: field.queryText().getAttributes(0))
        if tuple(answer[1:]) != (0, len(whole)):
            fail("%s run over %d..%d, not over the whole %r" % (what, answer[1], answer[2], whole))
    ask_every_stretch(setup)
    WATCHDOG.ask("setting Name of Year back", lambda: year.queryEditableText().setTextContents(before))
    print("atspi walk: the fields answer at every offset; the word at the end of %r is 'gamma'"
          % "alpha beta gamma", flush=True)


def focused_controls(win):
    return [a.name for a in descendants(win) if a.getState().contains(pyatspi.STATE_FOCUSED)]


def focused_entries(win):
    return [a.name for a in descendants(win) if a.getRole() == pyatspi.ROLE_LIST_ITEM
            and a.getState().contains(pyatspi.STATE_FOCUSED)]


def key(keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


TAB, F2 = 0xff09, 0xffbf


def click(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    Atspi.generate_mouse_event(box.x + box.width // 2, box.y + box.height // 2, "b1c")


def activate(win):
    """A click on a label of the window, until the window is active: the window manager may not have given the
    window the keyboard's focus, or taken it away while the window was shown; on a loaded machine that takes a
    while, or a second click. A label takes no focus, so the focus stays where it is."""
    for _ in range(3):
        if win.getState().contains(pyatspi.STATE_ACTIVE):
            return
        click(wait_for("a label", lambda: next((a for a in descendants(win)
                                               if a.getRole() == pyatspi.ROLE_LABEL and showing(a)), None)))
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and not win.getState().contains(pyatspi.STATE_ACTIVE):
            time.sleep(0.05)
    wait_for("the window active", lambda: True if win.getState().contains(pyatspi.STATE_ACTIVE) else None)


def press_key(win, keysym):
    """A key that moves the focus, pressed again if the window was not active or the X server lost it."""
    before = wait_for("a control with the focus", lambda: focused_controls(win) or None)
    for _ in range(3):
        activate(win)
        key(keysym)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            now = focused_controls(win)
            if now and now != before:
                return
            time.sleep(0.05)
    fail("the focus stays on %r after key %#x (window %r)" % (before, keysym, win.getState().getStates()))


def check_lists_and_name_dialog(app, setup):
    """Each list that takes the focus has its current entry, and it alone is focused; F2 on it opens the name
    dialog, whose field says which entry it renames and answers at every offset; Nay closes it."""
    days = wait_for("Days Per Year field", lambda: field_named(setup, "Days Per Year"))
    click(days)  # the focus there, whatever the window manager did
    activate(setup)
    wait_for("the focus on Days Per Year", lambda: True if days.getState().contains(pyatspi.STATE_FOCUSED) else None)
    for _ in range(14):  # Tab from Days Per Year through the fields, check boxes and Generate to Day Names
        press_key(setup, TAB)
    for caption, entry in (("Day Names", "Monday"), ("Month Names", "January")):
        names = wait_for(caption + " list", lambda: named(setup, pyatspi.ROLE_LIST, caption))
        wait_for("the focus on " + caption, lambda: True if names.getState().contains(pyatspi.STATE_FOCUSED) else None)
        wait_for("%s alone of the entries focused (they are %r)" % (entry, focused_entries(setup)),
                 lambda: True if focused_entries(setup) == [entry] else None)
        print("atspi walk: %s takes the focus on %r, the only entry focused" % (caption, entry), flush=True)
        if caption == "Day Names":
            press_key(setup, TAB)
    key(F2)
    dialog = wait_for("name dialog", lambda: window(app, "Enter Text"))
    wait_for("the name dialog's field named 'Name of Month 1'", lambda: field_named(dialog, "Name of Month 1"))
    check_names(dialog)
    ask_every_stretch(dialog)
    press(wait_for("Nay button", lambda: named(dialog, pyatspi.ROLE_PUSH_BUTTON, "Nay")))
    wait_for("the name dialog to close", lambda: None if window(app, "Enter Text") else True)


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
    global WATCHDOG
    WATCHDOG = Watchdog()
    check_answers(setup)
    check_lists_and_name_dialog(app, setup)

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
    ask_every_stretch(dialog)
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
