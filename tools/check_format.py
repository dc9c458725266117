#!/usr/bin/env python3
"""Checks that every C++ source of the tree is formatted by the project's .clang-format.

Lists the files clang-format would change (build folders of any name are skipped) and exits 1 when
there are any. With --fix it formats them in place instead.
"""
import argparse
import os
import subprocess
import sys

EXTENSIONS = ('.cpp', '.h', '.hpp', '.cc')


def sources(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if not os.path.isdir(path) or top.startswith(('.', 'build')):
            if os.path.isfile(path) and top.endswith(EXTENSIONS):
                yield path
            continue
        for dirpath, dirnames, names in os.walk(path):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith(('.', 'build')))
            for name in sorted(names):
                if name.endswith(EXTENSIONS):
                    yield os.path.join(dirpath, name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('root')
    parser.add_argument('--fix', action='store_true')
    parser.add_argument('--clang-format', default='clang-format')
    args = parser.parse_args()
    files = list(sources(args.root))
    bad = []
    for i in range(0, len(files), 100):
        batch = files[i:i + 100]
        if args.fix:
            subprocess.run([args.clang_format, '-i'] + batch, check=True)
            continue
        out = subprocess.run([args.clang_format, '--dry-run'] + batch, capture_output=True, text=True)
        for line in out.stderr.splitlines():
            if ': warning:' in line or ': error:' in line:
                name = os.path.relpath(line.split(':', 1)[0], args.root)
                if name not in bad:
                    bad.append(name)
    for name in bad:
        print(f'{name}: not formatted by .clang-format (tools/check_format.py --fix formats it)')
    print(f'{len(files)} files, {len(bad)} not formatted')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
