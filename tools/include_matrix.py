#!/usr/bin/env python3
"""Prints who includes whom between the folders of engine/, framework/ and game/.

Each row is an including folder, each column an included one, each cell the number of include lines.
With --check it exits non-zero when a layer includes one above it, or when two folders of game/ include
each other (the subsystems talk through game/base; engine/ is one layer whose folders may lean on each
other), naming every offending include, so CI keeps the shape the build was designed with.
"""
import argparse
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAYERS = ["engine", "framework", "game"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """engine/core/Log.h -> engine/core; game/base/signals/X.h -> game/base; files directly in a layer
    belong to the layer itself."""
    parts = path.split("/")
    if parts[0] not in LAYERS:
        return None
    if len(parts) <= 2:
        return parts[0]
    return parts[0] + "/" + parts[1]


def layer_rank(folder):
    """Lower ranks may not include higher ones. Inside game/, base sits under every subsystem."""
    top = folder.split("/")[0]
    if top == "game":
        return 3 if folder == "game/base" else 4
    return {"engine": 1, "framework": 2}[top]


def scan(root):
    edges = defaultdict(list)  # (from, to) -> [file:line]
    for layer in LAYERS:
        for dirpath, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                src = folder_of(rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if "/" not in target:  # a file beside this one
                            target = os.path.dirname(rel) + "/" + target
                        dst = folder_of(os.path.normpath(target).replace(os.sep, "/"))
                        if dst and dst != src:
                            edges[(src, dst)].append(f"{rel}:{number}: {target}")
    return edges


def game_cycle(edges):
    """A ring of game/ folders that include each other (longer than a pair), or None."""
    graph = defaultdict(set)
    for src, dst in edges:
        if src.startswith("game/") and dst.startswith("game/"):
            graph[src].add(dst)
    state, path = {}, []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(graph[node]):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        state[node] = "done"
        path.pop()
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail on a mutual pair or an upward include")
    parser.add_argument("--only", default="", help="show only folders starting with this prefix, e.g. game/")
    args = parser.parse_args()

    edges = scan(ROOT)
    folders = sorted({f for pair in edges for f in pair} | {"engine/core", "framework/signals"},
                     key=lambda f: (layer_rank(f), f))
    folders = [f for f in folders if f.startswith(args.only)]
    short = {f: f.split("/", 1)[-1] for f in folders}
    # engine/ui and game/ui would print alike: such columns keep their layer's initial.
    names = list(short.values())
    short = {f: (f[0] + "/" + n if names.count(n) > 1 else n) for f, n in short.items()}
    width = max(len(f) for f in folders)
    print(" " * width + "  " + " ".join(f"{short[f][:6]:>6}" for f in folders))
    for src in folders:
        cells = []
        for dst in folders:
            n = len(edges.get((src, dst), []))
            cells.append(f"{n if n else '.':>6}")
        print(f"{src:<{width}}  " + " ".join(cells))

    problems = []
    for (src, dst), where in sorted(edges.items()):
        if layer_rank(dst) > layer_rank(src):
            problems.append(f"{src} includes the higher layer {dst}:\n  " + "\n  ".join(where))
        elif src < dst and (dst, src) in edges and src.startswith("game") and dst.startswith("game"):
            problems.append(f"{src} and {dst} include each other:\n  " + "\n  ".join(where + edges[(dst, src)]))
    cycle = game_cycle(edges)
    if cycle and not any("include each other" in p for p in problems):
        problems.append("game/ folders include each other in a ring: " + " -> ".join(cycle))
    if problems:
        print("\n" + "\n".join(problems), file=sys.stderr)
    if args.check:
        if problems:
            print(f"include-matrix: {len(problems)} problem(s)", file=sys.stderr)
            return 1
        print("include-matrix: no upward include, no mutual pair")
    return 0


if __name__ == "__main__":
    sys.exit(main())
