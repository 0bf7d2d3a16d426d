#!/usr/bin/env bash
# A full walk of the folder search's walker over 200,000 files in 20,000 folders with a mask
# that matches nothing, against `find DIR -iname '*.xyz'` and fd (`fdfind`) doing the same, in
# one run (warm cache, alternating rounds, medians), as files per second. Goal: at least as fast
# as find. Also prints how long a stop takes to be honoured in the middle of a walk.
#
#   bench/findwalk/run.sh [TREE]
#
# TREE: the folder of the generated tree (default /tmp/vvi-findwalk-tree). It is made once and
# reused by later runs; a TREE that exists but was not made by this script is refused.
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   ROUNDS     measured rounds of each (default 5)
#   NO_FD      when set, fd is not timed (otherwise Debian's fd-find is installed when missing)
#
# The tree: 20 folders of 999 sub-folders each (20,000 folders), 10 empty files in each folder
# (200,000 files), named like photos, clips and documents (jpg, png, mp4, txt, ...), none of them
# *.xyz.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
rounds=${ROUNDS:-5}
tree=${1:-/tmp/vvi-findwalk-tree}
tree=${tree%/}
files=200000
folders=20000
ready="$tree.ready" # beside the tree, so that it is not part of the walk

bench=$(bench_program vvi_bench_findwalk)

fd=
if [[ -z "${NO_FD:-}" ]]; then
    if ! command -v fdfind >/dev/null; then
        [[ $(id -u) -eq 0 ]] || die "fd is missing (install fd-find as root, or set NO_FD=1)"
        echo "Installing fd-find" >&2
        if ! DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends fd-find >&2; then
            DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
            DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends fd-find >&2 ||
                die "cannot install fd-find"
        fi
    fi
    fd=$(command -v fdfind)
fi

if [[ -f "$ready" && "$(cat "$ready")" == "$files $folders" && -d "$tree" ]]; then
    echo "tree: $tree (reused)" >&2
else
    [[ ! -e "$tree" ]] || die "$tree exists but was not made by this script; give another folder"
    echo "Generating $files files in $folders folders in $tree..." >&2
    partial=$(mktemp -d "$tree.partial.XXXXXX")
    trap 'rm -rf "$partial"' EXIT
    (
        cd "$partial"
        awk 'BEGIN {
            for (top = 0; top < 20; top++)
                for (ev = 0; ev < 999; ev++)
                    printf "album%02d/event%03d\n", top, ev
        }' | xargs mkdir -p
        awk 'BEGIN {
            split("jpg JPG png mp4 avi txt mp3 html pdf jpeg", ext, " ")
            for (top = 0; top < 20; top++) {
                for (i = 0; i < 10; i++)
                    printf "album%02d/cover_%02d.%s\n", top, i, ext[i + 1]
                for (ev = 0; ev < 999; ev++)
                    for (i = 0; i < 10; i++)
                        printf "album%02d/event%03d/IMG_%05d.%s\n", top, ev, ev * 10 + i, ext[i + 1]
            }
        }' | xargs touch
    )
    counted_files=$(find "$partial" -type f | wc -l)
    counted_folders=$(($(find "$partial" -type d | wc -l) - 1))
    [[ "$counted_files $counted_folders" == "$files $folders" ]] ||
        die "generated $counted_files files in $counted_folders folders"
    mv "$partial" "$tree"
    trap - EXIT
    echo "$files $folders" >"$ready"
fi

# Warm the cache: the benchmark program also runs each command once more untimed.
find "$tree" >/dev/null
"$bench" "$tree" "$files" "$rounds" ${fd:+"$fd"}
