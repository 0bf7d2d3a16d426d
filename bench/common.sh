# Shared by the benchmarks' run.sh scripts: source it after `set -euo pipefail`.
#
# Sets `repo` (the repository) and `build_dir` (BUILD_DIR, default build; a relative folder is
# taken from the repository root), and offers die() and bench_program().

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-build}
[[ "$build_dir" == /* ]] || build_dir="$repo/$build_dir"

die() {
    echo "run.sh: $*" >&2
    exit 1
}

# bench_program TARGET: builds the benchmark program TARGET in the configured build folder and
# prints its path.
bench_program() {
    local target=$1
    [[ -f "$build_dir/CMakeCache.txt" ]] || die "no configured build at $build_dir"
    cmake --build "$build_dir" --target "$target" -j2 >/dev/null ||
        die "cannot build $target in $build_dir (is bench/ added to the build?)"
    [[ -x "$build_dir/bin/$target" ]] || die "no benchmark program at $build_dir/bin/$target"
    echo "$build_dir/bin/$target"
}

# make_text_file FILE BYTES: writes about BYTES of UTF-8 text to FILE, lines of words of 60 to 100
# characters (a line number first), some with letters outside ASCII; the same text every run.
make_text_file() {
    awk -v bytes="$2" 'BEGIN {
        split("picture album holiday video music folder camera beach café Zürich naïve river", w, " ")
        srand(7)
        total = 0
        line = 0
        while (total < bytes) {
            text = sprintf("%08d", line++)
            target = 60 + int(rand() * 41)
            while (length(text) < target)
                text = text " " w[1 + int(rand() * 12)]
            print text
            total += length(text) + 1
        }
    }' >"$1"
}
