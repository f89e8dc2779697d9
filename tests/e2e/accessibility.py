#!/usr/bin/python3
"""Prints the accessibility tree of a running program as a screen reader reads it over AT-SPI.

Usage: accessibility.py APPLICATION-NAME

One line a node, indented by depth: role, "name", then what a screen reader adds: "(not shown)"
for a node not on the screen, " - description", [actions] and {relations}. Needs a session bus
with the accessibility bus on it and the program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
"""
import sys

import pyatspi


def relation_name(relation):
    # Atspi.RelationType.LABEL_FOR reads "<enum ATSPI_RELATION_LABEL_FOR of type ...>".
    text = str(relation.getRelationType())
    return text.split("ATSPI_RELATION_")[-1].split(" ")[0].lower().replace("_", "-")


def describe(node):
    line = '%s "%s"' % (node.getRoleName(), node.name or "")
    if not node.getState().contains(pyatspi.STATE_SHOWING):
        line += " (not shown)"
    if node.description:
        line += " - " + node.description
    try:
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if names:
            line += "  [%s]" % ", ".join(names)
    except NotImplementedError:
        pass
    relations = []
    for relation in node.getRelationSet():
        for i in range(relation.getNTargets()):
            relations.append("%s %s" % (relation_name(relation), relation.getTarget(i).name))
    if relations:
        line += "  {%s}" % "; ".join(relations)
    return line


def dump(node, depth, out):
    out.append("  " * depth + describe(node))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1, out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = []
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == sys.argv[1]:
            dump(application, 0, out)
    if not out:
        sys.exit("no application %s on the accessibility bus" % sys.argv[1])
    print("\n".join(out))


if __name__ == "__main__":
    main()
