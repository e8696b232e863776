#!/usr/bin/env bash
# Starts and stops the fault proxy (fault_proxy.py: modes, state files and the request log are
# described there) in the background on a free loopback port.
#
#   fault-proxy.sh start --state-dir DIR --upstream URL [--mode MODE] [--tls-cert PEM --tls-key PEM]
#                        [--lifetime SECONDS]
#       start a proxy in front of URL, wait until it listens, write DIR/url and print it; a
#       proxy left in DIR by an earlier run is stopped first. Write a mode line into DIR/mode
#       to change the mode of later requests; DIR/requests.jsonl records every request.
#   fault-proxy.sh stop --state-dir DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
script="$here/fault_proxy.py"
die() { echo "fault-proxy: $*" >&2; exit 1; }

live_pid() {
  local dir=$1 pid
  [ -f "$dir/pid" ] || return 0
  pid=$(cat "$dir/pid")
  case "$pid" in ''|*[!0-9]*) return 0 ;; esac
  if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$script" \
      && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$dir"; then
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
  fi
  rm -f "$dir/pid" "$dir/port" "$dir/port.tmp" "$dir/url" "$dir/mode"
}

cmd=${1:-}
[ -n "$cmd" ] || die "usage: fault-proxy.sh start|stop --state-dir DIR [options]"
shift
state_dir="" args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --state-dir) state_dir=${2:?}; shift 2 ;;
    --upstream|--mode|--tls-cert|--tls-key|--lifetime) args+=("$1" "${2:?}"); shift 2 ;;
    *) die "unknown option $1" ;;
  esac
done
[ -n "$state_dir" ] || die "$cmd needs --state-dir"
mkdir -p "$state_dir"
dir=$(cd "$state_dir" && pwd)

case "$cmd" in
  start)
    command -v python3 >/dev/null || die "python3 is not installed"
    stop_dir "$dir"
    setsid bash -c 'echo $$ >"$0"; exec "$@"' "$dir/pid" \
      python3 "$script" --state-dir "$dir" "${args[@]}" </dev/null >"$dir/proxy.log" 2>&1 &
    bgpid=$!
    deadline=$((SECONDS + 20))
    trap 'stop_dir "$dir"' EXIT
    trap 'exit 143' TERM INT HUP
    while [ $SECONDS -lt $deadline ]; do
      [ -s "$dir/url" ] && break
      # --mode refuse exits once it has written its address.
      if ! kill -0 "$bgpid" 2>/dev/null && [ ! -s "$dir/url" ]; then break; fi
      sleep 0.05
    done
    [ -s "$dir/url" ] || { cat "$dir/proxy.log" >&2; die "the proxy did not start"; }
    trap - EXIT TERM INT HUP
    cat "$dir/url" ;;
  stop) stop_dir "$dir" ;;
  *) die "unknown command $cmd" ;;
esac
