#!/usr/bin/env bash
# The play control's frame step: the time from a next-frame press to the new frame drawn on the
# screen, on a generated 1280 x 720 clip, as the median over many steps (and the same for
# previous frame, which has to decode again from the key frame before). Goal: next frame under
# 100 ms.
#
#   bench/framestep/run.sh
#
# Environment:
#   BUILD_DIR   configured build folder (default: build; a relative folder is taken from the
#               repository root); the benchmark program is built there first
#   STEPS       next-frame steps timed (default 200)
#   BACK_STEPS  previous-frame steps timed after them (default 50)
#   GOP         frames from one key frame to the next in the clip (default 50, two seconds)
#   PAUSE_MS    time from one settled step to the next press (default 200, a brisk click rate;
#               0 presses again at once, as a key held down does)
#
# The clip is H.264 at 25 frames a second, made by ffmpeg from its moving test pattern in a
# throwaway folder. Without a DISPLAY the program runs on a virtual X server (xvfb-run), where
# OpenGL is Mesa's software renderer: drawing a frame then costs more than on a graphics card.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
steps=${STEPS:-200}
back_steps=${BACK_STEPS:-50}
gop=${GOP:-50}
pause_ms=${PAUSE_MS:-200}
fps=25
[[ "$steps" =~ ^[1-9][0-9]*$ ]] || die "STEPS must be a positive number"
[[ "$back_steps" =~ ^[0-9]+$ ]] || die "BACK_STEPS must be a number"
[[ "$gop" =~ ^[1-9][0-9]*$ ]] || die "GOP must be a positive number"
[[ "$pause_ms" =~ ^[0-9]+$ ]] || die "PAUSE_MS must be a number"
command -v ffmpeg >/dev/null || die "the ffmpeg command is needed"

bench=$(bench_program vvi_bench_framestep)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Enough frames for every forward step, and some to spare.
seconds=$((steps / fps + 4))
ffmpeg -hide_banner -nostdin -loglevel error -y \
    -f lavfi -i "testsrc2=size=1280x720:rate=$fps:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:duration=$seconds" \
    -c:v libx264 -preset veryfast -g "$gop" -pix_fmt yuv420p -c:a aac "$work/clip.mp4" ||
    die "ffmpeg cannot make the clip"
echo "Clip: 1280x720 H.264, $fps frames a second, a key frame every $gop frames, $seconds s"

if [[ -n "${DISPLAY:-}" ]]; then
    "$bench" "$work/clip.mp4" "$steps" "$back_steps" "$fps" "$pause_ms"
else
    command -v xvfb-run >/dev/null || die "no DISPLAY and no xvfb-run"
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        "$bench" "$work/clip.mp4" "$steps" "$back_steps" "$fps" "$pause_ms"
fi
