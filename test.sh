#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
source "$(dirname "$0")/scripts/setup.sh"
vvi_build -DVVI_WARNINGS_AS_ERRORS=ON -DVVI_BUILD_TESTS=ON
"$ROOT_DIR/scripts/check-format.sh"
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 -j "$(nproc)"
