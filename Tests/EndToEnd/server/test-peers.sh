#!/usr/bin/env bash
# Starts (and stops) the whole set of peers that the transport and client tests share: the
# certificates, a KDC, and the Vidovev-dialect server in every mode, each on its own loopback
# port, started in parallel. ctest runs it as the fixture "VidovevTestPeers".
#
#   test-peers.sh start --state-dir DIR
#   test-peers.sh stop --state-dir DIR
#
# start writes DIR/peers.env, one KEY=VALUE a line (Common/TestPeers.h reads it):
#   <PEER>_URL and <PEER>_DIR for each peer below (its request log is <PEER>_DIR/requests.jsonl)
#     DIALECT_JSON, DIALECT_PROTOBUF        plain HTTP
#     TLS_SELFSIGNED, TLS_WRONGNAME,        HTTPS (PROTOBUF) with the certificates of certs.sh
#     TLS_CA_ISSUED, TLS_EXPIRED
#     BASIC                                 HTTP Basic (PROTOBUF), plain HTTP
#     BASIC_TLS                             HTTP Basic (PROTOBUF) over HTTPS, self-signed cert
#     SPNEGO                                Kerberos SPNEGO (PROTOBUF) for HTTP/127.0.0.1
#   BASIC_USER, BASIC_PASSWORD              the one account of the Basic servers
#   the certificate paths of certs.sh (SELFSIGNED_CERT, CA_CERT, ...) and the Kerberos
#   settings of kdc.sh (KRB5_CONFIG, KRB5CCNAME, KRB5_USER, ...)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
die() { echo "test-peers: $*" >&2; exit 1; }

peers=(DIALECT_JSON DIALECT_PROTOBUF TLS_SELFSIGNED TLS_WRONGNAME TLS_CA_ISSUED TLS_EXPIRED
       BASIC BASIC_TLS SPNEGO)

stop_all() {
  local dir=$1 p
  for p in "${peers[@]}"; do
    local sub
    sub="$dir/$(echo "$p" | tr '[:upper:]_' '[:lower:]-')"
    [ -d "$sub" ] && "$here/avatica-server.sh" stop --state-dir "$sub" 2>/dev/null &
  done
  wait
  [ -d "$dir/kdc" ] && "$here/kdc.sh" stop --state-dir "$dir/kdc" 2>/dev/null
  rm -f "$dir/peers.env"
}

start_all() {
  local dir=$1
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  stop_all "$dir"
  rm -rf "$dir/certs"
  trap 'stop_all "$dir"' EXIT
  trap 'exit 143' TERM INT HUP
  "$here/avatica-server.sh" fetch
  local env="$dir/peers.env.tmp"
  "$here/certs.sh" make "$dir/certs" >"$env"
  "$here/kdc.sh" start --state-dir "$dir/kdc" >>"$env"
  # shellcheck disable=SC1090
  . <(sed 's/^/export /' "$env")

  local user=alice password
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  (umask 077; echo "$user: $password, users" >"$dir/basic-users")
  echo "BASIC_USER=$user" >>"$env"
  echo "BASIC_PASSWORD=$password" >>"$env"

  declare -A opts=(
    [DIALECT_JSON]="-s JSON"
    [DIALECT_PROTOBUF]="-s PROTOBUF"
    [TLS_SELFSIGNED]="-s PROTOBUF --tls $SELFSIGNED_KEYSTORE"
    [TLS_WRONGNAME]="-s PROTOBUF --tls $WRONGNAME_KEYSTORE"
    [TLS_CA_ISSUED]="-s PROTOBUF --tls $CA_ISSUED_KEYSTORE"
    [TLS_EXPIRED]="-s PROTOBUF --tls $EXPIRED_KEYSTORE"
    [BASIC]="-s PROTOBUF --basic-auth $dir/basic-users"
    [BASIC_TLS]="-s PROTOBUF --basic-auth $dir/basic-users --tls $SELFSIGNED_KEYSTORE"
    [SPNEGO]="-s PROTOBUF --spnego $KRB5_SERVICE_PRINCIPAL --keytab $KRB5_KEYTAB --krb5-conf $KRB5_CONFIG"
  )
  local p sub pids=() failed=""
  for p in "${peers[@]}"; do
    sub="$dir/$(echo "$p" | tr '[:upper:]_' '[:lower:]-')"
    # shellcheck disable=SC2086
    "$here/avatica-server.sh" start --state-dir "$sub" --dialect vidovev ${opts[$p]} \
      >/dev/null 2>"$sub.err" &
    pids+=($!)
  done
  local i=0
  for p in "${peers[@]}"; do
    wait "${pids[$i]}" || failed="$failed $p"
    i=$((i + 1))
  done
  for p in "${peers[@]}"; do
    sub="$dir/$(echo "$p" | tr '[:upper:]_' '[:lower:]-')"
    if [ -s "$sub.err" ]; then cat "$sub.err" >&2; fi
    rm -f "$sub.err"
    [ -s "$sub/url" ] || continue
    echo "${p}_URL=$(cat "$sub/url")" >>"$env"
    echo "${p}_DIR=$sub" >>"$env"
  done
  [ -z "$failed" ] || die "peers that did not start:$failed"
  mv "$env" "$dir/peers.env"
  trap - EXIT TERM INT HUP
  cat "$dir/peers.env"
}

cmd=${1:-}
[ -n "$cmd" ] || die "usage: test-peers.sh start|stop --state-dir DIR"
shift
state_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --state-dir) state_dir=${2:?}; shift 2 ;;
    *) die "unknown option $1" ;;
  esac
done
[ -n "$state_dir" ] || die "$cmd needs --state-dir"
case "$cmd" in
  start) start_all "$state_dir" ;;
  stop) if [ -d "$state_dir" ]; then stop_all "$(cd "$state_dir" && pwd)"; fi ;;
  *) die "unknown command $cmd" ;;
esac
