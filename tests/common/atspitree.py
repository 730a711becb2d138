#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later
"""Reads a program's accessibility tree the way a screen reader does.

    atspitree.py tree   --pid PID [--until REGEX] [--timeout S]
    atspitree.py action --pid PID [--role ROLE] [--name REGEX] --action NAME [--timeout S]

"tree" prints one JSON object per node, depth first: path (child indices
from the application), role, name, description, states and action names.
"action" runs the named action (case ignored) of the first node with that
role and a name matching REGEX, and prints that node. "--until" waits for
a node whose name or description matches.

The program registers with the accessibility registry some time after it
starts, and its texts may come later still: both commands wait for what
they need until the timeout, then fail with a reason on stderr (status 1).
"""

import argparse
import json
import re
import sys
import time

import pyatspi


def states_of(node):
    return sorted(pyatspi.stateToString(s) for s in node.getState().getStates())


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def describe(node, path):
    return {
        "path": path,
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "states": states_of(node),
        "actions": actions_of(node),
    }


def walk(node, path, out):
    out.append((node, describe(node, path)))
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            walk(child, path + [index], out)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            # An application that went away while we looked.
            continue
    return None


def read_tree(pid):
    app = application(pid)
    if app is None:
        return None
    # What the bridge told us before is no proof of what it shows now.
    try:
        app.clear_cache()
    except AttributeError:
        pass
    nodes = []
    walk(app, [], nodes)
    return nodes


def wait_for(pid, timeout, accept):
    """The first tree for which accept(nodes) holds, or None with the last reason."""
    deadline = time.monotonic() + timeout
    reason = "no application with process id %d registered" % pid
    while True:
        try:
            nodes = read_tree(pid)
            if nodes is not None:
                found = accept(nodes)
                if found is not None:
                    return found, None
                reason = "the application shows no such node"
        except Exception as error:  # the bus or the program still starting
            reason = str(error)
        if time.monotonic() >= deadline:
            return None, reason
        time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["tree", "action"])
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--until", help="tree: wait until a node's name or description matches")
    parser.add_argument("--role", help="action: role of the node, as the tree prints it")
    parser.add_argument("--name", help="action: regular expression the node's name matches")
    parser.add_argument("--action", help="action: the action's name")
    parser.add_argument("--timeout", type=float, default=60.0)
    args = parser.parse_args()

    if args.command == "tree":
        pattern = re.compile(args.until) if args.until else None

        def accept(nodes):
            if pattern is None or any(pattern.search(info["name"]) or pattern.search(info["description"])
                                      for _, info in nodes):
                return nodes
            return None

        nodes, reason = wait_for(args.pid, args.timeout, accept)
        if nodes is None:
            print("atspitree: %s" % reason, file=sys.stderr)
            return 1
        for _, info in nodes:
            print(json.dumps(info, ensure_ascii=False))
        return 0

    if not args.action:
        parser.error("action needs --action")
    pattern = re.compile(args.name) if args.name else None
    wanted = args.action.lower()

    def accept(nodes):
        for node, info in nodes:
            if args.role and info["role"] != args.role:
                continue
            if pattern and not pattern.search(info["name"]):
                continue
            names = [name.lower() for name in info["actions"]]
            if wanted in names:
                return node, info, names.index(wanted)
        return None

    found, reason = wait_for(args.pid, args.timeout, accept)
    if found is None:
        print("atspitree: no node with action %s: %s" % (args.action, reason), file=sys.stderr)
        return 1
    node, info, index = found
    if not node.queryAction().doAction(index):
        print("atspitree: the action %s was refused" % args.action, file=sys.stderr)
        return 1
    print(json.dumps(info, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
