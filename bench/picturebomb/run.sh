#!/usr/bin/env bash
# A picture bomb (a 1-bit PNG of about 50 KB declaring 20000 x 20000 pixels) against an ordinary
# 6000 x 4000 PNG, each read by the picture reader in fresh processes: time until the reader
# answers (refusal or picture) and peak memory, medians. Goal: the bomb refused within 1 s, with
# no more memory than the ordinary picture takes.
#
#   bench/picturebomb/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   ROUNDS     fresh processes of each (default 5), in alternating order
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
rounds=${ROUNDS:-5}
bench=$(bench_program vvi_bench_picturebomb)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" make "$work" || die "cannot make the pictures"
echo "bomb: $(stat -c %s "$work/bomb.png") bytes declaring 20000 x 20000;" \
    "photo: $(stat -c %s "$work/photo.png") bytes, 6000 x 4000"

median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A ms mb opened
for ((round = 1; round <= rounds; ++round)); do
    for name in bomb photo; do
        read -r t o m < <("$bench" read "$work/$name.png")
        ms[$name]+="$t " mb[$name]+="$m "
        opened[$name]=$o
    done
done
for name in bomb photo; do
    # shellcheck disable=SC2086
    printf '%-6s %8s ms  %6s MB peak  %s\n' "$name" "$(median ${ms[$name]})" \
        "$(median ${mb[$name]})" "$( ((opened[$name])) && echo opened || echo refused)"
done
# shellcheck disable=SC2086
awk -v b="$(median ${mb[bomb]})" -v p="$(median ${mb[photo]})" -v bt="$(median ${ms[bomb]})" \
    -v pt="$(median ${ms[photo]})" 'BEGIN {
        printf "bomb / photo: time %.3fx, peak memory %.2fx\n", bt / pt, b / p }'
