"""A screen reader's view of the window: listens to text changes on the accessibility bus,
as Orca does, and keeps its own copy of each pane's text from the events alone.

Prints "ready" once subscribed. Once the window is on the accessibility bus, it puts
"quillmend-access-listener: 0" into its empty line for the driver to start. When the driver
types "quillmend-access-driver: <n>" into that line, it checks <work>/expected-<n>.json
against what it heard and what the panes answer:
- a pane whose change came with its text: every event's range and text matched the copy,
  and the copy is the pane's text;
- a novel of more than a megabyte: no event carried it;
- always: the text, character count, ranges, caret and selection the pane answers.
Then it puts "quillmend-access-listener: <n>" into the line for the driver to go on. After
the last checkpoint prints "passed" and exits 0; at the first failing one prints "FAILED: ..."
and exits 1.
Usage: listener.py <work folder>
"""
import json
import os
import sys

import pyatspi
from gi.repository import GLib

work = sys.argv[1]
MARK = "quillmend-access-driver: "
copies = {}     # pane -> the text its events add up to
largest = {}    # pane -> the longest text one event carried since the last checkpoint
failures = []
counts = {"insert": 0, "delete": 0, "caret": 0}


def is_pane(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_MULTI_LINE)
    except Exception:
        return False


def on_text_changed(event):
    if not is_pane(event.source):
        if event.type.endswith(":insert") and str(event.any_data).startswith(MARK):
            checkpoint(event.source, int(event.any_data[len(MARK):]))
        return
    copy = copies.setdefault(event.source, "")
    start, length, data = event.detail1, event.detail2, event.any_data
    if not isinstance(data, str) or len(data) != length:
        failures.append("%s at %d: length %d, text of %r" % (event.type, start, length, data))
        return
    largest[event.source] = max(largest.get(event.source, 0), length)
    if start < 0 or start > len(copy):
        failures.append("%s at %d beyond the %d characters" % (event.type, start, len(copy)))
        return
    if event.type.endswith(":insert"):
        counts["insert"] += 1
        copies[event.source] = copy[:start] + data + copy[start:]
    else:
        counts["delete"] += 1
        if copy[start:start + length] != data:
            failures.append("delete at %d of %r where the pane held %r"
                            % (start, data[:40], copy[start:start + length][:40]))
        copies[event.source] = copy[:start] + copy[start + length:]


def on_caret(event):
    if is_pane(event.source):
        counts["caret"] += 1


def panes_of(application):
    found = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            if child.getRole() == pyatspi.ROLE_TEXT and is_pane(child):
                found.append(child)
            walk(child)

    walk(application)
    # The source pane is the left one.
    return sorted(found, key=lambda pane: pane.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x)


def check(n, line):
    with open(os.path.join(work, "expected-%d.json" % n), encoding="utf-8") as f:
        expected = json.load(f)
    panes = panes_of(line.getApplication())
    if len(panes) != 2:
        failures.append("%d panes found, not 2" % len(panes))
        return expected
    for pane, key in zip(panes, ("source", "result")):
        want = expected[key]["text"]
        text = pane.queryText()
        count = text.characterCount
        if count != len(want):
            failures.append("%s counts %d characters, its text has %d" % (key, count, len(want)))
        ranges = [(0, 5), (len(want) // 3, len(want) // 3 + 17), (len(want) - 4, len(want))]
        if expected[key]["bytes"] > 1 << 20:  # a novel: more than a change event carries
            if largest.get(pane, 0) * 2 > len(want):
                failures.append("%s: an event carried %d of its %d characters" % (key, largest[pane], len(want)))
            copies[pane] = want  # a reader asks for what it needs from here on
            # and reads a novel by lines, never whole
            ranges += [(len(want) * k // 16, len(want) * k // 16 + 300) for k in range(1, 16)]
        else:
            if text.getText(0, -1) != want:
                failures.append("%s answers a text that is not its own" % key)
            if copies.get(pane, "") != want:
                failures.append("the events of %s add up to %d characters that are not its text (%d)"
                                % (key, len(copies.get(pane, "")), len(want)))
        for start, end in ranges:
            if text.getText(start, end) != want[start:end]:
                failures.append("%s answers %r for %d..%d" % (key, text.getText(start, end), start, end))
        if not 0 <= text.caretOffset <= count:
            failures.append("%s has its caret at %d of %d" % (key, text.caretOffset, count))
        selected = expected[key]["selected"]
        if selected:
            if text.getNSelections() != 1:
                failures.append("%s has %d selections, not 1" % (key, text.getNSelections()))
            else:
                start, end = text.getSelection(0)
                if want[start:end] != selected or text.caretOffset != end:
                    failures.append("%s selects %d..%d (%r), caret %d"
                                    % (key, start, end, want[start:end], text.caretOffset))
    largest.clear()
    if expected["errors"]:
        failures.append("the window showed errors: %s" % expected["errors"])
    if expected["last"] and 0 in counts.values():
        failures.append("not every kind of event reached the listener: %s" % counts)
    return expected


def checkpoint(line, n):
    last = True
    try:
        last = check(n, line)["last"]
    except Exception as e:  # the program died or stopped answering
        failures.append("%s: %s" % (type(e).__name__, e))
    print("checkpoint %d: %d insertions, %d deletions, %d caret moves so far"
          % (n, counts["insert"], counts["delete"], counts["caret"]), flush=True)
    if failures or last:
        print("FAILED: " + "; ".join(failures) if failures else "passed", flush=True)
        os._exit(1 if failures else 0)
    line.queryEditableText().setTextContents("quillmend-access-listener: %d" % n)


def search_box():
    """The window's search line: the one empty line of the application named Quillmend."""
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.name != "Quillmend":
            continue
        lines = []

        def walk(node):
            for child in node:
                if child is None:
                    continue
                if child.getRole() == pyatspi.ROLE_TEXT and not is_pane(child):
                    lines.append(child)
                walk(child)

        walk(application)
        empty = [line for line in lines if line.queryText().characterCount == 0]
        if len(empty) == 1:
            return empty[0]
    return None


def start_driver():
    """Polled until the window can be reached; then the driver starts."""
    try:
        line = search_box()
    except Exception:
        line = None
    if line is None:
        return True
    line.queryEditableText().setTextContents("quillmend-access-listener: 0")
    print("started the driver", flush=True)
    return False


pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")
pyatspi.Registry.registerEventListener(on_caret, "object:text-caret-moved")
print("ready", flush=True)
GLib.timeout_add(100, start_driver)
pyatspi.Registry.start()
