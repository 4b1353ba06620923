#!/usr/bin/python3
# Reads the running program's windows over the accessibility bus, as a
# screen reader does.
#
#   a11y.py PID tree              one line per shown node: role|name|text
#   a11y.py PID centre ROLE NAME  screen x y of the first shown node's centre
import sys

import pyatspi


def shown(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def nodes(node):
    # Hidden nodes and everything under them are left out.
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None or not shown(child):
            continue
        yield child
        yield from nodes(child)


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return ""


def main():
    pid, what = int(sys.argv[1]), sys.argv[2]
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.get_process_id() == pid), None)
    if app is None:
        return 1
    if what == "tree":
        for n in nodes(app):
            name, text = n.name or "", text_of(n)
            print(f"{n.getRoleName()}|{name}|{text}".replace("\n", " "))
        return 0
    if what == "centre":
        role, name = sys.argv[3], sys.argv[4]
        for n in nodes(app):
            if n.getRoleName() == role and n.name == name:
                e = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(e.x + e.width // 2, e.y + e.height // 2)
                return 0
        return 1
    return 2


sys.exit(main())
