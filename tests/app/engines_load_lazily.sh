#!/usr/bin/env bash
# The program links none of its features' engines: `vvi --version` and the executable's own
# dependencies load no libmpv, FFmpeg, Qt WebEngine, OpenCV or ImageMagick.
#   engines_load_lazily.sh <vvi executable>
set -euo pipefail
exe="$1"
engines='libmpv|libavcodec|libavformat|libQt6WebEngine|libopencv|libMagick|libcdio'

loaded=$(LD_DEBUG=files "$exe" --version 2>&1 >/dev/null | grep -oE 'file=[^ ]+' | sort -u)
if grep -qE "$engines" <<<"$loaded"; then
  echo "vvi --version loads engines:"
  grep -E "$engines" <<<"$loaded"
  exit 1
fi
"$exe" --version | grep -q '^Vantorell Virar Izezar 4.1$'
echo "no engine is loaded with the program"
