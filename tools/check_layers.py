#!/usr/bin/env python3
"""Fails when a product source includes a header of a higher layer, or of another folder of its own
layer, that docs/architecture.md does not allow.

The layers and the allowed includes are the tables of docs/architecture.md: the table whose head is
"| layer | folders | ..." gives each layer (lowest first) its folders, every table whose head is
"| from | to | ..." lists includes that are allowed although they run upward or sideways. A file
belongs to the longest folder of the layer table its path starts with. Every top-level folder that
holds sources, and every folder directly under lib/, is either in the layer table or outside the
product (NOT_PRODUCT); one that is neither stops the check, so that it cannot slip past it.

Every include form is read. An include is resolved as the compiler resolves it: "name" in the
including file's folder first, then both forms along the include paths of the file's target (from
the build's compile_commands.json). A header found outside the source tree, or in no place, is a
system or third-party header. A name that is on no include path but names a product header is taken
to be that header (the include would not compile, but it still shows where it points).

Usage: check_layers.py SOURCE_ROOT [--compile-commands FILE] [--pretend FILE:HEADER]
  --compile-commands: the build's compile_commands.json (without it every include resolves by name).
  --pretend adds an include of HEADER (<name>, "name" or a bare name for "name") to FILE (a path
  below SOURCE_ROOT) before checking; the layer tests use it to show that a wrong include is caught.
"""
import argparse
import collections
import json
import os
import re
import shlex
import sys

NOT_PRODUCT = {'tests', 'bench', 'examples', 'tools', 'docs', 'cmake', 'build'}
HEADER_EXT = ('.h', '.hpp', '.inc')
SOURCE_EXT = HEADER_EXT + ('.cpp', '.c')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
FOLDER = re.compile(r'`([^`]+)`')


def table_rows(lines, first_column):
    """The body rows (lists of cells) of every table whose head's first cell is first_column."""
    rows, inside = [], False
    for line in lines:
        cells = [c.strip() for c in line.strip().strip('|').split('|')] if line.lstrip().startswith('|') else None
        if cells is None:
            inside = False
        elif cells[0] == first_column:
            inside = True
        elif inside and not set(''.join(cells)) <= set('-: '):
            rows.append(cells)
    return rows


def folders_of(cell):
    return [f.strip('/') for f in FOLDER.findall(cell)]


def read_architecture(root):
    path = os.path.join(root, 'docs', 'architecture.md')
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines()
    layers = {}
    for cells in table_rows(lines, 'layer'):
        for folder in folders_of(cells[1]):
            layers[folder] = int(cells[0])
    allowed = set()
    for cells in table_rows(lines, 'from'):
        for source in folders_of(cells[0]):
            for target in folders_of(cells[1]):
                allowed.add((source, target))
    if not layers:
        sys.exit(f'{path}: no layer table ("| layer | folders | ... |")')
    return layers, allowed


def include_paths(root, compile_commands):
    """File -> its include paths, and folder -> the include path lists of its files."""
    by_file, by_folder = {}, collections.defaultdict(list)
    if not compile_commands:
        return by_file, by_folder
    with open(compile_commands, encoding='utf-8') as f:
        entries = json.load(f)
    for e in entries:
        args = e['arguments'] if 'arguments' in e else shlex.split(e['command'])
        paths = []
        for i, a in enumerate(args):
            if a == '-I' and i + 1 < len(args):
                paths.append(args[i + 1])
            elif a.startswith('-I'):
                paths.append(a[2:])
        paths = [os.path.normpath(os.path.join(e.get('directory', root), p)) for p in paths]
        file = os.path.normpath(os.path.join(e.get('directory', root), e['file']))
        by_file[file] = paths
        by_folder[os.path.dirname(file)].append(paths)
    return by_file, by_folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('root')
    parser.add_argument('--compile-commands')
    parser.add_argument('--pretend', action='append', default=[])
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    layers, allowed = read_architecture(root)
    by_file, by_folder = include_paths(root, args.compile_commands)

    def folder_of(rel):
        parts = rel.split('/')
        for n in range(len(parts) - 1, 0, -1):
            if '/'.join(parts[:n]) in layers:
                return '/'.join(parts[:n])
        return None

    sources, unknown = [], set()
    headers = collections.defaultdict(list)  # file name -> product headers of that name
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        # build folders (build, build-asan, ...: /build*/ to git) hold generated sources
        if not os.path.isdir(path) or top.startswith('.') or top.startswith('build') or top in NOT_PRODUCT:
            continue
        for dirpath, dirnames, names in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(names):
                if not name.endswith(SOURCE_EXT):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, '/')
                if folder_of(rel) is None:
                    unknown.add('/'.join(rel.split('/')[:2 if top == 'lib' else 1]))
                    continue
                sources.append(rel)
                if name.endswith(HEADER_EXT):
                    headers[name].append(rel)
    if unknown:
        for folder in sorted(unknown):
            print(f'{folder}/: holds sources but is in no layer (docs/architecture.md, the layer table)')
        return 1

    # A file without a compile command of its own takes those of its folder's files, or else of the
    # targets that have its folder on their include path.
    seen_from = collections.defaultdict(list)
    for paths in by_file.values():
        for p in paths:
            seen_from[p].append(paths)

    def paths_of(rel):
        full = os.path.join(root, rel)
        if full in by_file:
            return [by_file[full]]
        folder = os.path.dirname(full)
        return by_folder.get(folder) or seen_from.get(folder) or [[]]

    def resolve(rel, form, name):
        """The product file an include names, None for a system or third-party header; a list when
        only the file name says which product headers it might be."""
        first = [os.path.dirname(os.path.join(root, rel))] if form == '"' else []
        for paths in paths_of(rel):
            for folder in first + paths:
                full = os.path.normpath(os.path.join(folder, name))
                if os.path.isfile(full):
                    inside = os.path.relpath(full, root).replace(os.sep, '/')
                    if inside.startswith('../') or inside.split('/')[0] in NOT_PRODUCT:
                        return None
                    return inside if folder_of(inside) else None
        return headers.get(os.path.basename(name)) or None

    pretend = collections.defaultdict(list)
    for item in args.pretend:
        path, _, header = item.partition(':')
        if not header.startswith(('<', '"')):
            header = f'"{header}"'
        pretend[os.path.normpath(path).replace(os.sep, '/')].append(header)

    wrong, used = 0, set()
    for rel in sources:
        own = folder_of(rel)
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
            lines = f.read().splitlines()
        lines += [f'#include {h}' for h in pretend.get(rel, [])]
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            form, name = m.groups()
            target = resolve(rel, form, name)
            if target is None:
                continue
            targets = {folder_of(t) for t in ([target] if isinstance(target, str) else target)}
            if own in targets:
                continue
            # only where every header of that name is wrong (a name alone does not say which)
            bad = []
            for to in sorted(targets):
                allowance = next(((a, b) for a, b in allowed if b == to and (a == own or rel.startswith(a + '/'))),
                                 None)
                if allowance:
                    used.add(allowance)
                    bad = []
                    break
                if layers[to] >= layers[own]:
                    bad.append(to)
            if len(bad) < len(targets):
                continue
            shown = f'<{name}>' if form == '<' else f'"{name}"'
            where = ', '.join(t + '/' for t in bad)
            kind = 'higher layer' if all(layers[t] > layers[own] for t in bad) else 'same layer'
            print(f'{rel}:{number}: includes {shown} of the {kind} {where}')
            wrong += 1
    for a, b in sorted(allowed - used):
        print(f'note: no include of {b}/ from {a}/ is left; its line in docs/architecture.md can go')
    if wrong:
        order = collections.defaultdict(list)
        for folder, layer in layers.items():
            order[layer].append(folder)
        print(f'{wrong} include(s) run upward or sideways and are not allowed; the layers, lowest first: '
              + ' < '.join(', '.join(sorted(order[k])) for k in sorted(order))
              + ' (docs/architecture.md)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
