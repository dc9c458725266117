#!/usr/bin/env python3
"""Fails when a product source includes a header of a higher layer.

The layers, lowest first, are listed in LAYERS; folders of one layer may include each other. Every
top-level folder that holds sources is either a layer or outside the product (NOT_PRODUCT); a new
folder that is neither stops the check, so that it cannot slip past it.

An include is resolved by its file name against the headers of the product folders: a header that
sits in the including file's own top-level folder is that folder's; otherwise the include is upward
only when every folder holding a header of that name is higher than the including file's.

Usage: check_layers.py SOURCE_ROOT [--pretend FILE:HEADER]
  --pretend adds an include of HEADER to FILE (a path below SOURCE_ROOT) before checking; the
  layer test uses it to show that an upward include is caught.
"""
import argparse
import collections
import os
import re
import sys

LAYERS = [
    ['lib', 'res'],
    ['site'],
    ['cadinput'],
    ['frame'],
    ['input', 'calc', 'repeat', 'checklist', 'cad_export'],
    ['print'],
    ['print_stability', 'print_works', 'word_stability', 'word_works'],
    ['app'],
]
NOT_PRODUCT = {'tests', 'bench', 'examples', 'tools', 'docs', 'cmake', 'build'}
HEADER_EXT = ('.h', '.hpp', '.inc')
SOURCE_EXT = HEADER_EXT + ('.cpp', '.c')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('root')
    parser.add_argument('--pretend', action='append', default=[])
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    rank = {folder: i for i, folders in enumerate(LAYERS) for folder in folders}

    headers = collections.defaultdict(set)  # file name -> top-level folders holding it
    sources = []
    unknown = set()
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        # build folders (build, build-asan, ...: /build*/ to git) hold generated sources
        if not os.path.isdir(path) or top.startswith('.') or top.startswith('build') or top in NOT_PRODUCT:
            continue
        for dirpath, _, names in os.walk(path):
            for name in names:
                if not name.endswith(SOURCE_EXT):
                    continue
                if top not in rank:
                    unknown.add(top)
                    continue
                if name.endswith(HEADER_EXT):
                    headers[name].add(top)
                sources.append(os.path.relpath(os.path.join(dirpath, name), root))
    if unknown:
        for top in sorted(unknown):
            print(f'{top}/: holds sources but is in no layer (tools/check_layers.py, LAYERS)')
        return 1

    pretend = collections.defaultdict(list)
    for item in args.pretend:
        path, _, header = item.partition(':')
        pretend[os.path.normpath(path)].append(header)

    upward = 0
    for rel in sources:
        own = rel.split(os.sep)[0]
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
            lines = f.read().splitlines()
        lines += [f'#include "{h}"' for h in pretend.get(rel, [])]
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            holders = headers.get(os.path.basename(m.group(1)), set())
            if not holders or own in holders:
                continue
            if all(rank[h] > rank[own] for h in holders):
                where = ', '.join(sorted(h + '/' for h in holders))
                print(f'{rel}:{number}: includes "{m.group(1)}" of the higher layer {where}')
                upward += 1
    if upward:
        print(f'{upward} include(s) run upward; the layers, lowest first: '
              + ' < '.join('/'.join(folders) for folders in LAYERS))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
