#!/usr/bin/python3
"""The window as a screen reader sees it: the real program on a virtual X server (Xvfb), read
through the AT-SPI accessibility bus with pyatspi, once at start and once with the hit list
showing. Fails on any showing, focusable object without a name, naming it by its role path, and
prints what a reader announces for each focusable object.

    dbus-run-session -- /usr/bin/python3 atspi_names.py PROGRAM

Run inside a D-Bus session of its own (dbus-run-session), which starts the accessibility bus on
demand; the script starts Xvfb and the program and ends both."""

import os
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 30  # seconds for the program to appear, and for the hit list to show


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    raise SystemExit(f"FAIL: {what} did not appear within {TIMEOUT} s")


def walk(node, path=()):
    """Every accessible object under node (node included) with its role path."""
    if node is None:
        return
    path = path + (node.getRoleName(),)
    yield node, "/".join(path)
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), path)


def states(node):
    return node.getState()


def showing_focusable(app):
    for node, path in walk(app):
        state = states(node)
        if state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_FOCUSABLE):
            yield node, path


def check(app, moment):
    """Prints the focusable objects as a reader announces them; returns the unnamed ones."""
    print(f"-- {moment}")
    unnamed = []
    for node, path in showing_focusable(app):
        name = node.name
        labels = [target.name for relation in node.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        spoken = name or (labels[0] if labels else "")
        if not spoken:
            unnamed.append(path)
        # The items of the tree, the list and the selector are many; the controls are printed.
        if node.getRoleName() not in ("table cell", "list item"):
            print(f"   {path}: name {name!r}, labelled by {labels}, description {node.description!r}")
    return unnamed


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def find_named(app, role, name, showing=False):
    for node, _ in walk(app):
        if node.getRoleName() == role and node.name == name:
            if not showing or states(node).contains(pyatspi.STATE_SHOWING):
                return node
    return None


def main():
    program = sys.argv[1]
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    window = None
    try:
        with os.fdopen(read_end) as display_number:
            display = ":" + display_number.readline().strip()
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        window = subprocess.Popen([program], env=env)
        app = wait_for("the program on the accessibility bus", lambda: find_app("産業分類"))
        wait_for("the window", lambda: find_named(app, "push button", "Clear", showing=True))
        unnamed = check(app, "at start")

        box = find_named(app, "text", "項目名検索")
        if box is None:
            raise SystemExit("FAIL: no text object named 項目名検索")
        box.queryEditableText().setTextContents("農業")
        wait_for("the hit list", lambda: find_named(app, "table", "該当する産業名", showing=True))
        unnamed += check(app, "with the hit list showing")
        if unnamed:
            raise SystemExit("FAIL: showing, focusable objects without a name:\n  " + "\n  ".join(unnamed))
        print("every showing, focusable object has a name")
    finally:
        for process in (window, xvfb):
            if process is not None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()


if __name__ == "__main__":
    main()
