#!/bin/sh
# Prints the python of the virtual environment the Python tests of a build tree share, made on
# first use, after installing from PyPI the packages named that it lacks (a package's name is
# also the module it imports). The tests share one environment so that each does not make and
# fill its own; a lock keeps tests run at the same time from making it twice.
# usage: python-venv.sh <environment folder> <package>...
set -eu
venv=$1
shift
mkdir -p "$(dirname "$venv")"
exec 9>"$venv.lock"
flock 9
# An environment whose making was cut short is made again.
if [ ! -x "$venv/bin/python" ] || [ ! -x "$venv/bin/pip" ]; then
  rm -rf "$venv"
  python3 -m venv "$venv" >&2
fi
missing=
for package in "$@"; do
  "$venv/bin/python" -c "import $package" 2>/dev/null || missing="$missing $package"
done
if [ -n "$missing" ]; then
  # shellcheck disable=SC2086 # one word per package
  timeout 600 "$venv/bin/pip" install --quiet --disable-pip-version-check $missing >&2
fi
echo "$venv/bin/python"
