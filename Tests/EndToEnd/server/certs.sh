#!/usr/bin/env bash
# Makes the certificates and keystores of the TLS tests in a folder of the test's own (never
# committed), with openssl, and checks each keystore with keytool:
#
#   certs.sh make DIR [--password P]
#
# DIR/selfsigned.{key,pem,p12}   self-signed leaf for 127.0.0.1 and localhost
# DIR/wrongname.{key,pem,p12}    self-signed leaf for wrong-name.invalid only
# DIR/ca.{key,pem}               a test CA
# DIR/ca-issued.{key,pem,p12}    leaf for 127.0.0.1 and localhost issued by the test CA; the
#                                keystore holds the chain (leaf, CA), as servers send it
# DIR/expired.{key,pem,p12}      self-signed leaf for 127.0.0.1 and localhost, expired in 2001
#
# Keystores are PKCS#12 with the password P (default "changeit"); avatica-server.sh --tls
# takes them, and the .pem files are what a client trusts. Prints "KEY=path" lines.
set -euo pipefail

die() { echo "certs: $*" >&2; exit 1; }

cmd=${1:-}
[ "$cmd" = make ] || die "usage: certs.sh make DIR [--password P]"
dir=${2:?usage: certs.sh make DIR [--password P]}
shift 2
password=changeit
while [ $# -gt 0 ]; do
  case "$1" in
    --password) password=${2:?}; shift 2 ;;
    *) die "unknown option $1" ;;
  esac
done
command -v openssl >/dev/null || die "openssl is not installed"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
cd "$dir"
umask 077

loopback_san="subjectAltName=IP:127.0.0.1,DNS:localhost"
days=30

# A self-signed leaf: NAME, subject CN, SAN extension.
# EC keys: quick to make, which matters on a loaded CI machine.
self_signed() {
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 -days $days \
    -keyout "$1.key" -out "$1.pem" -subj "/CN=$2" -addext "$3" \
    -addext "basicConstraints=critical,CA:FALSE" 2>/dev/null
}

keystore() {  # NAME [CHAIN-FILE]
  local chain=()
  [ -n "${2:-}" ] && chain=(-certfile "$2")
  openssl pkcs12 -export -name server -inkey "$1.key" -in "$1.pem" "${chain[@]}" \
    -out "$1.p12" -passout "pass:$password"
}

# Java must read each keystore; keytool starts a JVM, so the checks run side by side.
check_keystores() {
  command -v keytool >/dev/null || return 0
  local name pids=() failed=""
  for name in "$@"; do
    keytool -list -storetype PKCS12 -keystore "$name.p12" -storepass "$password" >/dev/null 2>&1 &
    pids+=($!)
  done
  local i=0
  for name in "$@"; do
    wait "${pids[$i]}" || failed="$failed $name.p12"
    i=$((i + 1))
  done
  [ -z "$failed" ] || die "keytool cannot read$failed"
}

self_signed selfsigned 127.0.0.1 "$loopback_san"
keystore selfsigned

self_signed wrongname wrong-name.invalid "subjectAltName=DNS:wrong-name.invalid"
keystore wrongname

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 -days $days -keyout ca.key -out ca.pem \
  -subj "/CN=Varav test CA" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 -keyout ca-issued.key -out ca-issued.csr \
  -subj "/CN=127.0.0.1" 2>/dev/null
printf '%s\nbasicConstraints=critical,CA:FALSE\n' "$loopback_san" >ca-issued.ext
openssl x509 -req -in ca-issued.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days $days \
  -sha256 -extfile ca-issued.ext -out ca-issued.pem 2>/dev/null
keystore ca-issued ca.pem

# An expired certificate needs explicit dates, which only "openssl ca" takes.
mkdir -p expired-ca
: >expired-ca/index.txt
cat >expired-ca/openssl.cnf <<EOF
[ ca ]
default_ca = expired
[ expired ]
dir = $dir/expired-ca
database = \$dir/index.txt
new_certs_dir = \$dir
serial = \$dir/serial
default_md = sha256
policy = any
unique_subject = no
copy_extensions = none
x509_extensions = leaf
[ any ]
commonName = supplied
[ leaf ]
$loopback_san
basicConstraints = critical,CA:FALSE
EOF
echo 01 >expired-ca/serial
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 -keyout expired.key -out expired.csr \
  -subj "/CN=127.0.0.1" 2>/dev/null
openssl ca -batch -config expired-ca/openssl.cnf -selfsign -keyfile expired.key \
  -in expired.csr -out expired.pem -startdate 20000101000000Z -enddate 20010101000000Z \
  -notext >/dev/null 2>&1 || die "openssl ca could not make the expired certificate"
keystore expired

check_keystores selfsigned wrongname ca-issued expired
rm -f ./*.csr ./*.ext ./*.srl
for name in selfsigned wrongname ca-issued expired; do
  key=$(echo "$name" | tr '[:lower:]-' '[:upper:]_')
  echo "${key}_KEYSTORE=$dir/$name.p12"
  echo "${key}_CERT=$dir/$name.pem"
  echo "${key}_KEY=$dir/$name.key"
done
echo "CA_CERT=$dir/ca.pem"
echo "KEYSTORE_PASSWORD=$password"
