#!/usr/bin/env bash
# Start-up time of vvi against Debian's ristretto image viewer: the time from starting the process
# to its main window being shown, for both programs in one run on one Xvfb display.
#
#   bench/startup/run.sh [VVI_EXECUTABLE]
#
# Environment:
#   BUILD_DIR  build folder holding bin/vvi when no executable is given (default: build; a relative
#              folder is taken from the repository root)
#   ROUNDS     measured rounds (default 15); each round starts both programs once, in alternating
#              order, after one unmeasured warm-up start of each
#   TIMEOUT    seconds to wait for one window (default 60)
#
# Installs ristretto, Xvfb and what it needs to build its helper when they are missing (as root).
# vvi runs from a throwaway copy of its program folder, so nothing is written into the build, and
# both programs get empty configuration, cache and data folders and a session bus of their own
# (when dbus-run-session is there). A program is ended with SIGTERM once its window is shown.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)

vvi_title="Vantorell Virar Izezar"
ristretto_class="ristretto"
# What the build places beside the executable.
shipped_files=(Help Bmps Favorites StartTip.Txt TipHelp.Txt)

die() {
    echo "run.sh: $*" >&2
    exit 1
}

# --- Measuring, inside the X server ---------------------------------------------------------------

# Prints median, minimum and maximum of the numbers given.
statistics() {
    printf '%s\n' "$@" | sort -g | awk '
        { v[NR] = $1 }
        END {
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.1f %.1f %.1f\n", m, v[1], v[NR]
        }'
}

# start_once vvi|ristretto: starts the program once and prints its time in milliseconds.
start_once() {
    local ms
    case "$1" in
    vvi) ms=$("$work/mapwait" --timeout "$timeout" --name "$vvi_title" -- "$work/vvi/vvi" \
        2>>"$work/log") || true ;;
    ristretto) ms=$("$work/mapwait" --timeout "$timeout" --class "$ristretto_class" -- ristretto \
        2>>"$work/log") || true ;;
    esac
    if [[ -z "$ms" ]]; then
        echo "run.sh: $1 did not show its main window" >&3
        exit 1
    fi
    echo "$ms"
}

measure() {
    # Both programs on the X server, the same way.
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb GDK_BACKEND=x11

    start_once vvi >/dev/null
    start_once ristretto >/dev/null

    local vvi_times=() ristretto_times=() round
    for ((round = 1; round <= rounds; ++round)); do
        if ((round % 2)); then
            vvi_times+=("$(start_once vvi)")
            ristretto_times+=("$(start_once ristretto)")
        else
            ristretto_times+=("$(start_once ristretto)")
            vvi_times+=("$(start_once vvi)")
        fi
        printf '.' >&3
    done
    printf '\n' >&3

    local v r
    read -r -a v <<<"$(statistics "${vvi_times[@]}")"
    read -r -a r <<<"$(statistics "${ristretto_times[@]}")"
    {
        echo "Start-up to main window shown, $rounds rounds, in ms (Xvfb):"
        printf '%-10s %9s %9s %9s\n' program median min max
        printf '%-10s %9s %9s %9s\n' vvi "${v[@]}" ristretto "${r[@]}"
        awk -v a="${v[0]}" -v b="${r[0]}" \
            'BEGIN { if (b > 0) printf "ratio vvi/ristretto (medians): %.2f\n", a / b }'
    } >&4
}

if [[ "${VVI_BENCH_STAGE:-}" == measure ]]; then
    work=$VVI_BENCH_WORK
    rounds=$VVI_BENCH_ROUNDS
    timeout=$VVI_BENCH_TIMEOUT
    measure
    exit 0
fi

# --- Preparing ------------------------------------------------------------------------------------

rounds=${ROUNDS:-15}
timeout=${TIMEOUT:-60}
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || die "ROUNDS must be a positive whole number"
[[ "$timeout" =~ ^[1-9][0-9]*$ ]] || die "TIMEOUT must be a positive whole number of seconds"

if [[ $# -ge 1 ]]; then
    vvi=$1
else
    build_dir=${BUILD_DIR:-build}
    [[ "$build_dir" == /* ]] || build_dir="$repo/$build_dir"
    vvi="$build_dir/bin/vvi"
fi
[[ -x "$vvi" ]] || die "no vvi executable at $vvi (build it: cmake --build <build> --target vvi)"

cc=${CC:-cc}
missing=()
command -v ristretto >/dev/null || missing+=(ristretto)
command -v xvfb-run >/dev/null || missing+=(xvfb)
command -v xauth >/dev/null || missing+=(xauth)
command -v "$cc" >/dev/null || missing+=(gcc)
[[ -e /usr/include/X11/Xlib.h ]] || missing+=(libx11-dev)
if ((${#missing[@]})); then
    [[ $(id -u) -eq 0 ]] || die "missing packages: ${missing[*]} (install them as root)"
    echo "Installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${missing[@]}" >&2 ||
        { apt-get update >&2 && apt-get install -y --no-install-recommends "${missing[@]}" >&2; } ||
        die "cannot install ${missing[*]}"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vvi-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$cc" -O2 -Wall -o "$work/mapwait" "$here/mapwait.c" -lX11 || die "cannot build mapwait"

# The program folder as shipped, without whatever data files earlier runs left in the build.
bin_dir=$(dirname "$vvi")
mkdir "$work/vvi"
cp "$vvi" "$work/vvi/vvi"
for item in "${shipped_files[@]}"; do
    if [[ -e "$bin_dir/$item" ]]; then
        cp -R "$bin_dir/$item" "$work/vvi/"
    fi
done

mkdir -p "$work/config" "$work/cache" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
: >"$work/log"

launcher=()
if command -v dbus-run-session >/dev/null; then
    # A session bus, as on a desktop; without one, each program gives up on it differently.
    launcher=(dbus-run-session --)
fi

# -noreset: the X server would otherwise reset whenever its last client leaves, between two starts,
# and refuse connections meanwhile.
# The programs, the X server and the session bus write to the log; the measuring stage writes its
# messages to file descriptor 3 (standard error) and its report to 4 (standard output).
exec 3>&2 4>&1
if ! env VVI_BENCH_STAGE=measure VVI_BENCH_WORK="$work" VVI_BENCH_ROUNDS="$rounds" \
    VVI_BENCH_TIMEOUT="$timeout" \
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
    XDG_RUNTIME_DIR="$work/runtime" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${launcher[@]}" bash "$here/run.sh" \
    >>"$work/log" 2>&1
then
    echo "run.sh: the measurement failed; the last output of the programs:" >&2
    tail -n 30 "$work/log" >&2
    exit 1
fi
