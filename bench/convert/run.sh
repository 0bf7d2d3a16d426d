#!/usr/bin/env bash
# Cutting a 10 s selection of a generated 60 s 1280x720 clip (H.264 and AAC in MP4, as cameras
# and phones write them) to AVI through the convert control, against the ffmpeg command doing
# the same work with the same codecs (MPEG-4 Part 2 at quantiser 4 tagged XVID, 16-bit PCM), in
# one run. Goal: the control within 1.2x of ffmpeg.
#
#   bench/convert/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   ROUNDS     measured runs of each, alternating (default 5)
#   START      selection start in seconds (default 25; the clip has a key frame every 10 s, so
#              both sides decode 5 s before the selection and drop it)
#   LENGTH     selection length in seconds (default 10)
#   SOURCE     an existing clip to cut instead of the generated one
#   FFMPEG     the ffmpeg program (default: ffmpeg)
#
# Each figure is for a whole process (start-up, probing, seeking, decoding, encoding, writing):
# its wall time, and its processor time (user + system, all threads), which other work on a
# loaded machine disturbs less. The table shows the medians and their ratios; the goal applies to
# the wall time. Both write to the same memory-backed folder.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
rounds=${ROUNDS:-5}
start=${START:-25}
length=${LENGTH:-10}
ffmpeg=${FFMPEG:-ffmpeg}
command -v "$ffmpeg" >/dev/null || die "no $ffmpeg"
command -v ffprobe >/dev/null || die "no ffprobe"

bench=$(bench_program vvi_bench_convert)

parent=/dev/shm
[[ -d "$parent" && -w "$parent" ]] || parent=${TMPDIR:-/tmp}
work=$(mktemp -d -p "$parent")
trap 'rm -rf "$work"' EXIT

source_clip=${SOURCE:-}
if [[ -z "$source_clip" ]]; then
    source_clip="$work/source.mp4"
    echo "Generating a 60 s 1280x720 clip..." >&2
    "$ffmpeg" -nostdin -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25 \
        -f lavfi -i sine=frequency=440:sample_rate=48000 -t 60 \
        -c:v libx264 -preset veryfast -g 250 -pix_fmt yuv420p -c:a aac -ac 2 "$source_clip" ||
        die "cannot generate the clip"
fi
[[ -f "$source_clip" ]] || die "no clip at $source_clip"
end=$(awk -v s="$start" -v l="$length" 'BEGIN { print s + l }')

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

run_ours() {
    "$bench" "$source_clip" "$work/ours.avi" "$start" "$end" || die "the control failed"
}

run_ffmpeg() {
    "$ffmpeg" -nostdin -v error -y -ss "$start" -t "$length" -i "$source_clip" \
        -c:v mpeg4 -q:v 4 -vtag XVID -c:a pcm_s16le "$work/ffmpeg.avi" || die "ffmpeg failed"
}

# Appends "wall_ms cpu_ms" of one run of the function $1 to the file $2.
measure() {
    local TIMEFORMAT='%3R %3U %3S' times
    times=$({ time "$1" >/dev/null; } 2>&1 | tail -1)
    awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$times" >>"$2"
}

# Unmeasured warm-up of both (page cache, shared libraries).
run_ours
run_ffmpeg

: >"$work/ours.ms"
: >"$work/ffmpeg.ms"
for ((i = 0; i < rounds; i++)); do
    measure run_ours "$work/ours.ms"
    measure run_ffmpeg "$work/ffmpeg.ms"
done
ours_wall=$(cut -d' ' -f1 "$work/ours.ms" | median)
ours_cpu=$(cut -d' ' -f2 "$work/ours.ms" | median)
ffmpeg_wall=$(cut -d' ' -f1 "$work/ffmpeg.ms" | median)
ffmpeg_cpu=$(cut -d' ' -f2 "$work/ffmpeg.ms" | median)

describe() {
    local file=$1 duration frames size
    duration=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$file")
    frames=$(ffprobe -v error -select_streams v:0 -count_packets \
        -show_entries stream=nb_read_packets -of default=nw=1:nk=1 "$file")
    size=$(stat -c %s "$file")
    printf '%.3f s, %s video packets, %d KiB' "$duration" "$frames" $((size / 1024))
}

echo "Selection ${start}..${end} s of $(basename "$source_clip"), $rounds runs each (medians):"
printf '  %-16s %8s %8s   %s\n' "" "wall ms" "cpu ms" "output"
printf '  %-16s %8s %8s   %s\n' "convert control" "$ours_wall" "$ours_cpu" "$(describe "$work/ours.avi")"
printf '  %-16s %8s %8s   %s\n' "ffmpeg command" "$ffmpeg_wall" "$ffmpeg_cpu" "$(describe "$work/ffmpeg.avi")"
awk -v a="$ours_wall" -v b="$ffmpeg_wall" -v c="$ours_cpu" -v d="$ffmpeg_cpu" 'BEGIN {
    printf "  ratio control/ffmpeg: wall %.2fx (goal: at most 1.20x, %s), cpu %.2fx\n",
        a / b, a / b <= 1.2 ? "met" : "NOT met", c / d
}'
