#!/usr/bin/env bash
# The Avatica test server of the end-to-end tests and the demo: Avatica's standalone server
# (its shaded jar, from Maven Central) over an HSQLDB database, listening on 127.0.0.1 only.
#
#   avatica-server.sh fetch
#       fetch the jars into lib/ and compile the launcher into target/ (once; later runs
#       only compare a stamp)
#   avatica-server.sh start --state-dir DIR [--serialization JSON|PROTOBUF] [--data typed|scott]
#                           [--lifetime SECONDS] [--dialect stock|vidovev] [--avatica 1.3]
#                           [--tls KEYSTORE [--tls-password P]] [--basic-auth USERFILE]
#                           [--spnego PRINCIPAL --keytab FILE [--krb5-conf FILE]]
#       start a server in the background on a free loopback port, wait until it answers,
#       write its URL to DIR/url and print it; a server left in DIR by an earlier run is
#       stopped first. --dialect vidovev answers as a Vidovev Query Server does and records
#       every request in DIR/requests.jsonl; --tls serves HTTPS with the keystore's key
#       (certs.sh makes them); --basic-auth takes a Jetty user file ("user: password, users");
#       --spnego takes the server principal and its keytab (kdc.sh makes them) and the
#       Kerberos configuration (default: $KRB5_CONFIG)
#       VARAV_E2E_SERVER_HEAP sets the server's Java heap (default 512m; benchmarks of a
#       million rows need more)
#   avatica-server.sh stop --state-dir DIR
#       stop the server started in DIR (its whole process group), if any
#   avatica-server.sh run [--serialization ...] [--data ...] -- COMMAND [ARGS...]
#       start a server, run COMMAND with AVATICA_URL set to its URL, stop the server
#       whatever happens, and exit with COMMAND's status
#
# --avatica 1.3 starts the Calcite 1.3 Avatica server instead (calcite13/: its own Maven
# module and library folder, JSON in the "request" header only, always the Vidovev dialect;
# it records every request in DIR/requests.log).
# --data typed (the default) is a fresh in-memory database seeded from typed-data.sql;
# --data scott is the scott sample schema (EMP, DEPT, BONUS, SALGRADE in schema SCOTT).
# A server also stops by itself after --lifetime seconds (default 3600), so a test run that
# is killed before it can stop its servers leaves nothing running for long.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
lib="$here/lib"
target="$here/target"
src_dir="$here/src/main/java/varav/e2e"
launcher_class=varav.e2e.LoopbackAvaticaServer
start_timeout=${AVATICA_START_TIMEOUT:-60}

die() { echo "avatica-server: $*" >&2; exit 1; }
abspath() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }

fetch() {
  mkdir -p "$target"
  # Two fixtures may fetch at the same time; the second waits and then finds the stamp.
  exec 9>"$target/.fetch.lock"
  flock 9
  local want have=""
  want=$(cat "$here/pom.xml" "$src_dir"/*.java | sha256sum | cut -d' ' -f1)
  [ -f "$target/.stamp" ] && have=$(cat "$target/.stamp")
  if [ "$want" != "$have" ] || ! ls "$lib"/avatica-standalone-server-*.jar >/dev/null 2>&1 \
      || [ ! -f "$target/classes/varav/e2e/LoopbackAvaticaServer.class" ]; then
    echo "avatica-server: fetching the server jars with Maven" >&2
    rm -rf "$lib" "$target/classes"
    if ! (cd "$here" && mvn -B -Dstyle.color=never dependency:copy-dependencies \
          -DoutputDirectory="$lib" -DincludeScope=runtime) >"$target/maven.log" 2>&1; then
      tail -n 40 "$target/maven.log" >&2
      die "Maven could not fetch the server jars (log: $target/maven.log)"
    fi
    mkdir -p "$target/classes"
    javac -nowarn -encoding UTF-8 --release 11 -cp "$lib/*" -d "$target/classes" "$src_dir"/*.java \
      || die "the launcher does not compile"
    echo "$want" >"$target/.stamp"
  fi
  exec 9>&-
}

# The Calcite 1.3 server: its jars in calcite13/lib, its launcher in calcite13/target, never
# on one class path with the current server's jar.
here13="$here/calcite13"
launcher13_class=varav.e2e.Calcite13Server
fetch13() {
  mkdir -p "$here13/target"
  exec 8>"$here13/target/.fetch.lock"
  flock 8
  local want have="" sources=("$here13/src/main/java/varav/e2e/"*.java "$src_dir/UpsertRewriter.java" "$src_dir/VidovevTypes.java")
  want=$(cat "$here13/pom.xml" "${sources[@]}" | sha256sum | cut -d' ' -f1)
  [ -f "$here13/target/.stamp" ] && have=$(cat "$here13/target/.stamp")
  if [ "$want" != "$have" ] || ! ls "$here13/lib"/calcite-avatica-server-*.jar >/dev/null 2>&1 \
      || [ ! -f "$here13/target/classes/varav/e2e/Calcite13Server.class" ]; then
    echo "avatica-server: fetching the Calcite 1.3 server jars with Maven" >&2
    rm -rf "$here13/lib" "$here13/target/classes"
    if ! (cd "$here13" && mvn -B -Dstyle.color=never dependency:copy-dependencies \
          -DoutputDirectory="$here13/lib" -DincludeScope=runtime) >"$here13/target/maven.log" 2>&1; then
      tail -n 40 "$here13/target/maven.log" >&2
      die "Maven could not fetch the Calcite 1.3 server jars (log: $here13/target/maven.log)"
    fi
    mkdir -p "$here13/target/classes"
    javac -nowarn -encoding UTF-8 --release 11 -cp "$here13/lib/*" -d "$here13/target/classes" "${sources[@]}" \
      || die "the Calcite 1.3 launcher does not compile"
    echo "$want" >"$here13/target/.stamp"
  fi
  exec 8>&-
}

# Prints the pid recorded in DIR if that process is still our server, else nothing.
live_pid() {
  local dir=$1 pid
  [ -f "$dir/pid" ] || return 0
  pid=$(cat "$dir/pid")
  case "$pid" in ''|*[!0-9]*) return 0 ;; esac
  # The pid may have been reused since: only a launcher that writes into DIR is ours.
  if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qE -- "$launcher_class|$launcher13_class" \
      && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$dir/port"; then
    echo "$pid"
  fi
}

stop_dir() {
  local dir=$1 pid i
  pid=$(live_pid "$dir")
  if [ -n "$pid" ]; then
    # The server runs in its own session; its pid is the process group to end.
    kill -TERM -- "-$pid" 2>/dev/null || true
    for i in $(seq 1 100); do
      kill -0 -- "-$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
    echo "avatica-server: stopped server $pid ($dir)" >&2
  fi
  rm -f "$dir/pid" "$dir/port" "$dir/port.tmp" "$dir/url"
}

start_dir() {
  local dir=$1 serialization=$2 data=$3 lifetime=$4
  local url user password init=() extra=() jvm=() scheme=http probe_opts=()
  case "$serialization" in JSON|PROTOBUF) ;; *) die "unknown serialization $serialization" ;; esac
  case "$dialect" in stock|vidovev) ;; *) die "unknown dialect $dialect" ;; esac
  case "$data" in
    typed)
      url="jdbc:hsqldb:mem:vidovev_e2e"; user=SA; password=""
      init=(--init "$here/typed-data.sql")
      if [ "$dialect" = vidovev ]; then init+=(--init "$here/vidovev-data.sql"); fi ;;
    scott)
      # The sample schema's own published account.
      url="jdbc:hsqldb:res:scott"; user=SCOTT; password=TIGER ;;
    *) die "unknown data set $data" ;;
  esac
  command -v java >/dev/null || die "java is not installed (scripts/install-deps.sh installs it)"
  fetch
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  stop_dir "$dir"
  rm -f "$dir/requests.jsonl"
  if [ "$dialect" = vidovev ]; then
    extra+=(--dialect vidovev --request-log "$dir/requests.jsonl")
  fi
  if [ -n "$tls" ]; then
    [ -f "$tls" ] || die "no keystore $tls"
    extra+=(--tls "$(abspath "$tls")" --tls-password "$tls_password")
    scheme=https; probe_opts=(-k)
  fi
  if [ -n "$basic_auth" ]; then
    [ -f "$basic_auth" ] || die "no user file $basic_auth"
    extra+=(--basic-auth "$(abspath "$basic_auth")")
  fi
  if [ -n "$spnego" ]; then
    [ -f "$keytab" ] || die "--spnego needs --keytab FILE"
    [ -n "$krb5_conf" ] && [ -f "$krb5_conf" ] || die "--spnego needs --krb5-conf FILE or KRB5_CONFIG"
    extra+=(--spnego "$spnego" --keytab "$(abspath "$keytab")")
    jvm+=(-Djava.security.krb5.conf="$(abspath "$krb5_conf")")
  fi

  if [ "$avatica" = 1.3 ]; then
    [ -z "$tls$basic_auth$spnego" ] || die "--avatica 1.3 serves plain HTTP without authentication"
    [ "$data" = typed ] || die "--avatica 1.3 serves the typed data set only"
    fetch13
    rm -f "$dir/requests.log"
    setsid bash -c 'echo $$ >"$0"; exec "$@"' "$dir/pid" \
      java -XX:+UseSerialGC -XX:TieredStopAtLevel=1 -Xmx256m \
        -Duser.timezone=UTC -Dfile.encoding=UTF-8 -Djava.net.preferIPv4Stack=true \
        -cp "$here13/target/classes:$here13/lib/*" "$launcher13_class" \
        -u "$url" --user "$user" --password "$password" "${init[@]}" --init "$here/vidovev-data.sql" \
        --port-file "$dir/port" --lifetime "$lifetime" --request-log "$dir/requests.log" \
        </dev/null >"$dir/server.log" 2>&1 &
  else
  # setsid gives the server its own process group, so that stopping it ends every process
  # it has; its output goes to a file, never to our stdout, so that a caller waiting for our
  # output (ctest) does not wait for the server too.
  setsid bash -c 'echo $$ >"$0"; exec "$@"' "$dir/pid" \
    java -XX:+UseSerialGC -XX:TieredStopAtLevel=1 -Xmx"${VARAV_E2E_SERVER_HEAP:-512m}" \
      -Duser.timezone=UTC -Dfile.encoding=UTF-8 -Djava.net.preferIPv4Stack=true "${jvm[@]}" \
      -cp "$target/classes:$lib/*" "$launcher_class" \
      -s "$serialization" -u "$url" --user "$user" --password "$password" "${init[@]}" \
      --port-file "$dir/port" --lifetime "$lifetime" "${extra[@]}" \
      </dev/null >"$dir/server.log" 2>&1 &
  fi
  local bgpid=$! deadline=$((SECONDS + start_timeout)) port="" pid=""
  # A start that fails or is killed half-way (a ctest time-out) leaves no server behind.
  trap 'stop_dir "$dir"' EXIT
  trap 'exit 143' TERM INT HUP
  while [ $SECONDS -lt $deadline ]; do
    if [ -s "$dir/port" ]; then port=$(cat "$dir/port"); break; fi
    if ! kill -0 "$bgpid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "avatica-server: the server did not start; its log:" >&2
    cat "$dir/server.log" >&2 || true
    exit 1
  fi
  # Any HTTP answer shows the server takes requests.
  local code=000
  while [ $SECONDS -lt $deadline ]; do
    if [ "$avatica" = 1.3 ]; then
      code=$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 -X POST \
        -H 'request: {"request":"getTableTypes"}' "$scheme://127.0.0.1:$port/" || true)
    else
    code=$(curl -s "${probe_opts[@]}" -o /dev/null -w '%{http_code}' --max-time 5 -X POST \
      -H 'Content-Type: application/json' --data '{"request":"databaseProperties","connectionId":"probe"}' \
      "$scheme://127.0.0.1:$port/" || true)
    fi
    [ "$code" != 000 ] && break
    sleep 0.2
  done
  [ "$code" != 000 ] || { cat "$dir/server.log" >&2; die "the server does not answer on port $port"; }
  pid=$(live_pid "$dir")
  [ -n "$pid" ] || die "the server exited after start-up"
  echo "$scheme://127.0.0.1:$port/" >"$dir/url"
  trap - EXIT TERM INT HUP
  echo "$scheme://127.0.0.1:$port/"
}

cmd=${1:-}
[ -n "$cmd" ] || die "usage: avatica-server.sh fetch|start|stop|run [options]"
shift
state_dir="" serialization=JSON data=typed lifetime=3600 run_cmd=()
dialect=stock avatica=current tls="" tls_password=changeit basic_auth="" spnego="" keytab="" krb5_conf=${KRB5_CONFIG:-}
while [ $# -gt 0 ]; do
  case "$1" in
    --state-dir) state_dir=${2:?}; shift 2 ;;
    --serialization|-s) serialization=${2:?}; shift 2 ;;
    --data) data=${2:?}; shift 2 ;;
    --lifetime) lifetime=${2:?}; shift 2 ;;
    --dialect) dialect=${2:?}; shift 2 ;;
    --avatica) avatica=${2:?}; shift 2 ;;
    --tls) tls=${2:?}; shift 2 ;;
    --tls-password) tls_password=${2:?}; shift 2 ;;
    --basic-auth) basic_auth=${2:?}; shift 2 ;;
    --spnego) spnego=${2:?}; shift 2 ;;
    --keytab) keytab=${2:?}; shift 2 ;;
    --krb5-conf) krb5_conf=${2:?}; shift 2 ;;
    --) shift; run_cmd=("$@"); break ;;
    *) die "unknown option $1" ;;
  esac
done
serialization=$(echo "$serialization" | tr '[:lower:]' '[:upper:]')

case "$cmd" in
  fetch) if [ "$avatica" = 1.3 ]; then fetch13; else fetch; fi ;;
  start)
    [ -n "$state_dir" ] || die "start needs --state-dir"
    start_dir "$state_dir" "$serialization" "$data" "$lifetime" ;;
  stop)
    [ -n "$state_dir" ] || die "stop needs --state-dir"
    if [ -d "$state_dir" ]; then stop_dir "$(cd "$state_dir" && pwd)"; fi ;;
  run)
    [ ${#run_cmd[@]} -gt 0 ] || die "run needs -- COMMAND"
    run_dir=$(mktemp -d "${TMPDIR:-/tmp}/avatica-server.XXXXXX")
    trap 'stop_dir "$run_dir"; rm -rf "$run_dir"' EXIT
    trap 'exit 130' INT TERM
    AVATICA_URL=$(start_dir "$run_dir" "$serialization" "$data" "$lifetime")
    export AVATICA_URL
    status=0
    "${run_cmd[@]}" || status=$?
    exit $status ;;
  *) die "unknown command $cmd" ;;
esac
