#!/usr/bin/python3
"""Starts the desktop program and answers questions about its accessible objects as a screen
reader sees them through AT-SPI, one JSON request a line on standard input, one JSON answer a
line on standard output:

  {"op": "tree"}                       the program's objects: {role, name, children}
  {"op": "press", "role": R, "name": N} the first object of that role and name does its first
                                       action (a button's press)
  {"op": "key", "keysym": K}           a key pressed and released through AT-SPI

Usage: read_accessible_tree.py PROGRAM [ARGUMENT...]; the program ends with standard input.
"""
import json
import subprocess
import sys

import pyatspi


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went meanwhile
            continue
    return None


def tree(node, depth=0):
    try:
        entry = {"role": node.getRoleName(), "name": node.name or ""}
        children = [child for child in node if child is not None] if depth < 60 else []
    except Exception:  # an object that went while being read
        return None
    entry["children"] = [t for t in (tree(c, depth + 1) for c in children) if t is not None]
    return entry


def find(node, role, name):
    try:
        if node.getRoleName() == role and (node.name or "") == name:
            return node
        children = list(node)
    except Exception:
        return None
    for child in children:
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def answer(app, request):
    op = request.get("op")
    if op == "tree":
        return {"tree": tree(app) if app is not None else None}
    if op == "press":
        target = find(app, request["role"], request["name"]) if app is not None else None
        if target is None:
            return {"error": f"no {request['role']} named {request['name']!r}"}
        target.queryAction().doAction(0)
        return {"done": True}
    if op == "key":
        pyatspi.Registry.generateKeyboardEvent(request["keysym"], None, pyatspi.KEY_SYM)
        return {"done": True}
    return {"error": f"no such request: {op}"}


def main():
    # Standard output is the answers'.
    program = subprocess.Popen(sys.argv[1:], stdout=sys.stderr)
    app = None
    try:
        for line in sys.stdin:
            if app is None:
                app = application(program.pid)
            try:
                reply = answer(app, json.loads(line))
            except Exception as error:  # the answer says what went wrong; the helper goes on
                reply = {"error": repr(error)}
            print(json.dumps(reply), flush=True)
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()


if __name__ == "__main__":
    main()
