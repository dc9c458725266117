#!/usr/bin/env python3
"""Lists the romanised (Japanese) parts of the tree's file, class and function names that the glossary
of docs/architecture.md does not cover; fails when there is one.

The names are the source files' names and the class, struct, union, enum, namespace and function
names that universal-ctags finds. Each name is split into its parts (at underscores, digits and
case changes; the acronyms of glossary_words.txt are parts of their own); parts of fewer than three
letters are left out. A part is English when the system word list (/usr/share/dict/american-english,
Debian package wamerican) has it in lower case, or glossary_words.txt lists it as English (code
abbreviations and technical words the list lacks); glossary_words.txt also names the romanised
words that happen to be English words too, which are always checked. Every other part must be a
part of a name in the first column of the glossary table.

Usage: glossary_check.py SOURCE_ROOT [--dictionary FILE] [--all]
  --all lists every romanised part with the glossary's entry for it, not only the uncovered ones.
"""
import argparse
import collections
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# build folders (build, build-asan, ...) hold generated sources
SKIP = {'docs', 'cmake', '.git'}
SOURCE_EXT = ('.h', '.hpp', '.inc', '.cpp', '.c')
KINDS = 'cfgnpsu'  # class, function, enum, namespace, prototype, struct, union
CAMEL = re.compile(r'[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+')


def read_words(path):
    sections = collections.defaultdict(set)
    section = None
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if line.startswith('[') and line.endswith(']'):
                section = line[1:-1]
            elif line:
                sections[section].update(line.split())
    return sections


def splitter(acronyms):
    marked = re.compile('|'.join(sorted(map(re.escape, acronyms), key=len, reverse=True))) if acronyms else None

    def split(name):
        if marked:
            name = marked.sub(lambda m: f'_{m.group(0)}_', name)
        return [p.lower() for chunk in re.split(r'[^A-Za-z]+', name) for p in CAMEL.findall(chunk) if len(p) >= 3]
    return split


def glossary(root, split):
    """Name part -> the glossary entry (first column) that covers it."""
    with open(os.path.join(root, 'docs', 'architecture.md'), encoding='utf-8') as f:
        text = f.read()
    start = text.find('## Glossary')
    covered, inside = {}, False
    for line in text[start:].splitlines()[1:]:
        if line.startswith('## '):
            break
        cells = [c.strip() for c in line.strip().strip('|').split('|')] if line.startswith('|') else None
        if not cells:
            continue
        if cells[0] == 'name':
            inside = True
        elif inside and not set(cells[0]) <= set('-: '):
            for name in re.findall(r'[A-Za-z][A-Za-z-]*', cells[0]):
                if name not in ('also',):
                    for part in split(name):
                        covered.setdefault(part, cells[0])
    return covered


def names(root):
    """Every file, class and function name of the tree, with a file it is in."""
    folders = sorted(d for d in os.listdir(root)
                     if os.path.isdir(os.path.join(root, d)) and d not in SKIP and not d.startswith(('.', 'build')))
    found = {}
    for folder in folders:
        for dirpath, dirnames, files in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_EXT):
                    rel = os.path.relpath(os.path.join(dirpath, name), root)
                    found.setdefault(os.path.splitext(name)[0], rel)
    tags = subprocess.run(['ctags', '-R', '--languages=C++', '--langmap=C++:+.h.inc', f'--kinds-C++={KINDS}',
                           '--output-format=json', '-f', '-'] + folders,
                          cwd=root, capture_output=True, text=True, check=True).stdout
    for line in tags.splitlines():
        tag = json.loads(line)
        name = tag.get('name', '')
        if tag.get('_type') == 'tag' and not name.startswith('__anon') and not name.startswith('operator'):
            found.setdefault(name, tag.get('path', ''))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('root')
    parser.add_argument('--dictionary', default='/usr/share/dict/american-english')
    parser.add_argument('--all', action='store_true')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    words = read_words(os.path.join(HERE, 'glossary_words.txt'))
    try:
        with open(args.dictionary, encoding='utf-8') as f:
            english = {w.strip() for w in f if w[:1].islower()}
    except OSError:
        sys.exit(f'{args.dictionary}: no English word list (the Debian package wamerican, tools/setup.sh)')
    english = (english | words['english']) - words['romanised']
    split = splitter(words['acronyms'])
    covered = glossary(root, split)

    romanised = collections.defaultdict(list)  # part -> names it is in
    for name, where in sorted(names(root).items()):
        for part in split(name):
            if part not in english:
                romanised[part].append((name, where))
    missing = sorted(p for p in romanised if p not in covered)
    if args.all:
        for part in sorted(romanised):
            print(f'{part}: {covered.get(part, "NOT IN THE GLOSSARY")}')
    for part in missing:
        name, where = romanised[part][0]
        print(f'{where}: "{name}": the part "{part}" is not in the glossary of docs/architecture.md '
              f'(if it is English, add it to tools/glossary_words.txt)')
    print(f'{len(romanised)} romanised name parts, {len(romanised) - len(missing)} in the glossary, '
          f'{len(missing)} missing')
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
