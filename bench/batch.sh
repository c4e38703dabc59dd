#!/usr/bin/env bash
# Times batch generation: 100,000 Code 128 PNG files and 10,000 PDF417 PNG
# files, barkit on one thread and on every core, beside the peer's own batch
# mode on the same input, in the same run. Usage: bench/batch.sh [COUNT_SCALE]
# [RUNS] (a scale of 0.1 makes a tenth of the files; each row is the fastest
# of RUNS runs, 3 by default, as a disk's pace varies from run to run).
# Each row gives the processor time a file took, in the program and in the
# kernel; the last rows write as many files of the PDF417 batch's mean size
# with no symbol made, as barkit writes them and by a plain create and
# write, to show what the files cost by themselves on this file system.
set -euo pipefail
export LC_ALL=C  # a decimal point in the clock readings
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scale="${1:-1}"
runs="${2:-3}"
"$here/barkit" --version >/dev/null
tool="$here/build/tools/barkit"
bench_build="$here/build-bench"
cmake -S "$here" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBARKIT_BENCH=ON -DBARKIT_TESTS=OFF >/dev/null
ninja -C "$bench_build" barkit_files_alone >/dev/null
files_alone="$bench_build/bench/barkit_files_alone"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cores="$(nproc)"

count() { /usr/bin/python3 -c "print(max(1, int($1 * $scale)))"; }
seconds() { echo "$EPOCHREALTIME"; }  # bash 5: no process to start

# Each run of the table times every row once, and the rows take their
# fastest run: interference only ever slows a run down, and a slow spell of
# the machine (or the disk) falls on all rows of that run alike.
declare -a labels=() commands=() best=() made=() user=() system=()
row() {  # label, command...
  labels+=("$1")
  shift
  commands+=("$(printf '%q ' "$@")")
}

# The fastest run of a row keeps its processor times (bash's own clock of
# the command: user and system seconds, children included).
TIMEFORMAT='%3U %3S'
time_row() {  # index
  local i="$1" start end cpu
  rm -rf "$work/out" && mkdir "$work/out"
  start="$(seconds)"
  cpu="$({ time eval "${commands[$i]}" >/dev/null 2>&1 || true; } 2>&1)"
  end="$(seconds)"
  made[$i]="$(find "$work/out" -type f | wc -l)"
  if /usr/bin/python3 -c "import sys; b = '${best[$i]:-}'; sys.exit(0 if not b or $end - $start < float(b) else 1)"; then
    best[$i]="$(/usr/bin/python3 -c "print($end - $start)")"
    read -r "user[$i]" "system[$i]" <<<"$cpu"
  fi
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

row "code128, barkit, 1 thread" "$tool" -t code128 --height 100 --batch "$work/code128.txt" --threads 1 -o "$work/out/{n:07}.png"
row "code128, barkit, $cores threads" "$tool" -t code128 --height 100 --batch "$work/code128.txt" --threads "$cores" -o "$work/out/{n:07}.png"
row "code128, zint --batch" zint -b 20 --height 50 --batch -i "$work/code128.txt" -o "$work/out/~~~~~~~.png"
row "pdf417, barkit, 1 thread" "$tool" -t pdf417 --batch "$work/pdf417.txt" --threads 1 -o "$work/out/{n:06}.png"
row "pdf417, barkit, $cores threads" "$tool" -t pdf417 --batch "$work/pdf417.txt" --threads "$cores" -o "$work/out/{n:06}.png"
row "pdf417, zint --batch" zint -b 55 --batch -i "$work/pdf417.txt" -o "$work/out/~~~~~~.png"

# The files alone: as many as the PDF417 batch, of its mean size.
rm -rf "$work/out" && mkdir "$work/out"
"$tool" -t pdf417 --batch "$work/pdf417.txt" -o "$work/out/{n:06}.png" >/dev/null 2>&1
pdf417_bytes="$(/usr/bin/python3 -c "import os, sys; d = sys.argv[1]; s = [os.path.getsize(os.path.join(d, f)) for f in os.listdir(d)]; print(round(sum(s) / len(s)))" "$work/out")"
row "$pdf417 files of $pdf417_bytes bytes alone, as barkit writes them" "$files_alone" whole "$work/out" "$pdf417" "$pdf417_bytes"
row "$pdf417 files of $pdf417_bytes bytes alone, plain create and write" "$files_alone" plain "$work/out" "$pdf417" "$pdf417_bytes"

for ((r = 0; r < runs; ++r)); do
  for ((i = 0; i < ${#labels[@]}; ++i)); do time_row "$i"; done
done

echo "| run | files | time (fastest of $runs) | files/s | µs a file, program | µs a file, kernel |"
echo "|---|---:|---:|---:|---:|---:|"
for ((i = 0; i < ${#labels[@]}; ++i)); do
  /usr/bin/python3 -c "t = ${best[$i]}; n = ${made[$i]}; u = ${user[$i]}; k = ${system[$i]}
print(f'| ${labels[$i]} | {n} | {t:.2f} s | {n / t:,.0f} | {u * 1e6 / n:.0f} | {k * 1e6 / n:.0f} |')"
done
