#!/usr/bin/python3
"""Presses keys in a window and listens, as a screen reader does, to what the
program tells assistive technology after each one.

    atspi_listen.py WINDOW KEY TEXT [KEY TEXT ...]

After each KEY the focused object must report TEXT as a description change. A
screen reader speaks that change only when the event carries the text itself;
where it carries no text, a notification that shows with TEXT as its name must
come as well. Prints what was heard; exits 1 when a step hears nothing right.
"""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

STEP_SECONDS = 20
window = sys.argv[1]
steps = list(zip(sys.argv[2::2], sys.argv[3::2]))
if not steps or len(sys.argv) % 2:
    sys.exit(__doc__)

current = -1  # the step under way; -1 while the window gets the focus
described = False  # the focused object told the step's text
spoken = False  # in a form a screen reader speaks
heard = []  # what came for the step under way
failed = []


def say(line):
    print(line, flush=True)


def state_of(accessible):
    try:
        return accessible.getState()
    except Exception:  # the object went away
        return None


def on_focus(event):
    state = state_of(event.source)
    if current == -1 and event.detail1 and state and state.contains(pyatspi.STATE_FOCUSED):
        say("focus: %s %r" % (event.source.getRoleName(), event.source.name))
        GLib.idle_add(next_step)


def on_description(event):
    global described, spoken
    if current < 0:
        return
    state = state_of(event.source)
    focused = bool(state and state.contains(pyatspi.STATE_FOCUSED))
    carried = isinstance(event.any_data, str)
    # Without the text in the event, the object's description at this moment.
    text = event.any_data if carried else event.source.description
    heard.append("description from %s%s object: %r (%s)" % (
        "focused " if focused else "unfocused ", event.source.getRoleName(), text,
        "in the event" if carried else "read from the object"))
    if focused and text == steps[current][1]:
        described = True
        spoken = spoken or carried
        check()


def on_showing(event):
    global spoken
    if current < 0 or not event.detail1:
        return
    if event.source.getRole() != pyatspi.ROLE_NOTIFICATION:
        return
    name = event.source.name
    heard.append("notification showing: %r" % name)
    if name == steps[current][1]:
        spoken = True
        check()


def check():
    if described and spoken:
        say("%s: heard %r" % (steps[current][0], steps[current][1]))
        for line in heard:
            say("  " + line)
        GLib.idle_add(next_step)


def next_step():
    global current, described, spoken, heard
    current += 1
    described = spoken = False
    heard = []
    if current == len(steps):
        pyatspi.Registry.stop()
        return False
    step = current
    subprocess.run(["xdotool", "key", steps[step][0]], check=True)
    GLib.timeout_add_seconds(STEP_SECONDS, time_out, step)
    return False


def time_out(step):
    if step == current:
        failed.append(steps[step][0])
        say("%s: did not hear %r in %d s; heard:" % (steps[step][0], steps[step][1], STEP_SECONDS))
        for line in heard or ["nothing"]:
            say("  " + line)
        pyatspi.Registry.stop()
    return False


def focus_window():
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    return False


def give_up():
    if current == -1:
        failed.append("focus")
        say("the window never reported its focused object")
        pyatspi.Registry.stop()
    return False


def on_name(event):
    pass  # heard, as a screen reader hears it, so that names read later are current


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")
pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
# The program learns of the new listeners through the registry before the focus moves.
GLib.timeout_add(1000, focus_window)
GLib.timeout_add_seconds(STEP_SECONDS, give_up)
pyatspi.Registry.start()
sys.exit(1 if failed else 0)
