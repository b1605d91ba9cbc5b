#!/usr/bin/env bash
# The benchmark behind `make bench`: Tagwise as installed, against surf
# opening the same lesson page, on one private X server (tests/with-display.sh).
# Prints a Markdown table. Needs a built tree (build/default) and surf.
#
#   tools/bench/run.sh                   5 runs of each, 1,000 section changes per Tagwise run
#   RUNS=7 CHANGES=200 tools/bench/run.sh
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
build="$top/build/default"
probe="$build/tools/bench/tagwise_bench_probe"
runs=${RUNS:-5}
changes=${CHANGES:-1000}

if [[ "${1:-}" != --inside ]]; then
    [[ -x "$probe" ]] || { echo "bench: build first (make build): $probe is missing" >&2; exit 1; }
    command -v surf >/dev/null || { echo "bench: surf is missing (tools/install-deps.sh --dev)" >&2; exit 1; }
    work=$(mktemp -d /tmp/tagwise-bench.XXXXXX)
    trap 'rm -rf "$work"' EXIT
    export BENCH_WORK=$work
    "$top/tests/with-display.sh" "$here/run.sh" --inside
    exit
fi

# --- on the private display from here on ---
work=$BENCH_WORK
log="$work/log"

# The installed layout: the program and its pages in a folder of their own.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
program="$work/prefix/bin/tagwise"
pages=$(dirname "$(readlink -f "$program" 2>/dev/null || true)")
if [[ ! -x "$program" || ! -f "$pages/01.dat" ]]; then
    mkdir -p "$work/app"
    cp -r "$build/app/." "$work/app/"
    program="$work/app/tagwise"
    pages="$work/app"
fi

# surf decides what a file is by its name: the same page under an .html name,
# with the same assets beside it.
mkdir -p "$work/surf"
ln -s "$pages/01.dat" "$work/surf/01.html"
ln -s "$pages/assets" "$work/surf/assets"
page_url="file://$work/surf/01.html"

# Each program gets a home and runtime folder of its own for the whole
# benchmark, and the C locale; nothing reaches the real home. The
# calibration run is each program's first start, so the timed ones find
# their home as a returning user's (surf keeps caches and cookies there;
# Tagwise keeps nothing).
isolated() {
    local home="$work/home-$1"
    shift
    mkdir -p "$home"
    [[ -d "$home/runtime" ]] || mkdir -m 700 "$home/runtime"
    (
        unset LANG LANGUAGE ${!LC_*} ${!XDG_*}
        export LANG=C LC_ALL=C HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
            XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
            XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state"
        exec "$probe" "$@"
    ) 2>>"$log"
}

# A page counts as painted when all but this many pixels of the view show
# it: the media players' controls draw their icons on their own timers, so
# a settled Video lesson is not always the same to the pixel (a play icon
# is about 500 pixels; two different lessons differ in tens of thousands).
tolerance=1000

run_probe() {
    if ! isolated "$@"; then
        echo "bench: the probe failed; its log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
}

echo "bench: calibrating (recording what each program shows once settled)" >&2
run_probe tagwise --refs "$work/refs-tagwise" --calibrate --sections -- "$program" >/dev/null
run_probe surf --refs "$work/refs-surf" --calibrate --embed -- surf -e '{xid}' "$page_url" >/dev/null

for i in $(seq "$runs"); do
    echo "bench: run $i of $runs" >&2
    run_probe tagwise --refs "$work/refs-tagwise" --tolerance "$tolerance" --changes "$changes" -- "$program" \
        >"$work/tagwise-$i"
    run_probe surf --refs "$work/refs-surf" --tolerance "$tolerance" --embed -- surf -e '{xid}' "$page_url" \
        >"$work/surf-$i"
done

webkit=$(dpkg-query -W -f='${Version}' libwebkit2gtk-4.0-37 2>/dev/null || echo unknown)
surf_version=$(dpkg-query -W -f='${Version}' surf 2>/dev/null || echo unknown)
python3 - "$work" "$runs" "$changes" "$webkit" "$surf_version" <<'EOF'
import statistics, sys
from pathlib import Path

work, runs, changes, webkit, surf_version = Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]

def read(name):
    values = {}
    for line in (work / name).read_text().splitlines():
        key, value = line.split()
        values.setdefault(key, []).append(float(value))
    return values

tw = [read(f"tagwise-{i}") for i in range(1, runs + 1)]
sf = [read(f"surf-{i}") for i in range(1, runs + 1)]

def per_run(results, key, scale=1.0):
    return [r[key][0] * scale for r in results if key in r]

def every(results, key):
    return [v for r in results for v in r.get(key, [])]

def cell(values, digits):
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}–{max(values):.{digits}f})"

mib = 1 / 1024
start_t, start_s = per_run(tw, "start_ms"), per_run(sf, "start_ms")
pss_t, pss_s = per_run(tw, "pss_start_kib", mib), per_run(sf, "pss_start_kib", mib)
pss_tour = per_run(tw, "pss_tour_kib", mib)
pss_c = per_run(tw, "pss_changes_kib", mib)
first, step = every(tw, "first_ms"), every(tw, "step_ms")

def ratio(a, b):
    return statistics.median(a) / statistics.median(b)

def verdict(ok):
    return "met" if ok else "**missed**"

rows = [
    ("Start → lesson 1 painted (ms)", cell(start_t, 0), cell(start_s, 0),
     f"{ratio(start_t, start_s):.2f}× surf", "≤ 0.5× surf", verdict(ratio(start_t, start_s) <= 0.5)),
    ("Process-tree PSS 3 s after start (MiB)", cell(pss_t, 1), cell(pss_s, 1),
     f"{ratio(pss_t, pss_s):.2f}× surf", "≤ 0.75× surf", verdict(ratio(pss_t, pss_s) <= 0.75)),
    (f"First jump to a section not yet shown (ms, {len(first)} jumps)", cell(first, 1), "–", "",
     "≤ 150 ms median", verdict(statistics.median(first) <= 150)),
    (f"Next / Previous (ms, {len(step)} steps)", cell(step, 1), "–", "",
     "≤ 20 ms median", verdict(statistics.median(step) <= 20)),
    ("Process-tree PSS after a tour of all fourteen (MiB)", cell(pss_tour, 1), "–",
     f"{ratio(pss_tour, pss_s):.2f}× surf", "≤ 0.9× surf", verdict(ratio(pss_tour, pss_s) <= 0.9)),
    (f"Process-tree PSS after {changes:,} further changes (MiB)", cell(pss_c, 1), "–",
     f"{ratio(pss_c, pss_tour):.2f}× after the tour", "≤ 1.1× after the tour", verdict(ratio(pss_c, pss_tour) <= 1.1)),
]
print(f"Median (min–max) of {runs} runs each; Tagwise installed, surf {surf_version} opening the same "
      f"page file; WebKitGTK {webkit}; Xvfb 1024×768.\n")
print("| measure | Tagwise | surf | ratio | goal | |")
print("|---|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
EOF
