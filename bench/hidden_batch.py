#!/usr/bin/env python3
"""Process time of a hidden batch run: `Kalvex7 -gis <example> -hide`, started N times in a scratch
folder (QT_QPA_PLATFORM=offscreen). Prints the mean user+system CPU time and the mean wall time per run.

usage: bench/hidden_batch.py [build-dir] [runs]
"""
import os
import resource
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
exe = os.path.join(build, "bin", "Kalvex7")
example = os.path.abspath(os.path.join(here, "..", "examples", "gis-example.xml"))
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

with tempfile.TemporaryDirectory() as work:
    env["HOME"] = work  # a fresh profile, as on a new machine
    env["XDG_RUNTIME_DIR"] = work
    subprocess.run([exe, "-gis", example, "-hide"], cwd=work, env=env, check=True)  # warm the caches
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    for _ in range(runs):
        subprocess.run([exe, "-gis", example, "-hide"], cwd=work, env=env, check=True)
        if not os.path.exists(os.path.join(work, "FsResult.xml")):
            sys.exit("no FsResult.xml written")
    wall = (time.perf_counter() - t0) / runs
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) / runs
    print(f"hidden -gis run: {cpu * 1000:.1f} ms process time, {wall * 1000:.1f} ms wall, mean of {runs}")
