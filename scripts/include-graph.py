#!/usr/bin/env python3
"""The graph of the product's folders, drawn from the includes.

Reads every C and C++ file below sdk/, common/, plugin/, indexer/, viewer/ and tools/ and prints,
for each folder, the folders whose headers it includes (an include names its header's path from
the top of the repository). With --layers it prints the folders by layer instead: a folder that
includes nothing is in layer 0, any other one layer above the highest folder it includes. With
--check it prints nothing and fails, naming the offending includes, when the graph breaks a rule
of the layout:

- no folder reaches itself again through the includes: every arrow runs down;
- the viewer application (viewer/) includes nothing of the plug-in, the indexer or the tools;
- the plug-in's whole state, plugin/viewer/plugin.h, is included only by the plug-in core
  itself and from above the pages (the navigator and the module).

usage: scripts/include-graph.py [--layers | --check] [REPOSITORY]
"""

import argparse
import os
import re
import sys

PRODUCT_ROOTS = ("sdk", "common", "plugin", "indexer", "viewer", "tools")
SOURCE_ENDINGS = (".h", ".cpp", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
PLUGIN_STATE = "plugin/viewer/plugin.h"
MAY_INCLUDE_PLUGIN_STATE = ("plugin/viewer", "plugin/navigator", "plugin/module")


def source_files(top):
    for root in PRODUCT_ROOTS:
        for folder, _, names in os.walk(os.path.join(top, root)):
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), top)


def includes(top):
    """(including file, included header) for every include of a header of the repository."""
    for path in source_files(top):
        with open(os.path.join(top, path), encoding="utf-8", errors="replace") as source:
            for header in INCLUDE.findall(source.read()):
                if os.path.isfile(os.path.join(top, header)):
                    yield path, header


def folder_graph(pairs):
    graph = {}
    for path, header in pairs:
        source, target = os.path.dirname(path), os.path.dirname(header)
        graph.setdefault(source, set())
        if target != source:
            graph[source].add(target)
    return graph


def find_cycle(graph):
    """A list of folders that leads back to its first one, or None."""
    state = {}  # folder -> "open" while on the path, "done" after

    def visit(folder, path):
        state[folder] = "open"
        path.append(folder)
        for target in sorted(graph.get(folder, ())):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target, path)
                if cycle:
                    return cycle
        path.pop()
        state[folder] = "done"
        return None

    for folder in sorted(graph):
        if folder not in state:
            cycle = visit(folder, [])
            if cycle:
                return cycle
    return None


def layers(graph):
    """Folder -> layer; only for a graph without circles."""
    found = {}

    def layer(folder):
        if folder not in found:
            found[folder] = max((layer(t) + 1 for t in graph.get(folder, ())), default=0)
        return found[folder]

    for folder in graph:
        layer(folder)
    return found


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def faults(pairs, graph):
    found = []
    cycle = find_cycle(graph)
    if cycle:
        found.append("the includes run in a circle: " + " -> ".join(cycle))
    for path, header in pairs:
        if under(path, "viewer") and not under(header, "viewer") and not under(header, "sdk") \
                and not under(header, "common"):
            found.append(f"{path} includes {header}: the viewer includes only viewer/, sdk/ "
                         "and common/")
        if header == PLUGIN_STATE and not any(under(path, f) for f in MAY_INCLUDE_PLUGIN_STATE):
            found.append(f"{path} includes {header}: below the navigator, a page is handed "
                         "what it needs instead of the whole plug-in")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--layers", action="store_true", help="print the folders by layer")
    mode.add_argument("--check", action="store_true", help="fail when a rule is broken")
    parser.add_argument("repository", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    arguments = parser.parse_args()
    top = os.path.abspath(arguments.repository)
    pairs = list(includes(top))
    graph = folder_graph(pairs)
    if arguments.check:
        found = faults(pairs, graph)
        for fault in found:
            print(fault, file=sys.stderr)
        return 1 if found else 0
    if arguments.layers:
        if find_cycle(graph):
            print("the includes run in a circle: see --check", file=sys.stderr)
            return 1
        by_layer = {}
        for folder, layer in layers(graph).items():
            by_layer.setdefault(layer, []).append(folder)
        for layer in sorted(by_layer, reverse=True):
            print(f"{layer}: " + "  ".join(sorted(by_layer[layer])))
        return 0
    for folder in sorted(graph):
        print(folder, "->", " ".join(sorted(graph[folder])) or "(nothing)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
