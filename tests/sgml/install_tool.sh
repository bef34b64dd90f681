#!/bin/sh
# install_tool.sh PROGRAM PACKAGE LOCKFILE
# Installs the Debian package PACKAGE with apt-get unless PROGRAM is already
# on PATH. Run as root only. The tests run in parallel, so installs take
# turns under the lock LOCKFILE, and a test that waited finds the program
# installed.
set -u
program=$1
package=$2
lock=$3

command -v "$program" >/dev/null 2>&1 && exit 0
if ! command -v apt-get >/dev/null 2>&1; then
    echo "no apt-get to install $package with"
    exit 1
fi

exec 9>"$lock"
flock 9
command -v "$program" >/dev/null 2>&1 && exit 0

export DEBIAN_FRONTEND=noninteractive
echo "installing $package for $program"
# The package lists may be missing or out of date on a fresh machine.
apt-get install -y -q "$package" || { apt-get update -q && apt-get install -y -q "$package"; }
command -v "$program" >/dev/null 2>&1
