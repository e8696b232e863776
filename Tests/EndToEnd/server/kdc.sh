#!/usr/bin/env bash
# A real MIT Kerberos KDC in a temporary realm, for the SPNEGO tests; everything it makes
# (configuration, database, keytabs, ticket cache) stays in the state folder.
#
#   kdc.sh start --state-dir DIR [--realm REALM] [--user NAME] [--lifetime SECONDS]
#       create the realm database, the principals HTTP/localhost, HTTP/127.0.0.1 and the user
#       (password in DIR/user.password), export the service keys to DIR/http.keytab and the
#       user's to DIR/user.keytab, start krb5kdc on a free loopback port, get the user a
#       ticket into DIR/ccache, and print the settings as shell lines (also in DIR/env):
#       KRB5_CONFIG, KRB5CCNAME, KRB5_REALM, KRB5_USER, KRB5_SERVICE_PRINCIPAL (for
#       127.0.0.1), KRB5_SERVICE_PRINCIPAL_LOCALHOST, KRB5_KEYTAB, KRB5_USER_KEYTAB, KRB5_KDC_PORT
#   kdc.sh stop --state-dir DIR
#       stop the KDC started in DIR
#   kdc.sh kinit --state-dir DIR / kdc.sh kdestroy --state-dir DIR
#       get the user a ticket again / throw the ticket cache away
set -euo pipefail

die() { echo "kdc: $*" >&2; exit 1; }

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

live_pid() {
  local dir=$1 pid
  [ -f "$dir/kdc.pid" ] || return 0
  pid=$(cat "$dir/kdc.pid")
  case "$pid" in ''|*[!0-9]*) return 0 ;; esac
  if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "krb5kdc" \
      && tr '\0' ' ' <"/proc/$pid/environ" 2>/dev/null | grep -qF -- "$dir/kdc.conf"; then
    echo "$pid"
  fi
}

stop_dir() {
  local dir=$1 pid i
  pid=$(live_pid "$dir")
  if [ -n "$pid" ]; then
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    echo "kdc: stopped KDC $pid ($dir)" >&2
  fi
  rm -f "$dir/kdc.pid"
}

env_lines() {
  local dir=$1
  cat "$dir/env"
}

do_kinit() {
  local dir=$1
  # shellcheck disable=SC1091
  . "$dir/env.sh"
  KRB5_CONFIG=$KRB5_CONFIG KRB5CCNAME=$KRB5CCNAME \
    kinit -k -t "$KRB5_USER_KEYTAB" "$KRB5_USER" >/dev/null 2>"$dir/kinit.log" \
    || { cat "$dir/kinit.log" >&2; die "kinit failed"; }
}

start_dir() {
  local dir=$1 realm=$2 user=$3 port
  for tool in kdb5_util kadmin.local krb5kdc kinit; do
    command -v $tool >/dev/null || [ -x "/usr/sbin/$tool" ] \
      || die "$tool is missing (scripts/install-deps.sh installs krb5-kdc, krb5-admin-server, krb5-user)"
  done
  export PATH="$PATH:/usr/sbin"
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  stop_dir "$dir"
  rm -rf "$dir/db" "$dir"/*.keytab "$dir/ccache"
  mkdir -p "$dir/db"
  port=$(free_port)

  cat >"$dir/krb5.conf" <<EOF
[libdefaults]
  default_realm = $realm
  dns_lookup_realm = false
  dns_lookup_kdc = false
  rdns = false
  dns_canonicalize_hostname = false
  ignore_acceptor_hostname = false
  udp_preference_limit = 1
  ticket_lifetime = 1h
  forwardable = false
  default_ccache_name = FILE:$dir/ccache

[realms]
  $realm = {
    kdc = 127.0.0.1:$port
  }

[domain_realm]
  localhost = $realm
  127.0.0.1 = $realm
EOF
  cat >"$dir/kdc.conf" <<EOF
[kdcdefaults]
  kdc_listen = 127.0.0.1:$port
  kdc_tcp_listen = 127.0.0.1:$port

[realms]
  $realm = {
    database_name = $dir/db/principal
    key_stash_file = $dir/db/stash
    acl_file = $dir/db/kadm5.acl
    max_life = 1h
    supported_enctypes = aes256-cts-hmac-sha1-96:normal aes128-cts-hmac-sha1-96:normal
  }

[logging]
  kdc = FILE:$dir/kdc.log
EOF
  : >"$dir/db/kadm5.acl"
  export KRB5_CONFIG="$dir/krb5.conf" KRB5_KDC_PROFILE="$dir/kdc.conf"
  local master
  master=$(head -c 24 /dev/urandom | base64)
  kdb5_util -r "$realm" create -s -P "$master" >"$dir/setup.log" 2>&1 \
    || { cat "$dir/setup.log" >&2; die "kdb5_util create failed"; }
  local user_password
  user_password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  (umask 077; echo "$user_password" >"$dir/user.password")
  {
    kadmin.local -r "$realm" -q "addprinc -randkey HTTP/localhost@$realm"
    kadmin.local -r "$realm" -q "addprinc -randkey HTTP/127.0.0.1@$realm"
    kadmin.local -r "$realm" -q "addprinc -pw $user_password $user@$realm"
    kadmin.local -r "$realm" -q "ktadd -k $dir/http.keytab HTTP/localhost@$realm HTTP/127.0.0.1@$realm"
    kadmin.local -r "$realm" -q "ktadd -k $dir/user.keytab -norandkey $user@$realm"
  } >>"$dir/setup.log" 2>&1 || { cat "$dir/setup.log" >&2; die "kadmin.local failed"; }

  # krb5kdc forks into the background unless -n; keep it in the foreground under setsid so
  # that we know its pid, with its own output in a file. Like the servers, it ends by itself
  # after the lifetime, so a killed test run leaves nothing running for long.
  setsid bash -c 'echo $$ >"$0"; exec timeout "$1" krb5kdc -n -P "$0.unused"' "$dir/kdc.pid" "$lifetime" \
    </dev/null >"$dir/kdc.out" 2>&1 &
  local deadline=$((SECONDS + 20)) up=""
  trap 'stop_dir "$dir"' EXIT
  trap 'exit 143' TERM INT HUP
  while [ $SECONDS -lt $deadline ]; do
    if (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then up=1; break; fi
    sleep 0.1
  done
  [ -n "$up" ] || { cat "$dir/kdc.out" "$dir/kdc.log" >&2 2>/dev/null || true; die "the KDC does not listen on $port"; }

  cat >"$dir/env" <<EOF
KRB5_CONFIG=$dir/krb5.conf
KRB5CCNAME=FILE:$dir/ccache
KRB5_REALM=$realm
KRB5_USER=$user@$realm
KRB5_USER_PASSWORD_FILE=$dir/user.password
KRB5_SERVICE_PRINCIPAL=HTTP/127.0.0.1@$realm
KRB5_SERVICE_PRINCIPAL_LOCALHOST=HTTP/localhost@$realm
KRB5_KEYTAB=$dir/http.keytab
KRB5_USER_KEYTAB=$dir/user.keytab
KRB5_KDC_PORT=$port
EOF
  sed 's/^/export /' "$dir/env" >"$dir/env.sh"
  do_kinit "$dir"
  trap - EXIT TERM INT HUP
  env_lines "$dir"
}

cmd=${1:-}
[ -n "$cmd" ] || die "usage: kdc.sh start|stop|kinit|kdestroy --state-dir DIR [--realm R] [--user U]"
shift
state_dir="" realm=VARAV.TEST user=tester lifetime=3600
while [ $# -gt 0 ]; do
  case "$1" in
    --state-dir) state_dir=${2:?}; shift 2 ;;
    --realm) realm=${2:?}; shift 2 ;;
    --user) user=${2:?}; shift 2 ;;
    --lifetime) lifetime=${2:?}; shift 2 ;;
    *) die "unknown option $1" ;;
  esac
done
[ -n "$state_dir" ] || die "$cmd needs --state-dir"

case "$cmd" in
  start) start_dir "$state_dir" "$realm" "$user" ;;
  stop) if [ -d "$state_dir" ]; then stop_dir "$(cd "$state_dir" && pwd)"; fi ;;
  kinit) do_kinit "$(cd "$state_dir" && pwd)" ;;
  kdestroy)
    dir=$(cd "$state_dir" && pwd)
    KRB5_CONFIG="$dir/krb5.conf" KRB5CCNAME="FILE:$dir/ccache" kdestroy -q 2>/dev/null || true ;;
  *) die "unknown command $cmd" ;;
esac
