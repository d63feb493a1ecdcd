#!/bin/sh
# A longer fuzz pass of the dBase reader: builds the fuzz target with clang (libFuzzer) in a build
# folder of its own and runs it; the first argument is the run time in seconds (default 60).
# The test suite runs a short pass of the same target with the project's own build.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${FUZZ_OUT:-/tmp/tarnivo-dbf-fuzz}
CXX=clang++ cmake -S "$root" -B "$out/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNIVO_BENCH=OFF >/dev/null
cmake --build "$out/build" --target dbf_fuzz -j"$(nproc)"
mkdir -p "$out/corpus"
[ -n "$(ls -A "$out/corpus")" ] || python3 "$here/seeds.py" "$out/corpus"
"$out/build/bin/dbf_fuzz" -max_total_time="${1:-60}" -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$out/corpus"
