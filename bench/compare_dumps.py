#!/usr/bin/env python3
"""Compares two dumps of bench_plan (anchor-dump, newmark-dump, prepare-dump) made by two builds.

Usage: compare_dumps.py BEFORE AFTER [TOLERANCE]
Lines must match in number and in their words; numbers may differ by TOLERANCE relative to the larger
magnitude (default 1e-12). Prints the count of lines that differ and the worst relative difference with
its place; exits 1 when a line's words differ or a number differs by more than the tolerance.
"""
import sys


def number(word):
    try:
        return float(word.strip(':,[]'))
    except ValueError:
        return None


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    with open(sys.argv[1]) as f:
        before = f.read().splitlines()
    with open(sys.argv[2]) as f:
        after = f.read().splitlines()
    tolerance = float(sys.argv[3]) if len(sys.argv) > 3 else 1e-12
    failed = len(before) != len(after)
    if failed:
        print(f'line counts differ: {len(before)} and {len(after)}')
    differing, worst, where = 0, 0.0, None
    for no, (a, b) in enumerate(zip(before, after), 1):
        if a == b:
            continue
        differing += 1
        wa, wb = a.replace('/', ' ').split(), b.replace('/', ' ').split()
        if len(wa) != len(wb):
            print(f'line {no}: words differ\n  {a[:120]}\n  {b[:120]}')
            failed = True
            continue
        for u, v in zip(wa, wb):
            if u == v:
                continue
            x, y = number(u), number(v)
            if x is None or y is None:
                print(f'line {no}: {u} and {v}')
                failed = True
                continue
            rel = abs(x - y) / max(abs(x), abs(y))
            if rel > worst:
                worst, where = rel, (no, u, v)
    print(f'{differing} lines differ; worst relative difference {worst:.3g}' +
          (f' at line {where[0]} ({where[1]} and {where[2]})' if where else ''))
    return 1 if failed or worst > tolerance else 0


if __name__ == '__main__':
    sys.exit(main())
