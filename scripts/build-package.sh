#!/usr/bin/env bash
# Builds the Debian package of the programs, their manual pages and the
# FLATFILE document type into build-package/package/, installing the build
# tools first where they are missing (as root; see scripts/install-deps.sh).
# Install it with
#   apt-get install ./build-package/package/flatfile-converters_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-package -j "$(nproc 2>/dev/null || echo 2)"
cpack --config build-package/CPackConfig.cmake -B build-package/package
