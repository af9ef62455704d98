#!/usr/bin/env bash
# Checks which way includes point between folders (see ARCHITECTURE.md):
# - no portable file (kite/ outside kite/platform/linux/, audio/, extensions/, Classes/)
#   includes kite/platform/linux/;
# - nothing below the director includes kite/director/;
# - nothing in kite/, audio/ or extensions/ includes Classes/;
# - an include that points up the layer order, or closes a cycle between folders, is allowed
#   only when it is listed below with its reason.
# Prints every broken rule and exits 1, or exits 0 quietly.
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files 'kite/*' 'audio/*' 'extensions/*' 'Classes/*' |
  grep -E '\.(c|cc|cpp|h|hpp)$' |
  python3 -c '
import re, sys
from collections import defaultdict

# Layer of each folder, bottom to top. A folder not listed takes the layer of its nearest listed
# parent folder.
LAYERS = {
    "kite/base": 0, "kite/math": 0,
    "kite/platform": 1, "kite/support": 1,
    "kite/scheduler": 2,
    "kite/shaders": 3, "kite/textures": 3,
    "kite/nodes": 4, "kite/effects": 4, "kite/sprites": 4, "kite/labels": 4, "kite/actions": 4,
    "kite/menus": 4, "kite/input": 4, "kite/particles": 4, "kite/tilemaps": 4,
    "kite/draw": 4, "kite/transitions": 4,
    "kite/director": 5,
    "kite/platform/linux": 6, "audio": 6, "extensions": 6,
    "Classes": 7, "Classes/toolkit": 7, "Classes/data": 8, "Classes/run": 9,
    "Classes/hud": 10, "Classes/menus": 10,
}

# Includes the engine design forces against the layer order or around a cycle: (from, to): why.
ALLOWED = {
    ("kite/base", "kite/platform"):
        "the container readers load files through the file utilities; the configuration asks GL",
    ("kite/base", "kite/support"):
        "objects carry the script handler id and type ids of the support folder",
    ("kite/platform", "kite/support"):
        "the file utilities are typed objects (TypeInfo)",
    ("kite/platform", "kite/director"):
        "the view tells the director its design size and sets its GL defaults",
    ("kite/platform", "kite/input"):
        "the view hands touches and keys to the dispatchers",
    ("kite/textures", "kite/labels"):
        "a texture made from text takes the label font definition",
    ("kite/nodes", "kite/actions"):
        "a node runs actions, and actions act on nodes",
    ("kite/nodes", "kite/director"):
        "a node takes the director scheduler and action manager; layers register with its dispatchers",
    ("kite/input", "kite/director"):
        "a touch converts its point to GL coordinates through the director",
    ("kite/menus", "kite/director"):
        "a menu registers with the director touch dispatcher and reads the window size",
    ("kite/sprites", "kite/director"):
        "the sprite frame and animation caches register their purge step with the director",
    ("kite/actions", "kite/director"):
        "grid and tile actions size themselves to the window of the director",
    ("kite/draw", "kite/director"):
        "the clipping node covers the window of the director with its stencil mask",
    ("kite/effects", "kite/director"):
        "the grid grabber switches the projection of the director around its capture",
    ("kite/transitions", "kite/director"):
        "a transition hands its scene over through the director",
    ("kite/nodes", "kite/effects"):
        "a node draws through its grid, and the grid captures the node",
    ("kite/labels", "kite/director"):
        "the bitmap-font configuration cache registers its purge step with the director",
}

# Folders the director may never be included from, listed or not.
BELOW_DIRECTOR = ["kite/base", "kite/math", "kite/scheduler", "kite/shaders", "kite/textures"]

def folder(path):
    if path.startswith("kite/platform/linux/"):
        return "kite/platform/linux"
    return "/".join(path.split("/")[:-1][:2])

def layer(f):
    while f and f not in LAYERS:
        f = f.rpartition("/")[0]
    return LAYERS.get(f)

def under(path, root):
    return path == root or path.startswith(root + "/")

include = re.compile(r"^\s*#\s*include\s+\"([^\"]+)\"")
errors = []
edges = defaultdict(list)
for path in sys.stdin.read().split():
    src = folder(path)
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = include.match(line)
            if not m:
                continue
            target = m.group(1)
            where = f"{path}:{number}: includes {target}"
            if target.startswith("kite/platform/linux/") and src != "kite/platform/linux":
                errors.append(f"{where}: only kite/platform/linux includes its own headers")
            if target.startswith("Classes/") and not src.startswith("Classes"):
                errors.append(f"{where}: the engine does not include the game")
            if target.startswith("kite/director/") and any(under(src, b) for b in BELOW_DIRECTOR):
                errors.append(f"{where}: {src} is below the director")
            if "/" not in target:
                continue
            dst = folder(target)
            if dst != src and layer(dst) is not None and layer(src) is not None:
                edges[(src, dst)].append(where)

for (src, dst), places in sorted(edges.items()):
    if (src, dst) in ALLOWED:
        continue
    if layer(dst) > layer(src):
        errors.append(f"{places[0]}: {src} (layer {layer(src)}) reaches up to {dst} "
                      f"(layer {layer(dst)}); list it in scripts/check-includes.sh with its reason "
                      f"only if the design forces it")

# Cycles between folders among the includes that are not listed.
graph = defaultdict(set)
for (src, dst) in edges:
    if (src, dst) not in ALLOWED:
        graph[src].add(dst)
state = {}
def visit(node, stack):
    state[node] = 1
    stack.append(node)
    for nxt in sorted(graph[node]):
        if state.get(nxt) == 1:
            cycle = stack[stack.index(nxt):] + [nxt]
            errors.append("include cycle between folders: " + " -> ".join(cycle) + " (first at "
                          + edges[(node, nxt)][0] + ")")
        elif nxt not in state:
            visit(nxt, stack)
    stack.pop()
    state[node] = 2
for node in sorted(graph):
    if node not in state:
        visit(node, [])

for e in errors:
    print(e)
sys.exit(1 if errors else 0)
'
