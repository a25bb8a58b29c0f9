#!/usr/bin/env python3
"""Ours against each peer, from one Google Benchmark run in JSON.

Reads the medians of the repetitions (CPU time of the benchmark's thread)
and prints, for every benchmark family with an `ours` member
(BM_Something/<set>/ours), the median time of ours and ours / peer for each
other member, the families in order of their names (with random
interleaving the run lists them shuffled). Below 1.00 ours is faster.

    bench/ratio_table.py run.json
"""
import json
import re
import sys
from collections import OrderedDict


def medians(path):
    with open(path) as f:
        run = json.load(f)
    entries = run["benchmarks"]
    repeated = any(b.get("run_type") == "aggregate" for b in entries)
    out = OrderedDict()
    for b in entries:
        if repeated and (b.get("run_type") != "aggregate" or b.get("aggregate_name") != "median"):
            continue
        if b.get("error_occurred"):
            continue
        out[b.get("run_name", b["name"])] = (b["cpu_time"], b.get("time_unit", "ns"))
    return run.get("context", {}), out


def natural_key(name):
    """Sorts names with their numbers as numbers: rgba8_64 before rgba8_512."""
    return [int(part) if part.isdigit() else part for part in re.split(r"(\d+)", name)]


def main():
    context, times = medians(sys.argv[1])
    families = OrderedDict()
    for name, value in times.items():
        family, _, member = name.rpartition("/")
        families.setdefault(family, OrderedDict())[member] = value
    peers = []
    for members in families.values():
        for member in members:
            if member != "ours" and member not in peers:
                peers.append(member)
    load = context.get("load_avg")
    if load:
        print("load average at start: " + ", ".join(f"{x:.2f}" for x in load))
    print("| benchmark | ours (median CPU) | " + " | ".join(f"ours / {p}" for p in peers) + " |")
    print("|---|---:|" + "---:|" * len(peers))
    for family, members in sorted(families.items(), key=lambda item: natural_key(item[0])):
        if "ours" not in members:
            continue
        ours, unit = members["ours"]
        cells = []
        for p in peers:
            cells.append(f"{ours / members[p][0]:.2f}" if p in members and members[p][0] > 0 else "")
        print(f"| {family} | {ours:.1f} {unit} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
