"""Prints the benchmark table: one row per symbol, ours beside the peer's."""
import json
import platform
import sys


def rate(entry):
    # Symbols per second: the items per second, else 1 / time.
    for key in ("items_per_second", "symbols/s"):
        if key in entry:
            return entry[key]
    seconds = entry["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[entry["time_unit"]]
    return 1 / seconds


def main(paths):
    # Several runs of the same benchmarks: each row takes its fastest.
    rows = {}
    for path in paths:
        with open(path) as f:
            report = json.load(f)
        for entry in report["benchmarks"]:
            if entry.get("run_type", "iteration") != "iteration":
                continue
            name = entry.get("run_name", entry["name"])
            row, _, who = name.rpartition("/")
            best = rows.setdefault(row, {})
            best[who] = max(best.get(who, 0), rate(entry))
    context = report["context"]
    print(f"{platform.processor() or platform.machine()}, {context['num_cpus']} cores at "
          f"{context['mhz_per_cpu']} MHz; one core, each row the fastest of {len(paths)} runs\n")
    # "barkit" draws one bit a pixel (what the tool writes), "barkit rgb"
    # 24 bits a pixel as the peer's buffer holds.
    print("| symbol | barkit 1-bit (symbols/s) | barkit rgb (symbols/s) | zint (symbols/s) "
          "| 1-bit / zint | rgb / zint |")
    print("|---|---:|---:|---:|---:|---:|")
    fmt = lambda v: f"{v:,.0f}" if v else "-"
    ratio = lambda a, b: f"{a / b:.1f}x" if a and b else ""
    for row, who in rows.items():
        ours, rgb, peer = who.get("barkit"), who.get("barkit rgb"), who.get("zint")
        print(f"| {row} | {fmt(ours)} | {fmt(rgb)} | {fmt(peer)} | {ratio(ours, peer)} | {ratio(rgb, peer)} |")


if __name__ == "__main__":
    main(sys.argv[1:])
