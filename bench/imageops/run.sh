#!/usr/bin/env bash
# The picture viewer's image operations on a generated 6000 x 4000 picture, against the plain
# OpenCV calls doing the same work (in the benchmark program) and against ImageMagick's convert
# for the comparable operations, in one table. Goals: within 1.3x of OpenCV, and at least 5x
# faster than convert.
#
#   bench/imageops/run.sh
#
# Environment:
#   BUILD_DIR       configured build folder (default: build; a relative folder is taken from the
#                   repository root); the benchmark program is built there first
#   ROUNDS          measured rounds of ours and of OpenCV for each operation (default 5)
#   CONVERT_ROUNDS  runs of each convert command (default 3)
#   SIZE            picture size (default 6000x4000)
#   CONVERT         the convert program (default: Debian's ImageMagick 6, installed when missing)
#   NO_CONVERT      when set, ImageMagick is not timed
#
# convert reads the same pixels from an MPC file (ImageMagick's own memory-mapped format) in a
# folder in /dev/shm, so that reading costs almost nothing, and writes to null:. Its time for an
# operation is the median of its runs less the median of a run that only reads the picture.
# Its pixel cache may spill to files when Debian's resource policy (256 MiB of memory) is
# exceeded; MAGICK_TEMPORARY_PATH points those files into the same memory-backed folder.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
rounds=${ROUNDS:-5}
convert_rounds=${CONVERT_ROUNDS:-3}
size=${SIZE:-6000x4000}
convert=${CONVERT:-convert}
[[ "$size" =~ ^([0-9]+)x([0-9]+)$ ]] || die "SIZE must look like 6000x4000"
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}

bench=$(bench_program vvi_bench_imageops)

parent=/dev/shm
[[ -d "$parent" && -w "$parent" ]] || parent=${TMPDIR:-/tmp}
work=$(mktemp -d -p "$parent")
trap 'rm -rf "$work"' EXIT

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Median time in ms of `convert picture.mpc ARGS... null:`; nothing when convert fails (its
# Canny detector, for one, aborts on large pictures under Debian's resource policy).
time_convert() {
    local i start times=()
    for ((i = 0; i < convert_rounds; i++)); do
        start=$(now_ms)
        if ! MAGICK_TEMPORARY_PATH="$work" "$convert" "$work/picture.mpc" "$@" null: >/dev/null 2>&1; then
            echo "convert failed: $* (no ImageMagick figure for it)" >&2
            return 0
        fi
        times+=($(($(now_ms) - start)))
    done
    printf '%s\n' "${times[@]}" | median
}

times="$work/convert-times.tsv"
: >"$times"
if [[ -z "${NO_CONVERT:-}" && -z "${CONVERT:-}" ]]; then
    # Debian's ImageMagick 6, called by its own name so that no other "convert" stands in.
    if ! dpkg-query -W -f='${Status}' imagemagick-6.q16 2>/dev/null | grep -q 'install ok installed'; then
        [[ $(id -u) -eq 0 ]] || die "ImageMagick is missing (install imagemagick as root, or set NO_CONVERT=1)"
        echo "Installing imagemagick" >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends imagemagick >&2 ||
            die "cannot install imagemagick"
    fi
    convert=convert-im6.q16
fi
if [[ -z "${NO_CONVERT:-}" ]]; then
    command -v "$convert" >/dev/null || die "no $convert (set NO_CONVERT=1 to skip ImageMagick)"
    "$bench" --write-picture "$work/picture.ppm" --size "$size" || die "cannot write the picture"
    "$convert" "$work/picture.ppm" "$work/picture.mpc"
    "$convert" "$work/picture.ppm" -quality 90 "$work/picture.jpg"
    rm -f "$work/picture.ppm"

    fill='#4080c0' # the benchmark program's fill colour
    resampled="$((width * 3 / 4))x$((height * 3 / 4))!"
    canvas="$((width + width / 6))x$((height + height / 8))"
    crop="$((width / 2))x$((height / 2))+$((width / 6))+$((height / 4))"
    # Operation name (as the benchmark program prints it) | convert arguments. Turning is
    # counter-clockwise in our program and clockwise in convert, hence the minus signs.
    operations=(
        "flip|-flip"
        "reverse|-flop"
        "rotate 30|-background $fill -rotate -30"
        "rotate 90|-rotate -90"
        "wave|-background $fill -wave 10x10"
        "resample 3/4|-sample $resampled"
        "canvas|-background $fill -gravity NorthWest -extent $canvas"
        "crop|-crop $crop +repage"
        "blur|-blur 2x1"
        "median 5x5|-statistic Median 5x5"
        "sharpen|-unsharp 4x2+1+0"
        "remove noise|-define convolve:scale=! -morphology Convolve:20 Square:1"
        "edges (vs Canny)|-canny 0x1+10%+30%"
        "fill|-fill $fill -colorize 100"
        "count colours (vs calcHist)|-format %k -identify"
        "invert|-negate"
        "brightness|-evaluate multiply 1.1"
        "contrast 50|-function Polynomial 1.5,-0.25"
        "hue +120 (vs 8-bit HLS)|-modulate 100,100,166.667"
        "saturation -50 (vs 8-bit HLS)|-modulate 100,50,100"
        "luminosity +40 (vs 8-bit HLS)|-modulate 140,100,100"
        "intensity +60,0,-60|-channel R -level 0,76.47% -channel B -level 23.53%,100% +channel"
        "gamma 2|-gamma 2"
        "grey|-colorspace Gray"
    )
    echo "Timing ImageMagick ($("$convert" -version | head -1 | cut -d' ' -f2-4)), $convert_rounds runs each..." >&2
    baseline=$(time_convert)
    echo "convert reading the picture alone: $baseline ms (taken off every figure)" >&2
    # Opening is timed in full: reading the JPEG is the work.
    for ((i = 0; i < convert_rounds; i++)); do
        start=$(now_ms)
        "$convert" "$work/picture.jpg" null: >/dev/null || die "convert cannot read the JPEG"
        echo $(($(now_ms) - start))
    done | median | awk '{ printf "open JPEG\t%.0f\n", $1 }' >>"$times"
    for entry in "${operations[@]}"; do
        name=${entry%%|*}
        read -ra arguments <<<"${entry#*|}"
        ms=$(time_convert "${arguments[@]}")
        [[ -n "$ms" ]] || continue
        awk -v name="$name" -v ms="$ms" -v base="$baseline" \
            'BEGIN { printf "%s\t%.0f\n", name, (ms > base ? ms - base : 0) }' >>"$times"
    done
fi

"$bench" --rounds "$rounds" --size "$size" --convert-times "$times"
