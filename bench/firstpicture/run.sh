#!/usr/bin/env bash
# The first picture window of a fresh process, from the request to the picture shown, with the
# picture feature linked into the program (as before it became a module) against the module
# loaded at the opening ("cold") and the module loaded ahead, as the program does a second after
# its window is up ("preloaded"). Goal: preloaded no slower than linked.
#
#   bench/firstpicture/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark programs are built there first
#   ROUNDS     fresh processes of each (default 11), in alternating order
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
rounds=${ROUNDS:-11}

linked=$(bench_program vvi_bench_firstpicture_linked)
module=$(bench_program vvi_bench_firstpicture_module)
export QT_QPA_PLATFORM=offscreen

median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

linked_ms=() cold_ms=() preloaded_ms=()
"$linked" >/dev/null && "$module" cold >/dev/null # warm the disk cache
for ((round = 1; round <= rounds; ++round)); do
    linked_ms+=("$("$linked")")
    cold_ms+=("$("$module" cold)")
    preloaded_ms+=("$("$module" preloaded)")
done

l=$(median "${linked_ms[@]}")
c=$(median "${cold_ms[@]}")
p=$(median "${preloaded_ms[@]}")
echo "First picture window (12-megapixel JPEG), $rounds fresh processes each, median ms:"
printf '%-22s %8s\n' "feature linked" "$l" "module, cold" "$c" "module, preloaded" "$p"
awk -v p="$p" -v c="$c" -v l="$l" 'BEGIN {
    printf "ratio preloaded/linked: %.2f   cold/linked: %.2f\n", p / l, c / l }'
