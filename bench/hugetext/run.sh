#!/usr/bin/env bash
# Opening a generated huge text file (256 MB) in a document window, against loading the same
# file into a bare QTextEdit (QFile::readAll, decoded, setPlainText, shown without wrapping), in
# one run, each in a process of its own: time until the first text shows, the longest the
# interface thread stood still meanwhile, and the memory each took (in use once shown, and peak).
#
#   bench/hugetext/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   MBYTES     size of the generated text in MB (default 256)
#   BARE       0 leaves out the bare QTextEdit, which holds several times the file in memory
#              (default 1)
#
# The text is generated once per run in a throwaway folder: lines of words of 60 to 100
# characters, some with letters outside ASCII, as UTF-8. The page cache is warm for both.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
mbytes=${MBYTES:-256}
((mbytes > 0)) || die "MBYTES must be positive"

bench=$(bench_program vvi_bench_hugetext)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/huge.txt"
make_text_file "$file" $((mbytes * 1024 * 1024))
echo "text: $(du -h "$file" | cut -f1), $(wc -l <"$file") lines"
cat "$file" >/dev/null
QT_QPA_PLATFORM=offscreen "$bench" "$file" window
if [[ "${BARE:-1}" != 0 ]]; then
    QT_QPA_PLATFORM=offscreen "$bench" "$file" bare
fi
