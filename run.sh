#!/usr/bin/env bash
# Installs what is missing, builds and starts Vantorell Virar Izezar with the given files or
# web addresses.
source "$(dirname "$0")/scripts/setup.sh"
vvi_build
exec "$BUILD_DIR/bin/vvi" "$@"
