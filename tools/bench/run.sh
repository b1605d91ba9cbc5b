#!/usr/bin/env bash
# The benchmark behind `make bench`: Tagwise as installed, against surf
# opening the same lesson pages, on one private X server (tests/with-display.sh).
# Prints a Markdown table. Needs a built tree (build/default) and surf.
#
#   tools/bench/run.sh                      5 runs of each, 1,000 further section changes per Tagwise run,
#                                           each run 5 starts of each program
#   RUNS=1 CHANGES=100 STARTS=1 tools/bench/run.sh   a quick look, a few minutes
#   BENCH_KEEP=DIR tools/bench/run.sh       keeps every run's figures and the log in DIR
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
build="$top/build/default"
probe="$build/tools/bench/tagwise_bench_probe"
runs=${RUNS:-5}
starts=${STARTS:-5}
changes=${CHANGES:-1000}

if [[ "${1:-}" != --inside ]]; then
    [[ -x "$probe" ]] || { echo "bench: build first (make build): $probe is missing" >&2; exit 1; }
    command -v surf >/dev/null || { echo "bench: surf is missing (tools/install-deps.sh --dev)" >&2; exit 1; }
    work=$(mktemp -d /tmp/tagwise-bench.XXXXXX)
    keep() {
        if [[ -n "${BENCH_KEEP:-}" ]]; then
            mkdir -p "$BENCH_KEEP"
            cp "$work"/log "$work"/tagwise-* "$work"/surf-* "$BENCH_KEEP"/ 2>/dev/null || true
        fi
        rm -rf "$work"
    }
    trap keep EXIT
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

# surf decides what a file is by its name: the same pages under .html names,
# with the same assets beside them.
mkdir -p "$work/surf"
for page in "$pages"/[0-9][0-9].dat; do
    ln -s "$page" "$work/surf/$(basename "$page" .dat).html"
done
ln -s "$pages/assets" "$work/surf/assets"
page_url="file://$work/surf/01.html"
surf_go="file://$work/surf/{nn}.html"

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
run_probe tagwise --refs "$work/refs-tagwise" --calibrate -- "$program" >/dev/null
run_probe surf --refs "$work/refs-surf" --calibrate --embed --go "$surf_go" -- surf -e '{xid}' "$page_url" >/dev/null

for i in $(seq "$runs"); do
    echo "bench: run $i of $runs" >&2
    run_probe tagwise --refs "$work/refs-tagwise" --tolerance "$tolerance" --changes "$changes" -- "$program" \
        >"$work/tagwise-$i"
    run_probe surf --refs "$work/refs-surf" --tolerance "$tolerance" --embed --go "$surf_go" \
        -- surf -e '{xid}' "$page_url" >"$work/surf-$i"
    # One start is a few tens of milliseconds of two processes' scheduling:
    # more of them, in turns, for the start figure.
    for k in $(seq 2 "$starts"); do
        run_probe tagwise --refs "$work/refs-tagwise" --tolerance "$tolerance" --start-only -- "$program" \
            >"$work/tagwise-$i-start-$k"
        run_probe surf --refs "$work/refs-surf" --tolerance "$tolerance" --start-only --embed --go "$surf_go" \
            -- surf -e '{xid}' "$page_url" >"$work/surf-$i-start-$k"
    done
done

webkit=$(dpkg-query -W -f='${Version}' libwebkit2gtk-4.0-37 2>/dev/null || echo unknown)
surf_version=$(dpkg-query -W -f='${Version}' surf 2>/dev/null || echo unknown)
python3 - "$work" "$runs" "$changes" "$webkit" "$surf_version" "$starts" <<'EOF'
import statistics, sys
from pathlib import Path

work, runs, changes, webkit, surf_version = Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
starts = max(1, int(sys.argv[6]))

def read(name):
    values = {}
    for line in (work / name).read_text().splitlines():
        key, value = line.split()
        values.setdefault(key, []).append(float(value))
    return values

tw = [read(f"tagwise-{i}") for i in range(1, runs + 1)]
sf = [read(f"surf-{i}") for i in range(1, runs + 1)]

def first(result, key, scale=1.0):
    return result[key][0] * scale

def every(results, key):
    return [v for r in results for v in r.get(key, [])]

def cell(values, digits):
    if not values:
        return "–"
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}–{max(values):.{digits}f})"

def verdict(ok):
    return "met" if ok else "**missed**"

mib = 1 / 1024
rows = []

# A figure of both programs: its ratio is taken run by run, each Tagwise run
# against the surf run right after it, and the goal judged on their median.
def paired(measure, key, digits, scale, goal):
    t = [first(r, key, scale) for r in tw]
    s = [first(r, key, scale) for r in sf]
    ratios = [a / b for a, b in zip(t, s)]
    rows.append((measure, cell(t, digits), cell(s, digits), cell(ratios, 2) + "× surf",
                 f"≤ {goal}× surf", verdict(statistics.median(ratios) <= goal)))

def timed(measure, key, surf_key, goal, goal_text):
    values = every(tw, key)
    if not values:
        return
    rows.append((f"{measure} (ms, {len(values):,})", cell(values, 1),
                 cell(every(sf, surf_key), 1) if surf_key else "–", "", goal_text,
                 verdict(statistics.median(values) <= goal)))

# Every start of a run: the full run's and the start-only ones after it.
def run_starts(name, full, i):
    return [first(full, "start_ms")] + [read(f"{name}-{i}-start-{k}")["start_ms"][0] for k in range(2, starts + 1)]

# The start figure: each run's median start, Tagwise against surf, the goal
# judged on the median of the runs' ratios; the cells hold every start.
t_starts = [run_starts("tagwise", full, i) for i, full in enumerate(tw, 1)]
s_starts = [run_starts("surf", full, i) for i, full in enumerate(sf, 1)]
ratios = [statistics.median(a) / statistics.median(b) for a, b in zip(t_starts, s_starts)]
rows.append((f"Start → lesson 1 painted (ms, {runs * starts} starts)", cell(sum(t_starts, []), 0),
             cell(sum(s_starts, []), 0), cell(ratios, 2) + "× surf", "≤ 0.5× surf",
             verdict(statistics.median(ratios) <= 0.5)))
paired("Process-tree PSS 3 s after start (MiB)", "pss_start_kib", 1, mib, 0.75)
timed("First showing of a section: chosen → painted", "first_ms", "first_ms", 150, "≤ 150 ms median")
timed("Next/Previous → page painted", "step_ms", None, 20, "≤ 20 ms median")
timed("Section button → a page shown before, painted", "return_ms", None, 30, "≤ 30 ms median")
paired("Process-tree PSS after the tour of all fourteen (MiB)", "pss_tour_kib", 1, mib, 0.9)
if changes > 0:
    after = [first(r, "pss_changes_kib", mib) for r in tw]
    ratios = [first(r, "pss_changes_kib") / first(r, "pss_tour_kib") for r in tw]
    rows.append((f"Process-tree PSS after {changes:,} further changes (MiB)", cell(after, 1), "–",
                 cell(ratios, 2) + "× tour", "≤ 1.1× tour", verdict(statistics.median(ratios) <= 1.1)))

print(f"Median (min–max) of {runs} runs each ({starts} starts each a run); ratios run by run; Tagwise installed, surf {surf_version} "
      f"opening the same page files; WebKitGTK {webkit}; Xvfb 1024×768.\n")
print("| measure | Tagwise | surf | ratio | goal | |")
print("|---|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
EOF
