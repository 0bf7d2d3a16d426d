#!/usr/bin/env bash
# Loading a History.Ini of 100,000 lines into the History page's tree, against reading and
# splitting the same file's lines, in one run. Goal: the tree within 5x of the lines.
#
#   bench/history/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   LINES      lines of the generated file (default 100000)
#   DAYS       day lines among them (default 300)
#   ROUNDS     measured rounds of each (default 5)
#
# The file is generated in a throwaway folder: day lines "## " + a date, and entries of
# pictures, videos, sounds, texts and names without an extension, some with a remainder after
# " - " and some with " - " inside the path.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
lines=${LINES:-100000}
days=${DAYS:-300}
rounds=${ROUNDS:-5}

bench=$(bench_program vvi_bench_history)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v lines="$lines" -v days="$days" 'BEGIN {
    split("jpg avi mp3 txt png mpg wav htm", ext, " ")
    every = int(lines / days); if (every < 1) every = 1
    day = 0
    for (i = 0; i < lines; i++) {
        if (i % every == 0 && day < days) {
            printf "## %02d.%02d.%04d\r\n", day % 28 + 1, int(day / 28) % 12 + 1, 2000 + int(day / 336)
            day++
            continue
        }
        folder = "/home/user/Media/Folder " (i % 97)
        if (i % 11 == 0)
            printf "%s/Band - Song %d.mp3 - \r\n", folder, i
        else if (i % 13 == 0)
            printf "%s/notes_%d - \r\n", folder, i
        else if (i % 17 == 0)
            printf "%s/clip_%d.avi - seen twice\r\n", folder, i
        else
            printf "%s/file_%d.%s - \r\n", folder, i, ext[i % 8 + 1]
    }
}' >"$work/History.Ini"

echo "History.Ini: $(wc -l <"$work/History.Ini") lines, $(du -h "$work/History.Ini" | cut -f1)"
QT_QPA_PLATFORM=offscreen "$bench" "$work/History.Ini" "$rounds"
