#!/usr/bin/env bash
# Listing a folder of 100,000 files in the folder pane until every file shows with its size and
# date, against `ls -l` of the same folder, in one run (warm cache, medians). Goal: the list
# within 3x of `ls -l`. Also prints how long a change of mask takes on the loaded list.
#
#   bench/folderlist/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   FILES      files in the generated folder (default 100000; a multiple of 5)
#   ROUNDS     measured rounds of each (default 5)
#
# The folder is generated once per run in a throwaway folder: files of 4 KiB (sparse) named
# photo_NNNNNN with the extensions jpg, png, txt, mp3 and avi in turn.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
files=${FILES:-100000}
rounds=${ROUNDS:-5}
((files > 0 && files % 5 == 0)) || die "FILES must be a positive multiple of 5"

bench=$(bench_program vvi_bench_folderlist)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/folder"
mkdir "$folder"
(
    cd "$folder"
    awk -v files="$files" 'BEGIN {
        split("jpg png txt mp3 avi", ext, " ")
        for (i = 0; i < files; i++)
            printf "photo_%06d.%s\n", i, ext[i % 5 + 1]
    }' | xargs truncate -s 4K
)
echo "folder: $(find "$folder" -maxdepth 1 -type f | wc -l) files"
QT_QPA_PLATFORM=offscreen "$bench" "$folder" "$files" "$rounds"
