#!/usr/bin/env bash
# The thumbnail sheet of a folder of 200 photo-like 4000 x 3000 JPEGs and 50 1920 x 1080 PNGs
# with an empty thumbnail cache, against vipsthumbnail on two processes and a plain Qt
# QImageReader::setScaledSize loop on two threads, in one run; then the same sheet again on the
# cache it filled. Goals: the cold sheet at least 0.9x the plain loop's rate and ahead of
# vipsthumbnail; the first screenful within 500 ms of the window opening; the warm sheet at least
# 10x faster than the cold one; the interface thread never held for more than 50 ms while the
# sheet fills.
#
#   bench/thumbs/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   ROUNDS     measured rounds of each (default 3)
#   JPEGS      JPEG files (default 200)
#   PNGS       PNG files (default 50)
#   PICTURES   a folder of pictures made by an earlier run to use again (it is kept); by default
#              they are generated in a throwaway folder
#
# vipsthumbnail (package libvips-tools) is left out when it is not installed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
rounds=${ROUNDS:-3}
jpegs=${JPEGS:-200}
pngs=${PNGS:-50}

bench=$(bench_program vvi_bench_thumbs)
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=${PICTURES:-}
if [[ -z "$pictures" ]]; then
    pictures="$work/pictures"
fi
if [[ ! -d "$pictures" ]] || [[ -z "$(ls -A "$pictures")" ]]; then
    echo "Generating $jpegs JPEGs and $pngs PNGs in $pictures ..."
    "$bench" generate "$pictures" "$jpegs" "$pngs" || die "cannot generate the pictures"
fi
echo "$(ls "$pictures" | wc -l) files, $(du -sh "$pictures" | cut -f1)"

vips=$(command -v vipsthumbnail || true)
[[ -n "$vips" ]] || echo "vipsthumbnail is not installed: it is left out"
"$bench" run "$pictures" "$rounds" $vips
