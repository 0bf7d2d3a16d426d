#!/usr/bin/env bash
# Opening a generated 20 MB text file in a document window until the text shows, against loading
# the same file into a bare QTextEdit, in one run (warm cache, medians). Goal: within 1.5x.
#
#   bench/textopen/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   MBYTES     size of the generated text in MB (default 20)
#   ROUNDS     measured rounds of each (default 5)
#
# The text is generated once per run in a throwaway folder: lines of words of 60 to 100
# characters, some with letters outside ASCII, as UTF-8.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
mbytes=${MBYTES:-20}
rounds=${ROUNDS:-5}
((mbytes > 0)) || die "MBYTES must be positive"

bench=$(bench_program vvi_bench_textopen)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/large.txt"
make_text_file "$file" $((mbytes * 1000 * 1000))
echo "text: $(du -h "$file" | cut -f1), $(wc -l <"$file") lines"
QT_QPA_PLATFORM=offscreen "$bench" "$file" "$rounds"
