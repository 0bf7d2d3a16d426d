#!/usr/bin/env bash
# Installs what is missing, builds the fuzz targets (fuzz/) with clang into build-fuzz/, makes
# their seed corpus and runs each target for SECONDS (default 60), as many at once as there are
# cores. Fails when a target finds a crash, a leak, undefined behaviour, a hang or runaway memory:
# the input that caused it stays in build-fuzz/crashes/<target>/ and its path is printed. What the
# targets learn is kept in build-fuzz/corpus/<target>/ for the next run.
#   scripts/fuzz.sh [SECONDS]      (FUZZ_TARGETS="fuzz_rtf ..." runs only those)
source "$(dirname "$0")/setup.sh"
seconds="${1:-60}"
fuzz_dir="$ROOT_DIR/build-fuzz"

vvi_install_packages "${VVI_PACKAGES[@]}"
started=$SECONDS
cmake -S "$ROOT_DIR/fuzz" -B "$fuzz_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build "$fuzz_dir" --parallel "$(nproc)"
echo "fuzz build: $((SECONDS - started)) s"
"$ROOT_DIR/fuzz/make-seeds.sh" "$fuzz_dir/seeds"

targets=(${FUZZ_TARGETS:-fuzz_rtf fuzz_picture_signatures fuzz_picture_reader fuzz_options
  fuzz_colors fuzz_history fuzz_shortcut})
mkdir -p "$fuzz_dir/logs"

# run_target <target>: fuzzes it for the given time; its output goes to logs/<target>.log. What
# the readers print themselves (Qt's and libtiff's warnings about broken files) is dropped;
# libFuzzer's and the sanitizers' reports are kept.
run_target() {
  local target="$1"
  mkdir -p "$fuzz_dir/corpus/$target" "$fuzz_dir/crashes/$target"
  "$fuzz_dir/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -close_fd_mask=2 -artifact_prefix="$fuzz_dir/crashes/$target/" \
    "$fuzz_dir/corpus/$target" "$fuzz_dir/seeds/$target" >"$fuzz_dir/logs/$target.log" 2>&1
}

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$ROOT_DIR/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
started=$SECONDS
declare -A running=()
failed=()
# finish_one: waits for a target to end and notes it when it failed.
finish_one() {
  local pid status=0 target
  wait -n -p pid "${!running[@]}" || status=$?
  target="${running[$pid]}"
  unset "running[$pid]"
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
  fi
  echo "$target: $(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' \
    "$fuzz_dir/logs/$target.log" | grep -oE '[0-9]+$' || echo '?') runs, exit status $status"
}
for target in "${targets[@]}"; do
  [ "${#running[@]}" -lt "$(nproc)" ] || finish_one
  run_target "$target" &
  running[$!]="$target"
done
while [ "${#running[@]}" -gt 0 ]; do
  finish_one
done
echo "fuzzing: $((SECONDS - started)) s"

for target in "${failed[@]}"; do
  echo "== $target failed; the end of build-fuzz/logs/$target.log:"
  tail -n 40 "$fuzz_dir/logs/$target.log"
  echo "inputs kept:"
  find "$fuzz_dir/crashes/$target" -type f -newer "$fuzz_dir/seeds" -printf '  %p\n'
done
[ "${#failed[@]}" -eq 0 ]
