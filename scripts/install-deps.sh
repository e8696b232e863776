#!/usr/bin/env bash
# Installs every package the build and the tests need, from Debian's archive.
# Idempotent: it asks dpkg first, so a second run only checks.
set -euo pipefail

AMD64_PKGS=(
  build-essential g++ gcc-multilib g++-multilib cmake ninja-build ccache pkg-config
  libicu-dev libcurl4-openssl-dev libssl-dev libprotobuf-dev protobuf-compiler
  rapidjson-dev libexpat1-dev zlib1g-dev libkrb5-dev
  unixodbc unixodbc-dev odbcinst libiodbc2
  iodbc
  libgtest-dev libgmock-dev
  bison flex
  default-jdk-headless maven curl python3
  krb5-kdc krb5-admin-server krb5-user
  clang-14 libclang-rt-14-dev
  mold
  python3-venv
  sqlite3 libsqlite3-dev
  libbenchmark-dev
)
I386_PKGS=(
  libc6-dev:i386 libstdc++-12-dev:i386
  libicu-dev:i386 libcurl4-openssl-dev:i386 libssl-dev:i386 libprotobuf-dev:i386
  libexpat1-dev:i386 zlib1g-dev:i386 libkrb5-dev:i386
  unixodbc-dev:i386 libodbc2:i386 libodbcinst2:i386 libiodbc2:i386
  libgtest-dev:i386 libgmock-dev:i386
)

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "install-deps: adding the i386 architecture"
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
for p in "${AMD64_PKGS[@]}" "${I386_PKGS[@]}"; do
  name="$p"
  case "$p" in *:*) ;; *) name="$p:amd64" ;; esac
  st=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$st" in *"install ok installed"*) ;; *) missing+=("$p") ;; esac
done

if [ ${#missing[@]} -eq 0 ] && [ -z "${need_update:-}" ]; then
  echo "install-deps: everything is installed"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
