#!/usr/bin/env bash
# Times batch generation: 100,000 Code 128 PNG files and 10,000 PDF417 PNG
# files, barkit on one thread and on every core, beside the peer's own batch
# mode on the same input, in the same run. Usage: bench/batch.sh [COUNT_SCALE]
# [RUNS] (a scale of 0.1 makes a tenth of the files; each row is the median
# of RUNS runs, 3 by default, as a disk's pace varies from run to run).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scale="${1:-1}"
runs="${2:-3}"
"$here/barkit" --version >/dev/null
tool="$here/build/tools/barkit"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cores="$(nproc)"

count() { /usr/bin/python3 -c "print(max(1, int($1 * $scale)))"; }
seconds() { /usr/bin/python3 -c "import time; print(time.monotonic())"; }

run() {  # label, files, command...
  local label="$1" files="$2"
  shift 2
  local times=() made=0
  for ((i = 0; i < runs; ++i)); do
    rm -rf "$work/out" && mkdir "$work/out"
    local start end
    start="$(seconds)"
    "$@" >/dev/null 2>&1
    end="$(seconds)"
    made="$(find "$work/out" -type f | wc -l)"
    times+=("$(/usr/bin/python3 -c "print($end - $start)")")
  done
  local list
  list="$(IFS=,; echo "${times[*]}")"
  /usr/bin/python3 -c "import statistics; t=statistics.median([$list]); print(f'| $label | $made | {t:.2f} s | {$made/t:,.0f} |')"
}

code128="$(count 100000)"
pdf417="$(count 10000)"
seq -f "ITEM-%07g-Ab" 1 "$code128" > "$work/code128.txt"
/usr/bin/python3 - "$work/pdf417.txt" "$pdf417" <<'PY'
import random, sys
random.seed(7)
with open(sys.argv[1], "w") as f:
    for i in range(int(sys.argv[2])):
        f.write(f"TICKET {i:06d} SEAT {random.randint(1, 999)} ROW {random.choice('ABCDEFGH')} "
                f"GATE {random.randint(1, 40)} VALID 2026-12-{random.randint(1, 31):02d}\n")
PY

echo "| run | files | time | files/s |"
echo "|---|---:|---:|---:|"
run "code128, barkit, 1 thread" "$code128" "$tool" -t code128 --height 100 --batch "$work/code128.txt" --threads 1 -o "$work/out/{n:07}.png"
run "code128, barkit, $cores threads" "$code128" "$tool" -t code128 --height 100 --batch "$work/code128.txt" --threads "$cores" -o "$work/out/{n:07}.png"
run "code128, zint --batch" "$code128" zint -b 20 --height 50 --batch -i "$work/code128.txt" -o "$work/out/~~~~~~~.png"
run "pdf417, barkit, 1 thread" "$pdf417" "$tool" -t pdf417 --batch "$work/pdf417.txt" --threads 1 -o "$work/out/{n:06}.png"
run "pdf417, barkit, $cores threads" "$pdf417" "$tool" -t pdf417 --batch "$work/pdf417.txt" --threads "$cores" -o "$work/out/{n:06}.png"
run "pdf417, zint --batch" "$pdf417" zint -b 55 --batch -i "$work/pdf417.txt" -o "$work/out/~~~~~~.png"
