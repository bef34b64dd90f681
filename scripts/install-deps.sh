#!/usr/bin/env bash
# scripts/install-deps.sh WHAT...
# Installs the Debian packages that WHAT needs and the machine lacks:
#   example  build the programs (scripts/run-example.sh)
#   package  build the Debian package (scripts/build-package.sh)
#   tests    build and run every test, in both builds (scripts/run-tests.sh)
#   ci       the tests, the benchmark and the fuzz run (.ci/run)
# As root it updates the package lists and installs the missing packages
# with apt-get; as any other user it prints the apt-get line that would and
# exits 1. With nothing missing it does nothing.
set -euo pipefail

build=(cmake ninja-build g++)
# CPack's DEB generator reads the binaries' libraries with file and
# dpkg-shlibdeps.
package=("${build[@]}" dpkg-dev file)
# GoogleTest; OpenSP for validation and XML (it brings sgml-base, which the
# package test registers the catalog with), man for the manual pages,
# xmllint for the XML, lintian for the package; xsltproc for the HTML
# pages, tidy to validate them and chromium to read them.
tests=("${package[@]}" libgtest-dev libgmock-dev opensp man-db libxml2-utils lintian xsltproc tidy chromium)
# Google Benchmark and /usr/bin/time for bench/, clang and its fuzzer and
# sanitizer runtimes for fuzz/.
ci=("${tests[@]}" libbenchmark-dev time clang libclang-rt-dev)

if [ $# -eq 0 ]; then
  echo "Usage : scripts/install-deps.sh example|package|tests|ci..." >&2
  exit 1
fi
wanted=()
for what in "$@"; do
  case $what in
    example) wanted+=("${build[@]}") ;;
    package) wanted+=("${package[@]}") ;;
    tests) wanted+=("${tests[@]}") ;;
    ci) wanted+=("${ci[@]}") ;;
    *)
      echo "install-deps.sh: unknown set \"$what\" (example, package, tests or ci)" >&2
      exit 1
      ;;
  esac
done

missing=()
for name in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null || true)
  [ "$status" = "ii " ] || missing+=("$name")
done
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh: Debian packages missing; as root, run:" >&2
  echo "${install[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
"${install[@]}"
