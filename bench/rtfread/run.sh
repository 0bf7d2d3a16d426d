#!/usr/bin/env bash
# Reading 1 MB of rich text that switches between 2,000 fonts, against 1 MB of plain rich text,
# in one run. Goal: the font switches within 2x of the plain text.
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
