#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests and runs every test through CTest.
# The tests build in their own folder, with QML as byte code and without the benchmarks, so the
# program that scripts/run.sh builds in ./build keeps its QML compiled to C++. They build at -O1
# without debug information: compiling and linking the many test programs dominates their time.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh" build-test -DOSTRIVANE_QML_BYTECODE_ONLY=ON -DOSTRIVANE_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG"
cd "$ROOT/build-test"
ctest --output-on-failure -j "$(nproc)" "$@"
