#!/usr/bin/env bash
# Reading 1 MB of rich text that switches between 2,000 fonts, against 1 MB of plain rich text,
# in one run. Goal: the font switches within 2x of the plain text. Two more rows tell the cost of
# a run of text in a format of its own (the same switches between two fonts) from the cost of
# many fonts (the ratio of the two, near 1 when the number of fonts costs nothing), and show that
# the time grows linearly with the text (2 MB against 1 MB, near 2).
#
#   bench/rtfread/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   ROUNDS     measured rounds of each (default 5)
#   FONTS      fonts in the font table (default 2000)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
bench=$(bench_program vvi_bench_rtfread)
"$bench" "${ROUNDS:-5}" "${FONTS:-2000}"
