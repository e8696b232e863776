#!/usr/bin/env bash
# Benchmarks on demand; never part of the tests.
#   scripts/bench.sh [ninja args]  the conversions: builds them in the optimised configuration
#       (build/bench) and prints one table: operation, ns per value for the project and for its
#       peer, and their ratio (medians of repetitions, pinned to one core). Environment:
#       BENCH_CPU (core, default the last one), BENCH_REPETITIONS (default 5), BENCH_MIN_TIME
#       (seconds per repetition, default 0.2), BENCH_FILTER (a benchmark regex), BENCH_BINARY
#       (run this program instead of building).
#   scripts/bench.sh fetch         the fetch of ROWS rows (default 1000000) of ten columns, per
#       serialisation (SERIALIZATIONS, default "PROTOBUF JSON") and per frame size (FRAMES,
#       default "1000 10000"): the raw client (the protocol's floor: the same requests, each
#       answer read whole and dropped), the driver through unixODBC (every column bound wide
#       enough, every cell read into a checksum; odbc-nodb without the fetch thread) and the
#       Avatica JDBC thin client cold and warm (the last of three cycles in one JVM), in ROUNDS
#       (default 3) alternating rounds of MODES (default "raw odbc jdbc"; also driver,
#       driver-nodb: the client without unixODBC, odbc-nodb). The server runs on cores 0-1 and the
#       clients on 2-3 when taskset is there. Prints per serialisation, frame size and client the
#       medians of wall time, client CPU and peak RSS with the spread of the wall times
#       (min-max), and the ratios driver/raw and driver/JDBC. SQL overrides the statement;
#       DRIVER_BEFORE names another build of the driver library for the mode odbc-before.
#   scripts/bench.sh engine        ten tables (ENGINE_PARTS="prepare", "query", "index", "functions",
#       "joins", "shapes", "indexed", "store", "changes" or "costs" for fewer).
#       prepare: statements prepared and described per second: the SELECTs of the
#       SQL corpus (Tests/SQLEngine/Corpus) on a connection to the seeded test store through unixODBC
#       and the test build of the driver (built in build/x86_64), against SQLite's
#       sqlite3_prepare_v2 of the same texts over the same tables in the same run; printed as the
#       conversions' table (project and peer ns per statement and their ratio). The same
#       environment as the conversions (BENCH_CPU, BENCH_REPETITIONS, BENCH_MIN_TIME, BENCH_FILTER).
#       query: SELECTs over a generated table (Tests/SQLEngine/Programs/LargeSeed/generate_seed.py) of
#       ENGINE_ROWS rows (default "1000000 10000000"; a count whose seed exceeds the test store's
#       64 MiB is left out and named): ORDER BY an integer and a text key, GROUP BY about 10^3 and
#       10^6 groups with COUNT, SUM, AVG, MIN and MAX, ORDER BY a DOUBLE over all rows and with TOP 10
#       (SQLite: LIMIT 10), IN and NOT IN over an uncorrelated sub-query, a scan whose filter keeps
#       10 %, GROUP BY 100 and 10^5 groups of an integer expression (MOD) with COUNT, SUM and AVG,
#       COUNT(DISTINCT), every row fetched through
#       unixODBC (column-wise binding, row arrays of 1,000), against SQLite's C library over the same
#       rows in the same run, in memory ("MemoryManagerStrategy" 3) and spilled (strategy 2, 64 MiB
#       limit) (ENGINE_MODES). Prints the milliseconds of one run of both, the ratio of their times
#       (engine/SQLite), the growth exponent of the engine's time from the previous size, the growth
#       of the peak resident memory (VmHWM) over the run, the bytes each side writes (the engine's
#       swap files, SQLite's temporary files), whether
#       both gave the same rows (count and checksum) and whether the targets are met: in memory
#       within 2x SQLite's time, spilled within 4x with the growth under the limit plus 64 MiB and
#       the bytes written within 3x SQLite's; TOP
#       10 at least 4x faster than the same order over all rows; the sub-queries within 6x SQLite
#       with a growth exponent of at most 1.1 (1.2 for the correlated EXISTS and IN, tied to the
#       outer row by an equality on a column without an index). BENCH_CPU and BENCH_FILTER as above; for the sizes of
#       the sub-query and TOP targets, ENGINE_ROWS="10000 100000 1000000" ENGINE_MODES=memory.
#       index: index access over the generated table with its indexes (generate_seed.py --index)
#       of ENGINE_INDEX_ROWS rows (default "10000 100000 1000000 10000000", left out like the
#       query table's when the seed does not fit): an equality and a range filter on an indexed
#       column, and a join of ENGINE_JOIN_ROWS rows (default 1000000) with it, each with the store's indexes in
#       use (data-engine properties 9 and 1 "Y") and unused ("N"), beside SQLite with the same
#       indexes and with NOT INDEXED, in memory. Prints rows per second of each, the speed-up the
#       index gives each side and the engine/SQLite ratio; a statement the engine cannot run yet
#       prints "fails". Small sizes (ENGINE_INDEX_ROWS=1000 ENGINE_JOIN_ROWS=1000) check it runs.
#       Then a prepared point lookup by the indexed key per execution (bound key, row fetched), with
#       and without a query time-out, beside SQLite's prepared statement: microseconds per
#       execution, the ratios (engine/SQLite) and whether both are within 3x.
#       functions: ODBC scalar functions over every row of the generated table of
#       ENGINE_FUNCTION_ROWS rows (default 1000000), in memory: UCASE, SUBSTRING, CONCAT and ROUND
#       against SQLite's upper, substr, || and round, each beside the bare text or DOUBLE values
#       they read; prints rows per second of both, the ratio (engine/SQLite) and whether it is
#       within 2x.
#       store: the test data store beside SQLite over a generated table of ENGINE_STORE_ROWS rows
#       (default 1000000; generate_seed.py --text-key --index), each side a process of its own, run
#       ENGINE_STORE_RUNS times (default 3) in turn: the resident memory (VmRSS) holding the rows and
#       the store's peak while loading, the load time (SQLite: the same rows inserted in one
#       transaction), the first and the second indexed lookup of a connection, an INSERT of
#       ENGINE_STORE_INSERT_ROWS rows (default 100000) with parameter arrays of 1,000 and an UPDATE of a
#       tenth of the rows, with their memory growth. Prints the medians (min-max of the project),
#       the ratios and whether each target holds: memory within 2x SQLite, load within 3x, the first
#       lookup within the second plus 1 ms, INSERT and UPDATE within 2x. DRIVER_BEFORE names another
#       build of the driver library to run as well, as "before".
#       joins: an equi-join of a generated table of ENGINE_EQUIJOIN_ROWS rows (default "10000 100000
#       1000000") with a tenth of its keys, and joins of 10, 20 and 30 ten-row tables along a tree,
#       a chain and a star in three written orders each (Tests/SQLEngine/Corpus/JoinOrder), beside
#       SQLite over the same rows in the same run, in memory: times, ratio, whether the answers
#       agree, the equi-join's growth exponent between sizes and whether the targets are met.
#       shapes: a correlated AVG over a non-unique key beside its join form, and LIKE 'prefix%'
#       over an unindexed VARCHAR beside its range form, over ENGINE_SHAPES_ROWS rows (default
#       "10000 100000 1000000") beside SQLite in the same run: times, ratios, growth, peak RSS and
#       targets (see engine_shapes_bench).
#       indexed: shapes the store's indexes serve, over the generated table with its indexes of
#       ENGINE_INDEXED_ROWS rows (default "10000 100000 1000000") and JOINS of a tenth of them, with
#       the store's indexes in use (property 9 "Y", mode "indexes") and as the engine starts
#       ("plain"; ENGINE_INDEXED_MODES), beside SQLite in the same run, in memory: COUNT(*) of the
#       whole table, TOP 10 by the indexed key ascending and descending (SQLite: LIMIT 10), and
#       JOINS LEFT OUTER JOIN the table on its indexed key. Prints the milliseconds of one run
#       (repeated for at least 0.3 s), the ratio, the growth exponent from the previous size, the
#       peak resident memory over the resident memory before (both sides), whether both gave the
#       same rows (in any order) and whether the targets hold: COUNT(*) within 2x, TOP within 3x
#       and growing with an exponent of at most 0.2, the outer join within 2x, growing at most
#       1.1 and within SQLite's memory plus 16 MiB.
#       changes: DELETE and UPDATE whose condition or value is a correlated sub-query over their
#       own table B (K INTEGER, W INTEGER, K = i mod 1000, W = i, an index on K) of ENGINE_CHANGES_ROWS
#       rows (default "10000 100000 1000000"), each beside its condition as a SELECT, through the
#       engine in ENGINE_CHANGES_MODES (default "plain indexes": as the engine starts and with the
#       store's indexes in use, property 9 "Y") and through SQLite over the same rows in the same
#       run, in memory (see EngineChangesBench): the medians of ENGINE_CHANGES_RUNS runs (default 3)
#       of the change and of the SELECT in processor time (the clock's in the results file), their
#       ratio, SQLite's times, the engine/SQLite ratio of the
#       changes, the growth exponent of the change's time from the previous size, whether both
#       sides left the same rows and counted the same, and the target: the change within 3x its
#       SELECT (two walks) and growing at most 0.2 more than the SELECT. Above
#       ENGINE_CHANGES_PEER_ROWS rows (default 100000) only the engine runs, as it starts: SQLite
#       and the store's index seeks read the rows of the outer row's key per row (the table has
#       1000 keys), so their time grows with the square of the rows.
#       costs: three costs of common statements, each beside a form of the same question that does
#       not pay it, over tables of ENGINE_COSTS_ROWS rows (default "200000 1000000";
#       Bench/engine/costs_seed.py), through the engine in memory and through SQLite over the same
#       rows in the same run (see EngineCostsBench): a prepared point lookup by an indexed BIGINT
#       key, bound as SQL_C_DOUBLE (after SQLPrepare, as pyodbc binds, and before it), as
#       SQL_DECIMAL and written K = CAST(? AS DOUBLE), beside the key bound as SQL_C_SBIGINT, and
#       executed directly with a double literal and CAST(literal AS DOUBLE) beside an integer
#       literal (microseconds per execution); ORDER BY, GROUP BY and DISTINCT over text in a
#       WVARCHAR beside the same text in a VARCHAR, characters of the BMP and beyond it; COALESCE(A,
#       B, C) in WHERE and in the select list, NULLIF(A, C) and IFNULL(A, B) in WHERE beside the same
#       written as a searched CASE. Prints per line the least processor time of ENGINE_COSTS_RUNS
#       runs (default 3; the lines in turn within a run), SQLite's, their ratio, the ratio to the
#       line it is set beside, whether every run, SQLite and that line gave the same answers (count
#       and checksum) and whether the target holds: the double forms within 3x the integer form, the
#       WVARCHAR within 1.2x the VARCHAR, COALESCE and NULLIF within 1.15x CASE (the others are
#       shown only). BENCH_CPU and BENCH_FILTER (a regex over the lines' names) as above;
#       DRIVER_BEFORE names another build of the driver library to run as well, as "before".
#   scripts/bench.sh sort          the engine's sorted temporary table and merge sort over 10^6 and
#       10^7 rows (SORT_BENCH_ROWS: one other count) with integer and text keys, in memory,
#       spilled under a 64 MiB memory limit and under strategy 3 ("strat3": no bound on resident
#       blocks, the default 1 GiB limit), against std::sort of the same rows in the same run
#       (fill, sort, read back); prints rows per second, the ratio to std::sort and the peak
#       memory of the row blocks and of the process. BENCH_CPU and BENCH_FILTER as above.
#   scripts/bench.sh etree         the execution tree's per-row cost over 10^6 values: a typed
#       comparison node (INTEGER value > constant) and LIKE with a constant pattern ('%abc%' over
#       short strings), each against a hand-written loop doing the same work over the same values
#       in the same run; printed as the conversions' table (tree and loop ns per row and their
#       ratio). The same environment as the conversions (BENCH_CPU, BENCH_REPETITIONS,
#       BENCH_MIN_TIME, BENCH_FILTER).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fetch_bench() {
rows=${ROWS:-1000000}
frames=${FRAMES:-1000 10000}
serializations=${SERIALIZATIONS:-PROTOBUF JSON}
rounds=${ROUNDS:-3}
modes=${MODES:-raw odbc jdbc}
"$root/scripts/build.sh" x86_64 -j4 FetchBench OdbcFetchBench vidovevodbc >/dev/null
driver="$root/build/x86_64/libvidovevodbc.so"
bench="$root/build/x86_64/Bench/FetchBench"
odbc_bench="$root/build/x86_64/Bench/OdbcFetchBench"
server="$root/Tests/EndToEnd/server/avatica-server.sh"
"$server" fetch >/dev/null
# The JDBC thin client is in the test server's own artifact.
jar=$(ls "$root"/Tests/EndToEnd/server/lib/avatica-standalone-server-*.jar | head -1)
jdbc_classes="$root/build/x86_64/Bench/jdbc"
mkdir -p "$jdbc_classes"
javac -d "$jdbc_classes" -cp "$jar" "$root/Bench/fetch/JdbcFetchBench.java"
state=$(mktemp -d)
pin_server=() pin_client=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 4 ]; then
  pin_server=(taskset -c 0,1) pin_client=(taskset -c 2,3)
fi
cleanup() { "$server" stop --state-dir "$state" >/dev/null 2>&1 || true; rm -rf "$state"; }
trap cleanup EXIT
results="$state/results"
sql=${SQL:-SELECT * FROM BENCH_FETCH_$rows}
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
for serialization in $serializations; do
  json=()
  [ "$serialization" = JSON ] && json=(--json)
  # A million rows of ten columns do not fit the test server's default heap.
  url=$(VARAV_E2E_SERVER_HEAP=${VARAV_E2E_SERVER_HEAP:-4g} "${pin_server[@]}" "$server" start --state-dir "$state" \
    --dialect vidovev --serialization "$serialization" --data typed | tail -1)
  "$bench" --url "$url" --rows "$rows" --setup "${json[@]}"
  # One run, not counted, so that the first measured client does not meet a cold server.
  "${pin_client[@]}" "$bench" --url "$url" --rows "$rows" --mode raw --sql "$sql" "${json[@]}" >/dev/null
  for frame in $frames; do
    for round in $(seq "$rounds"); do
      for mode in $modes; do
        case "$mode" in
          odbc-before) "${pin_client[@]}" "$odbc_bench" --url "$url" --rows "$rows" --frame "$frame" \
                   --mode "$mode" --driver "${DRIVER_BEFORE:?odbc-before needs DRIVER_BEFORE}" --sql "$sql" ;;
          odbc*) "${pin_client[@]}" "$odbc_bench" --url "$url" --rows "$rows" --frame "$frame" --mode "$mode" \
                   --driver "$driver" --sql "$sql" ;;
          jdbc) "${pin_client[@]}" java -cp "$jar:$jdbc_classes" JdbcFetchBench "$url" "$serialization" "$frame" "$sql" ;;
          *) "${pin_client[@]}" "$bench" --url "$url" --rows "$rows" --frame "$frame" --mode "$mode" --sql "$sql" \
               "${json[@]}" ;;
        esac | sed -n "/^mode=/s/^/serialization=$serialization round=$round /p" | tee -a "$results"
      done
    done
  done
  "$server" stop --state-dir "$state" >/dev/null
done
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$results" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    fields = dict(kv.split("=", 1) for kv in line.split())
    runs.setdefault((fields["serialization"], int(fields["frame"]), fields["mode"]), []).append(fields)
def med(key, field):
    return statistics.median(float(r[field]) for r in runs[key])
print(f"{'serialisation':13} {'frame':>6} {'client':11} {'wall s':>7} {'spread':>13} {'cpu s':>6} {'RSS MiB':>8}")
for key in runs:
    walls = [float(r["wall_s"]) for r in runs[key]]
    print(f"{key[0]:13} {key[1]:>6} {key[2]:11} {med(key, 'wall_s'):7.3f} {min(walls):6.3f}-{max(walls):6.3f}"
          f" {med(key, 'cpu_s'):6.3f} {med(key, 'peak_rss_mib'):8.1f}")
for serialization, frame in sorted({(k[0], k[1]) for k in runs}):
    def ratio(a, b):
        ka, kb = (serialization, frame, a), (serialization, frame, b)
        if ka in runs and kb in runs:
            print(f"{serialization} frame {frame}: {a}/{b} wall {med(ka, 'wall_s') / med(kb, 'wall_s'):.2f}")
    ratio("odbc", "raw")
    ratio("odbc", "jdbc-cold")
    ratio("odbc", "jdbc-warm")
    ratio("odbc-nodb", "raw")
    ratio("odbc-before", "raw")
    ratio("driver", "raw")
    sums = {r["checksum"] for m in ("odbc", "odbc-nodb", "odbc-before")
            for r in runs.get((serialization, frame, m), [])}
    if len(sums) > 1:
        print(f"{serialization} frame {frame}: the ODBC runs read different values: {sorted(sums)}")
PY
}

if [ "${1:-}" = fetch ]; then
  shift
  fetch_bench "$@"
  exit 0
fi

# Runs a Google Benchmark program with its extra arguments, pinned to one core, and prints the
# medians as one table of project against peer.
table_bench() {
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
taskset -c "$cpu" "$@" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_min_time="${BENCH_MIN_TIME:-0.2}" \
  --benchmark_filter="${BENCH_FILTER:-.}" >"$out"
python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
rows = {}
order = []
for r in runs:
    if r.get("aggregate_name") != "median" and not r.get("error_occurred"):
        continue
    op, who = r["run_name"].rsplit("/", 1)
    if op not in rows:
        rows[op] = {}
        order.append(op)
    if r.get("error_occurred"):
        rows[op][who] = None
    else:
        rows[op][who] = (1e9 / r["items_per_second"], r.get("allocs", 0.0))
print(f"{'operation':58} {'project ns':>11} {'peer ns':>9} {'ratio':>7} {'allocs/value':>13}")
for op in order:
    p, q = rows[op].get("project"), rows[op].get("peer")
    if p is None or q is None:
        print(f"{op:58} {'project and peer differ: not timed':>43}")
        continue
    print(f"{op:58} {p[0]:11.2f} {q[0]:9.2f} {p[0] / q[0]:7.2f} {p[1]:13.2f}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

if [ "${1:-}" = sort ]; then
  shift
  build="$root/build/bench"
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARAV_BUILD_TESTS=OFF >/dev/null
  fi
  ninja -C "$build" SortBench "$@" >/dev/null
  cpu=${BENCH_CPU:-$(($(nproc) - 1))}
  out=$(mktemp)
  trap 'rm -f "$out"' EXIT
  echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
  taskset -c "$cpu" "$build/Bench/SortBench" --benchmark_format=json --benchmark_filter="${BENCH_FILTER:-.}" >"$out"
  python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def key(r):
    args = dict(p.split(":") for p in r["run_name"].split("/")[1:] if ":" in p)
    return r["run_name"].split("/")[0], int(args["rows"]), int(args["text"]), int(args.get("spilled", 0))
peer = {}
for r in runs:
    who, rows, text, spilled = key(r)
    if who == "StdSort":
        peer[(rows, text)] = r["items_per_second"]
print(f"{'sort':12} {'rows':>9} {'key':5} {'memory':8} {'rows/s':>12} {'std::sort rows/s':>17} {'ratio':>6} {'blocks MiB':>11} {'RSS+ MiB':>9}")
for r in runs:
    who, rows, text, spilled = key(r)
    if who == "StdSort":
        continue
    p = peer.get((rows, text))
    ratio = p / r["items_per_second"] if p else float("nan")
    mode = {0: "memory", 1: "spilled", 2: "strat3"}.get(spilled, str(spilled))
    print(f"{who:12} {rows:>9} {'text' if text else 'int':5} {mode:8} "
          f"{r['items_per_second']:12.0f} {p or 0:17.0f} {ratio:6.2f} {r['rowstore_peak_mib']:11.1f} {r['rss_growth_mib']:9.1f}")
PY
  echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi

if [ "${1:-}" = etree ]; then
  shift
  build="$root/build/bench"
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARAV_BUILD_TESTS=OFF >/dev/null
  fi
  ninja -C "$build" ExpressionBench "$@" >/dev/null
  table_bench "$build/Bench/ExpressionBench"
  exit 0
fi

# SELECTs over generated tables of ENGINE_ROWS rows (default "1000000 10000000") through the
# engine and through SQLite, in the modes ENGINE_MODES (default "memory spilled"), each mode in a
# process of its own (the memory manager reads its settings once), pinned to one core.
# Generates the seed and the SQLite database of a large table of $3 rows into $1 and $2 unless
# both are there (further arguments go to generate_seed.py); fails, leaving neither, when the seed
# does not fit the 64 MiB the test store loads.
engine_large_seed() {
  local seed=$1 database=$2 rows=$3
  shift 3
  if [ -f "$seed" ] && [ -f "$database" ]; then
    return 0
  fi
  if ! python3 "$root/Tests/SQLEngine/Programs/LargeSeed/generate_seed.py" --rows "$rows" "$@" --seed 1 \
       --max-seed-bytes 67108864 --seed-file "$seed" --sqlite "$database"; then
    echo "$rows rows: left out, their seed does not fit the 64 MiB the test store loads"
    rm -f "$seed" "$database"
    return 1
  fi
}

engine_query_bench() {
driver="$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
work="$root/build/x86_64/Bench/engine-query.work"
mkdir -p "$work"
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
results="$work/results.jsonl"
: >"$results"
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
for rows in ${ENGINE_ROWS:-1000000 10000000}; do
  seed="$work/large-$rows.seed"
  database="$work/large-$rows.db"
  engine_large_seed "$seed" "$database" "$rows" --text-key || continue
  for mode in ${ENGINE_MODES:-memory spilled}; do
    rm -rf "$work/swap"
    taskset -c "$cpu" "$root/build/x86_64/Bench/EngineQueryBench" --benchmark_format=json \
      --benchmark_filter="${BENCH_FILTER:-.}" --driver "$driver" --work "$work" --seed "$seed" \
      --sqlite "$database" --rows "$rows" --mode "$mode" | python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin)))' >>"$results"
  done
done
python3 - "$results" <<'PY'
import json, sys
runs = {}
order = []
for line in open(sys.argv[1]):
    for r in json.loads(line)["benchmarks"]:
        op, rows, mode, who = r["run_name"].split("/")[:4]
        key = (op, rows.split(":")[1], mode)
        if key not in runs:
            runs[key] = {}
            order.append(key)
        runs[key][who] = None if r.get("error_occurred") else r
import math
# Seconds of one run of a statement: the rows of the table over the rows per second.
def seconds(r, rows):
    return int(rows) / r["items_per_second"]
print(f"{'statement':22} {'rows':>9} {'mode':8} {'engine ms':>10} {'SQLite ms':>10} {'ratio':>6} {'growth':>6} "
      f"{'RSS+ MiB':>9} {'SQLite RSS+':>11} {'written MiB':>11} {'SQLite wr.':>10} {'same':>5} {'target':>7}")
previous = {}
for key in order:
    p, q = runs[key].get("project"), runs[key].get("peer")
    if p is None or q is None:
        peer = f"{seconds(q, key[1]) * 1000:10.1f}" if q else f"{'fails':>10}"
        print(f"{key[0]:22} {key[1]:>9} {key[2]:8} {'fails' if p is None else '':>10} {peer}   (see above)")
        continue
    time, peer_time = seconds(p, key[1]), seconds(q, key[1])
    ratio = time / peer_time
    # The growth exponent of the engine's time from the previous table size.
    before = previous.get((key[0], key[2]))
    growth_exponent = (math.log(time / before[1]) / math.log(int(key[1]) / int(before[0]))) if before else None
    previous[(key[0], key[2])] = (key[1], time)
    growth = p["peak_rss_mib"] - p["rss_before_mib"]
    peer_growth = q["peak_rss_mib"] - q["rss_before_mib"]
    same = p.get("checksum") == q.get("checksum") and p.get("result_rows") == q.get("result_rows")
    if key[0].endswith(" TOP 10"):
        # At least four times faster than the same order over all rows.
        whole = runs.get((key[0][:-len(" TOP 10")], key[1], key[2]), {}).get("project")
        met = whole is not None and seconds(whole, key[1]) >= 4 * time
    elif key[0].startswith("correlated"):
        met = ratio <= 6 and (growth_exponent is None or growth_exponent <= 1.2)
    elif "sub-query" in key[0]:
        met = ratio <= 6 and (growth_exponent is None or growth_exponent <= 1.1)
    elif key[2] == "memory":
        met = ratio <= 2
    else:
        # Spilled: within 4x SQLite's time, the growth under the limit plus 64 MiB, and the
        # swap files within 3x the bytes SQLite writes (its temporary files).
        met = ratio <= 4 and growth < 64 + 64 and p["written_mib"] <= 3 * max(q["written_mib"], 1.0)
    shown = f"{growth_exponent:6.2f}" if growth_exponent is not None else f"{'':6}"
    print(f"{key[0]:22} {key[1]:>9} {key[2]:8} {time * 1000:10.1f} {peer_time * 1000:10.1f} "
          f"{ratio:6.2f} {shown} {growth:9.1f} {peer_growth:11.1f} {p['written_mib']:11.1f} "
          f"{q['written_mib']:10.1f} {'yes' if same else 'NO':>5} {'met' if met else 'missed':>7}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# Index access through the engine and through SQLite over generated tables with indexes, in memory.
engine_index_bench() {
driver="$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
work="$root/build/x86_64/Bench/engine-index.work"
mkdir -p "$work"
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
results="$work/results.jsonl"
: >"$results"
join_rows=${ENGINE_JOIN_ROWS:-1000000}
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
for rows in ${ENGINE_INDEX_ROWS:-10000 100000 1000000 10000000}; do
  seed="$work/indexed-$rows-$join_rows.seed"
  database="$work/indexed-$rows-$join_rows.db"
  engine_large_seed "$seed" "$database" "$rows" --join-rows "$join_rows" --index || continue
  taskset -c "$cpu" "$root/build/x86_64/Bench/EngineQueryBench" --benchmark_format=json \
    --benchmark_filter="${BENCH_FILTER:-.}" --driver "$driver" --work "$work" --seed "$seed" \
    --sqlite "$database" --rows "$rows" --mode memory --suite index --join-rows "$join_rows" \
    | python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin)))' >>"$results"
done
python3 - "$results" <<'PY'
import json, sys
runs = {}
order = []
for line in open(sys.argv[1]):
    for r in json.loads(line)["benchmarks"]:
        op, rows, kind, who = r["run_name"].split("/")[:4]
        key = (op, rows.split(":")[1])
        if key not in runs:
            runs[key] = {}
            order.append(key)
        runs[key][(kind, who)] = None if r.get("error_occurred") else r["items_per_second"]
def cell(value):
    return f"{value:13.0f}" if value else f"{'fails':>13}"
def ratio(a, b):
    return f"{a / b:8.2f}" if a and b else f"{'-':>8}"
print(f"{'statement':10} {'rows':>9} {'engine idx/s':>13} {'engine scan/s':>13} {'speed-up':>8} "
      f"{'SQLite idx/s':>13} {'SQLite scan/s':>13} {'speed-up':>8} {'SQLite/engine (idx)':>19}")
for key in order:
    if key[0] == "lookup":
        continue
    r = runs[key]
    pi, pu = r.get(("indexed", "project")), r.get(("unindexed", "project"))
    qi, qu = r.get(("indexed", "peer")), r.get(("unindexed", "peer"))
    print(f"{key[0]:10} {key[1]:>9} {cell(pi)} {cell(pu)} {ratio(pi, pu)} {cell(qi)} {cell(qu)} {ratio(qi, qu)} "
          f"{ratio(qi, pi):>19}")
def micros(value):
    return f"{1e6 / value:10.2f}" if value else f"{'fails':>10}"
lookups = [key for key in order if key[0] == "lookup"]
if lookups:
    print(f"\n{'prepared lookup':16} {'rows':>9} {'engine us':>10} {'+time-out':>10} {'SQLite us':>10} "
          f"{'ratio':>6} {'ratio t-o':>9} {'target 3x':>9}")
for key in lookups:
    r = runs[key]
    p, t, q = r.get(("indexed", "project")), r.get(("timeout", "project")), r.get(("indexed", "peer"))
    met = p and t and q and q / p <= 3 and q / t <= 3
    print(f"{'by indexed key':16} {key[1]:>9} {micros(p)} {micros(t)} {micros(q)} {ratio(q, p):>6} "
          f"{ratio(q, t):>9} {'met' if met else 'missed':>9}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# ODBC scalar functions over every row of a generated table through the engine and through SQLite,
# in memory.
engine_functions_bench() {
driver="$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
work="$root/build/x86_64/Bench/engine-functions.work"
mkdir -p "$work"
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
results="$work/results.jsonl"
: >"$results"
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
for rows in ${ENGINE_FUNCTION_ROWS:-1000000}; do
  seed="$work/large-$rows.seed"
  database="$work/large-$rows.db"
  engine_large_seed "$seed" "$database" "$rows" --text-key || continue
  taskset -c "$cpu" "$root/build/x86_64/Bench/EngineQueryBench" --benchmark_format=json \
    --benchmark_filter="${BENCH_FILTER:-.}" --driver "$driver" --work "$work" --seed "$seed" \
    --sqlite "$database" --rows "$rows" --mode memory --suite functions \
    | python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin)))' >>"$results"
done
python3 - "$results" <<'PY'
import json, sys
runs = {}
order = []
for line in open(sys.argv[1]):
    for r in json.loads(line)["benchmarks"]:
        op, rows, mode, who = r["run_name"].split("/")[:4]
        key = (op, rows.split(":")[1])
        if key not in runs:
            runs[key] = {}
            order.append(key)
        runs[key][who] = None if r.get("error_occurred") else r["items_per_second"]
print(f"{'function':14} {'rows':>9} {'engine rows/s':>14} {'SQLite rows/s':>14} {'ratio':>6} {'target':>7}")
for key in order:
    p, q = runs[key].get("project"), runs[key].get("peer")
    if not p or not q:
        print(f"{key[0]:14} {key[1]:>9} {'fails' if not p else f'{p:14.0f}':>14} {'fails' if not q else f'{q:14.0f}':>14}")
        continue
    ratio = q / p
    print(f"{key[0]:14} {key[1]:>9} {p:14.0f} {q:14.0f} {ratio:6.2f} {'met' if ratio <= 2 else 'missed':>7}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# EngineQueryBench's joins suite over SEED and SQLite's DATABASE of ROWS rows, the statements of
# QUERIES, in memory, on the store settings ATTRIBUTES, its runs named MODE (default "memory"):
# appends its JSON to $results; $driver, $work and $cpu are the caller's.
#   engine_joins_suite SEED DATABASE ROWS QUERIES [ATTRIBUTES [MODE]]
engine_joins_suite() {
taskset -c "$cpu" "$root/build/x86_64/Bench/EngineQueryBench" --benchmark_format=json \
  --benchmark_filter="${BENCH_FILTER:-.}" --driver "$driver" --work "$work" --seed "$1" \
  --sqlite "$2" --rows "$3" --mode memory --suite joins --queries "$4" --attributes "${5:-}" \
  | python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin)))' | sed "s|/memory/|/${6:-memory}/|g" >>"$results"
}

# Joins through the engine and through SQLite, in memory: an equi-join of a generated table of
# ENGINE_EQUIJOIN_ROWS rows (default "10000 100000 1000000") with its tenth (JOINS, a key each),
# and joins of 10, 20 and 30 ten-row tables along a tree, a chain and a star, each in three written
# orders of the FROM list (the records of Tests/SQLEngine/Corpus/JoinOrder/ManyJoins.test over its
# seed). Prints per statement the engine's time, SQLite's, their ratio, whether both gave the same
# answer, the growth exponent of the engine's time between sizes for the equi-join, and whether the
# targets hold: the equi-join within 5x SQLite growing with an exponent of at most 1.1, each
# many-table join under 0.1 s and within 10x SQLite.
engine_joins_bench() {
driver="$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
work="$root/build/x86_64/Bench/engine-joins.work"
mkdir -p "$work"
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
results="$work/results.jsonl"
: >"$results"
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
# The larger table on the left (the join indexes its right operand), then on the right, written
# as a FROM list and as an explicit join.
printf '%s\t%s\n' \
  "equi-join" "SELECT COUNT(*), SUM(J.V), SUM(B.G3) FROM ROWS_BIG B INNER JOIN JOINS J ON B.ID = J.K" \
  "equi-join, FROM list" "SELECT COUNT(*), SUM(J.V), SUM(B.G3) FROM JOINS J, ROWS_BIG B WHERE B.ID = J.K" \
  "equi-join, larger right" "SELECT COUNT(*), SUM(J.V), SUM(B.G3) FROM JOINS J INNER JOIN ROWS_BIG B ON B.ID = J.K" \
  >"$work/equijoin.queries"
for rows in ${ENGINE_EQUIJOIN_ROWS:-10000 100000 1000000}; do
  seed="$work/equijoin-$rows.seed"
  database="$work/equijoin-$rows.db"
  engine_large_seed "$seed" "$database" "$rows" --join-rows $((rows / 10)) || continue
  engine_joins_suite "$seed" "$database" "$rows" "$work/equijoin.queries"
done
corpus="$root/Tests/SQLEngine/Corpus/JoinOrder"
python3 - "$root" "$corpus/ManyJoins.test" "$corpus/Seeds/ManyJoins.seed" "$work/manyjoins.queries" \
  "$work/manyjoins.db" <<'PY'
import os, re, sqlite3, sys
sys.path.insert(0, os.path.join(sys.argv[1], "Tests", "SQLEngine", "Programs", "Corpus"))
import sqlite_check
test, seed, queries, database = sys.argv[2:]
lines = open(test).read().split("\n")
with open(queries, "w") as out:
    for i, line in enumerate(lines):
        m = re.match(r"# A (tree|chain|star) of (\d+) tables, the FROM list (\w+)\.", line)
        if m:
            out.write(f"{m.group(1)} {m.group(2)} {m.group(3)}\t{lines[i + 2]}\n")
if os.path.exists(database):
    os.remove(database)
memory = sqlite_check.open_seed(sqlite_check.load_seed(seed))
target = sqlite3.connect(database)
for table in memory.execute("SELECT name, sql FROM STORE.sqlite_master WHERE type = 'table'").fetchall():
    target.execute(table[1])
    target.executemany(f"INSERT INTO {table[0]} VALUES ({', '.join('?' * 3)})",
                       memory.execute(f"SELECT * FROM STORE.{table[0]}").fetchall())
    target.execute(f"CREATE UNIQUE INDEX PK_{table[0]} ON {table[0]} (ID)")
target.commit()
PY
engine_joins_suite "$corpus/Seeds/ManyJoins.seed" "$work/manyjoins.db" 10 "$work/manyjoins.queries"
python3 - "$results" "$root/Bench/engine" <<'PY'
import math, sys
sys.path.insert(0, sys.argv[2])
from joins_results import read_runs
runs, order = read_runs(sys.argv[1])
print(f"{'statement':24} {'rows':>8} {'engine ms':>10} {'SQLite ms':>10} {'ratio':>7} {'same':>5} {'growth':>7} {'target':>7}")
previous = {}
for key in order:
    p, q = runs[key].get("project"), runs[key].get("peer")
    if p is None or q is None:
        print(f"{key[0]:24} {key[1]:>8} {'fails' if p is None else '':>10} {'fails' if q is None else '':>10}")
        continue
    tp, tq = p["real_time"], q["real_time"]
    same = p["checksum"] == q["checksum"] and p["result_rows"] == q["result_rows"]
    ratio = tp / tq
    growth = ""
    if key[0].startswith("equi-join"):
        met = ratio <= 5
        if key[0] in previous:
            exponent = math.log(tp / previous[key[0]][1]) / math.log(key[1] / previous[key[0]][0])
            growth = f"{exponent:7.2f}"
            met = met and exponent <= 1.1
        previous[key[0]] = (key[1], tp)
    else:
        met = tp < 100 and ratio <= 10
    print(f"{key[0]:24} {key[1]:>8} {tp:10.2f} {tq:10.2f} {ratio:7.2f} {'yes' if same else 'NO':>5} {growth:>7} "
          f"{'met' if met and same else 'missed':>7}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# Shapes served by the store's indexes through the engine and through SQLite, in memory (see the
# top): a count of every row, the first rows of an indexed key's order and an outer join of a small
# table with a large indexed one.
engine_indexed_bench() {
driver="$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
work="$root/build/x86_64/Bench/engine-indexed.work"
mkdir -p "$work"
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
results="$work/results.jsonl"
: >"$results"
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
# Name, the engine's statement and SQLite's when it differs.
printf '%s\t%s\t%s\n' \
  "COUNT(*)" "SELECT COUNT(*) FROM ROWS_BIG" "" \
  "TOP 10 ORDER BY key" "SELECT TOP 10 ID, G3, N FROM ROWS_BIG ORDER BY ID" \
  "SELECT ID, G3, N FROM ROWS_BIG ORDER BY ID LIMIT 10" \
  "TOP 10 ORDER BY key DESC" "SELECT TOP 10 ID, G3, N FROM ROWS_BIG ORDER BY ID DESC" \
  "SELECT ID, G3, N FROM ROWS_BIG ORDER BY ID DESC LIMIT 10" \
  "small LEFT JOIN large" "SELECT J.K, B.G3 FROM JOINS J LEFT OUTER JOIN ROWS_BIG B ON J.K = B.ID" "" \
  | sed 's/\t$//' >"$work/indexed.queries"
for rows in ${ENGINE_INDEXED_ROWS:-10000 100000 1000000}; do
  seed="$work/indexed-$rows.seed"
  database="$work/indexed-$rows.db"
  engine_large_seed "$seed" "$database" "$rows" --index --join-rows $((rows / 10)) || continue
  # The engine with the store's indexes in use (data-engine property 9 "Y") and as it starts.
  for mode in ${ENGINE_INDEXED_MODES:-indexes plain}; do
    attributes=
    if [ "$mode" = indexes ]; then
      attributes="engine.9=Y;"
    fi
    engine_joins_suite "$seed" "$database" "$rows" "$work/indexed.queries" "$attributes" "$mode"
  done
done
python3 - "$results" "$root/Bench/engine" <<'PY'
import math, sys
sys.path.insert(0, sys.argv[2])
from joins_results import read_runs
runs, order = read_runs(sys.argv[1], with_mode=True)
print(f"{'statement':26} {'rows':>8} {'mode':8} {'engine ms':>10} {'SQLite ms':>10} {'ratio':>7} {'growth':>7} "
      f"{'RSS+ MiB':>9} {'SQLite RSS+':>11} {'same':>5} {'target':>7}")
previous = {}
order = sorted(order, key=lambda k, written=list(order): (k[2], written.index(k)))
for key in order:
    p, q = runs[key].get("project"), runs[key].get("peer")
    if p is None or q is None:
        print(f"{key[0]:26} {key[1]:>8} {key[2]:8} {'fails' if p is None else '':>10} {'fails' if q is None else '':>10}")
        continue
    tp, tq = p["real_time"], q["real_time"]
    same = p["checksum"] == q["checksum"] and p["result_rows"] == q["result_rows"]
    ratio = tp / tq
    exponent = None
    if (key[0], key[2]) in previous:
        before = previous[(key[0], key[2])]
        exponent = math.log(tp / before[1]) / math.log(key[1] / before[0])
    previous[(key[0], key[2])] = (key[1], tp)
    growth = p["peak_rss_mib"] - p["rss_before_mib"]
    peer_growth = q["peak_rss_mib"] - q["rss_before_mib"]
    # COUNT(*) within 2x; the first rows of an order within 3x, their time not growing with the
    # table; the outer join within 2x, growing at most as its data, in no more memory than
    # SQLite's plus 16 MiB.
    if key[0].startswith("TOP"):
        met = ratio <= 3 and (exponent is None or exponent <= 0.2)
    elif key[0].startswith("small"):
        met = ratio <= 2 and (exponent is None or exponent <= 1.1) and growth <= peer_growth + 16
    else:
        met = ratio <= 2
    shown = f"{exponent:7.2f}" if exponent is not None else f"{'':7}"
    print(f"{key[0]:26} {key[1]:>8} {key[2]:8} {tp:10.3f} {tq:10.3f} {ratio:7.2f} {shown} {growth:9.1f} {peer_growth:11.1f} "
          f"{'yes' if same else 'NO':>5} {'met' if met and same else 'missed':>7}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# Shapes beside SQLite in one run, in memory, over ROWS_BIG of ENGINE_SHAPES_ROWS rows (default
# "10000 100000 1000000"): a correlated AVG over a non-unique key (G3) and the same question as a
# join with a grouped derived table, LIKE 'prefix%' over an unindexed VARCHAR (TK) and the same
# filter written as a range. SQLite answers the correlated AVG in quadratic time: above
# ENGINE_SHAPES_PEER_CORRELATED rows (default 10000) only the engine runs it. Prints the engine's
# time, SQLite's, their ratio, whether both gave the same answer, the growth exponent of the
# engine's time from the previous size, the peak resident memory of each side, and the target:
# the correlated AVG grows at most 1.2 and stays within 3x of its join form, LIKE within 2x SQLite.
engine_shapes_bench() {
driver="$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
work="$root/build/x86_64/Bench/engine-shapes.work"
mkdir -p "$work"
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
results="$work/results.jsonl"
: >"$results"
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
for rows in ${ENGINE_SHAPES_ROWS:-10000 100000 1000000}; do
  seed="$work/shapes-$rows.seed"
  database="$work/shapes-$rows.db"
  engine_large_seed "$seed" "$database" "$rows" --text-key || continue
  peer=""
  if [ "$rows" -gt "${ENGINE_SHAPES_PEER_CORRELATED:-10000}" ]; then
    peer=$'\t-'
  fi
  printf '%s\t%s%s\n' \
    "correlated AVG" "SELECT COUNT(*), SUM(B.N) FROM ROWS_BIG B WHERE B.N > (SELECT AVG(X.N) FROM ROWS_BIG X WHERE X.G3 = B.G3)" "$peer" \
    "correlated AVG, join" "SELECT COUNT(*), SUM(B.N) FROM ROWS_BIG B INNER JOIN (SELECT X.G3, AVG(X.N) AS A FROM ROWS_BIG X GROUP BY X.G3) G ON B.G3 = G.G3 WHERE B.N > G.A" "" \
    "LIKE prefix" "SELECT COUNT(*) FROM ROWS_BIG WHERE TK LIKE 'k12%'" "" \
    "LIKE as range" "SELECT COUNT(*) FROM ROWS_BIG WHERE TK >= 'k12' AND TK < 'k13'" "" \
    >"$work/shapes.queries"
  engine_joins_suite "$seed" "$database" "$rows" "$work/shapes.queries"
done
python3 - "$results" "$root/Bench/engine" <<'PY'
import math, sys
sys.path.insert(0, sys.argv[2])
from joins_results import read_runs
runs, order = read_runs(sys.argv[1])
print(f"{'statement':22} {'rows':>8} {'engine ms':>10} {'SQLite ms':>10} {'ratio':>7} {'same':>5} {'growth':>7} "
      f"{'RSS MiB':>8} {'SQLite RSS':>10} {'target':>8}")
previous = {}
for key in order:
    p, q = runs[key].get("project"), runs[key].get("peer")
    if p is None:
        print(f"{key[0]:22} {key[1]:>8} {'fails':>10}")
        continue
    tp = p["real_time"]
    growth = ""
    exponent = None
    if key[0] in previous:
        exponent = math.log(tp / previous[key[0]][1]) / math.log(key[1] / previous[key[0]][0])
        growth = f"{exponent:7.2f}"
    previous[key[0]] = (key[1], tp)
    ratio = tp / q["real_time"] if q is not None else None
    same = q is None or (p["checksum"] == q["checksum"] and p["result_rows"] == q["result_rows"])
    if key[0] == "correlated AVG":
        join = runs.get(("correlated AVG, join", key[1]), {}).get("project")
        met = join is not None and tp <= 3 * join["real_time"] and (exponent is None or exponent <= 1.2)
        same = same and (join is None or join["checksum"] == p["checksum"])
    elif key[0] == "LIKE prefix":
        met = ratio is not None and ratio <= 2
    else:
        met = None
    target = "" if met is None else ("met" if met and same else "missed")
    shown_peer = f"{q['real_time']:10.2f}" if q is not None else f"{'-':>10}"
    shown_ratio = f"{ratio:7.2f}" if ratio is not None else f"{'':7}"
    peer_rss = f"{q['peak_rss_mib']:10.1f}" if q is not None else f"{'-':>10}"
    print(f"{key[0]:22} {key[1]:>8} {tp:10.2f} {shown_peer} {shown_ratio} {'yes' if same else 'NO':>5} {growth:>7} "
          f"{p['peak_rss_mib']:8.1f} {peer_rss} {target:>8}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# The test data store beside SQLite: memory, load, first lookup, INSERT and UPDATE (see the top).
engine_store_bench() {
work="$root/build/x86_64/Bench/engine-store.work"
mkdir -p "$work"
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
rows=${ENGINE_STORE_ROWS:-1000000}
seed="$work/store-$rows.seed"
database="$work/store-$rows.db"
engine_large_seed "$seed" "$database" "$rows" --text-key --index || return 0
results="$work/results.txt"
: >"$results"
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
drivers="after=$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
if [ -n "${DRIVER_BEFORE:-}" ]; then
  drivers="before=$DRIVER_BEFORE $drivers"
fi
for run in $(seq "${ENGINE_STORE_RUNS:-3}"); do
  for entry in peer $drivers; do
    side=project
    driver=${entry#*=}
    label=${entry%%=*}
    if [ "$entry" = peer ]; then
      side=peer
      label=peer
      driver=
    fi
    taskset -c "$cpu" "$root/build/x86_64/Bench/EngineStoreBench" --side "$side" ${driver:+--driver "$driver"} \
      --work "$work" --seed "$seed" --sqlite "$database" --insert-rows "${ENGINE_STORE_INSERT_ROWS:-100000}" \
      | sed "s/^/$label $run /" >>"$results" || echo "$label run $run failed"
  done
done
python3 - "$results" "$rows" <<'PY'
import statistics, sys
values = {}
for line in open(sys.argv[1]):
    label, run, name, value = line.split()
    values.setdefault(label, {}).setdefault(name, []).append(float(value))
peer = values.get("peer", {})
def median(side, name):
    v = values.get(side, {}).get(name)
    return statistics.median(v) if v else None
print(f"test data store at {sys.argv[2]} rows, medians of {len(peer.get('load_ms', []))} runs")
print(f"{'measure':22} {'side':7} {'project':>10} {'(min-max)':>19} {'SQLite':>10} {'ratio':>7} {'target':>24}")
targets = [
    ("resident MiB", "rss_mib", 2.0, "within 2x SQLite"),
    ("peak while loading MiB", "peak_mib", None, ""),
    ("load ms", "load_ms", 3.0, "within 3x SQLite"),
    ("first lookup ms", "first_lookup_ms", None, "within second + 1 ms"),
    ("second lookup ms", "second_lookup_ms", None, ""),
    ("INSERT ms", "insert_ms", 2.0, "within 2x SQLite"),
    ("INSERT growth MiB", "insert_rss_mib", None, ""),
    ("UPDATE 10 % ms", "update_ms", 2.0, "within 2x SQLite"),
    ("UPDATE rows", "update_rows", None, ""),
    ("UPDATE growth MiB", "update_rss_mib", None, ""),
]
for side in [s for s in ("before", "after") if s in values]:
    for title, name, limit, text in targets:
        p, q = median(side, name), median("peer", name)
        if p is None:
            print(f"{title:22} {side:7} {'fails':>10}")
            continue
        spread = values[side][name]
        ratio = p / q if q else None
        met = ""
        if limit is not None and ratio is not None:
            met = ("met" if ratio <= limit else "missed") + " (" + text + ")"
        elif name == "first_lookup_ms":
            second = median(side, "second_lookup_ms")
            met = ("met" if p <= second + 1 else "missed") + " (" + text + ")"
        shown_ratio = f"{ratio:7.2f}" if ratio is not None else f"{'':7}"
        shown_peer = f"{q:10.1f}" if q is not None else f"{'-':>10}"
        print(f"{title:22} {side:7} {p:10.1f} {min(spread):9.1f}-{max(spread):9.1f} {shown_peer} {shown_ratio} {met:>24}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# DELETE and UPDATE whose condition or value reads their own table through a correlated sub-query,
# beside the condition as a SELECT and beside SQLite (see the top).
engine_changes_bench() {
driver="$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
work="$root/build/x86_64/Bench/engine-changes.work"
mkdir -p "$work"
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
results="$work/results.txt"
: >"$results"
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
for rows in ${ENGINE_CHANGES_ROWS:-10000 100000 1000000}; do
  seed="$work/changes-$rows.seed"
  database="$work/changes-$rows.db"
  if [ ! -f "$seed" ] || [ ! -f "$database" ]; then
    python3 - "$rows" "$seed" "$database" <<'PY'
import os, sqlite3, sys
rows, seed, database = int(sys.argv[1]), sys.argv[2], sys.argv[3]
values = [(i % 1000, i) for i in range(rows)]
with open(seed, "w") as out:
    out.write("default schema STORE\ntable STORE.B\n  column K INTEGER\n  column W INTEGER\n  index IX_B_K (K)\n")
    out.write("".join("row %d,%d\n" % row for row in values))
    out.write("end\n")
if os.path.exists(database):
    os.remove(database)
db = sqlite3.connect(database)
db.execute("CREATE TABLE B (K INTEGER, W INTEGER)")
db.executemany("INSERT INTO B VALUES (?, ?)", values)
db.execute("CREATE INDEX IX_B_K ON B (K)")
db.commit()
db.close()
PY
  fi
  sides="project peer"
  modes=${ENGINE_CHANGES_MODES:-plain indexes}
  # SQLite, and the engine seeking the store's index, read the rows of the outer row's key for
  # each row: about rows/1000 each, so their time grows with the square of the rows. Above
  # ENGINE_CHANGES_PEER_ROWS only the engine runs, in the mode that keeps one answer per key.
  if [ "$rows" -gt "${ENGINE_CHANGES_PEER_ROWS:-100000}" ]; then
    sides=project
    modes=plain
  fi
  for mode in $modes; do
    attributes=
    if [ "$mode" = indexes ]; then
      attributes="engine.9=Y;"
    fi
    taskset -c "$cpu" "$root/build/x86_64/Bench/EngineChangesBench" --driver "$driver" --work "$work" \
      --seed "$seed" --sqlite "$database" --attributes "$attributes" --runs "${ENGINE_CHANGES_RUNS:-3}" \
      --sides "$sides" | sed "s/^/rows=$rows mode=$mode /" >>"$results"
    # SQLite once per size.
    sides=project
  done
done
python3 - "$results" <<'PY'
import math, re, statistics, sys
runs, order = {}, []
for line in open(sys.argv[1]):
    statement = re.search(r"statement=(.*) kind=", line).group(1)
    fields = dict(kv.split("=", 1) for kv in line.replace(f"statement={statement} ", "").split())
    if fields["side"] == "peer":
        fields["mode"] = "sqlite"
    elif statement not in order:
        order.append(statement)
    runs.setdefault((statement, int(fields["rows"]), fields["mode"], fields["kind"]), []).append(fields)
# Processor time: on a shared machine it shows the work better than the clock.
def median(key):
    return statistics.median(float(r["cpu_ms"]) for r in runs[key]) if key in runs else None
def outcome(key):
    return {(r["changed"], r["checksum"]) for r in runs.get(key, [])}
print("milliseconds of processor time, medians of the runs (the time on the clock is in the results file)")
print(f"{'statement':24} {'rows':>8} {'mode':7} {'change ms':>10} {'SELECT ms':>10} {'ratio':>6} "
      f"{'SQLite chg':>10} {'SQLite sel':>10} {'eng/SQLite':>10} {'growth':>6} {'same':>5} {'target':>7}")
previous = {}
shown = sorted({(k[2], order.index(k[0]), k[1], k[0]) for k in runs if k[2] != "sqlite"})
for mode, _, rows, statement in shown:
    change, select = median((statement, rows, mode, "change")), median((statement, rows, mode, "select"))
    peer_change = median((statement, rows, "sqlite", "change"))
    peer_select = median((statement, rows, "sqlite", "select"))
    exponent = select_exponent = None
    if (statement, mode) in previous:
        before_rows, before, before_select = previous[(statement, mode)]
        exponent = math.log(change / before) / math.log(rows / before_rows)
        select_exponent = math.log(select / before_select) / math.log(rows / before_rows)
    previous[(statement, mode)] = (rows, change, select)
    ours, theirs = outcome((statement, rows, mode, "change")), outcome((statement, rows, "sqlite", "change"))
    # Every run of a side alike, and SQLite's when it ran: the rows each change left and what
    # each SELECT counted.
    selects = [outcome((statement, rows, m, "select")) for m in (mode, "sqlite")]
    same = len(ours) == 1 and (not theirs or ours == theirs) and (not selects[1] or selects[0] == selects[1])
    ratio = change / select
    met = ratio <= 3 and (exponent is None or exponent <= select_exponent + 0.2) and same
    show = lambda v, width: f"{v:{width}.1f}" if v is not None else f"{'-':>{width}}"
    print(f"{statement:24} {rows:>8} {mode:7} {change:10.1f} {select:10.1f} {ratio:6.2f} {show(peer_change, 10)} "
          f"{show(peer_select, 10)} {show(change / peer_change if peer_change else None, 10)} "
          f"{f'{exponent:6.2f}' if exponent is not None else '':>6} {'yes' if same else 'NO':>5} "
          f"{'met' if met else 'missed':>7}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# A BIGINT key sought with a double, wide text ordered and grouped, and COALESCE and NULLIF, each
# beside the form that does not pay the cost and beside SQLite (see the top).
engine_costs_bench() {
work="$root/build/x86_64/Bench/engine-costs.work"
mkdir -p "$work"
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
results="$work/results.txt"
: >"$results"
drivers="after=$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
if [ -n "${DRIVER_BEFORE:-}" ]; then
  drivers="before=$DRIVER_BEFORE $drivers"
fi
# The tables are written again when the script that writes them changes.
generator=$(cat "$root/Bench/engine/costs_seed.py" "$root/Tests/SQLEngine/Programs/LargeSeed/generate_seed.py" \
  | cksum | cut -d' ' -f1)
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
for rows in ${ENGINE_COSTS_ROWS:-200000 1000000}; do
  if [ ! -f "$work/costs-$rows-$generator.done" ]; then
    rm -f "$work/costs-$rows-"*.done
    if ! python3 "$root/Bench/engine/costs_seed.py" --rows "$rows" --out "$work" --max-seed-bytes 67108864; then
      echo "$rows rows: left out, their seeds do not fit the 64 MiB the test store loads"
      continue
    fi
    touch "$work/costs-$rows-$generator.done"
  fi
  for entry in $drivers; do
    label=${entry%%=*}
    common=(--driver "${entry#*=}" --work "$work" --rows "$rows" --runs "${ENGINE_COSTS_RUNS:-3}"
      --filter "${BENCH_FILTER:-.}")
    taskset -c "$cpu" "$root/build/x86_64/Bench/EngineCostsBench" --part numbers "${common[@]}" \
      --seed "$work/numbers-$rows.seed" --sqlite "$work/numbers-$rows.db" \
      | sed "s/^/driver=$label\trows=$rows\t/" >>"$results" || echo "$label: the lookups and COALESCE at $rows rows failed"
    for alphabet in bmp beyond; do
      taskset -c "$cpu" "$root/build/x86_64/Bench/EngineCostsBench" --part text --label "$alphabet" "${common[@]}" \
        --seed "$work/text-$alphabet-$rows-narrow.seed" --wide-seed "$work/text-$alphabet-$rows-wide.seed" \
        --sqlite "$work/text-$alphabet-$rows.db" \
        | sed "s/^/driver=$label\trows=$rows\t/" >>"$results" || echo "$label: the $alphabet text at $rows rows failed"
    done
  done
done
python3 - "$results" <<'PY'
import sys
runs, order = {}, []
for line in open(sys.argv[1]):
    fields = dict(field.split("=", 1) for field in line.rstrip("\n").split("\t"))
    key = (fields["part"], fields["driver"], int(fields["rows"]), fields["label"], fields["line"])
    if key not in runs:
        runs[key] = {"project": [], "peer": []}
        order.append(key)
    runs[key][fields["side"]].append(fields)
def least(key, side):
    """The least processor time of an execution over the runs; None when a run failed."""
    found = runs.get(key, {}).get(side, [])
    if not found or any("error" in r for r in found):
        return None
    return min(float(r["cpu_us"]) / int(r["executions"]) for r in found)
def answer(key, side):
    """The one answer (rows, checksum) of every run of the side, None when they differ or failed."""
    found = {(r.get("result_rows"), r.get("checksum")) for r in runs.get(key, {}).get(side, [])}
    return found.pop() if len(found) == 1 and None not in next(iter(found)) else None
met_count = total = 0
titles = {
    "lookup": ("a point lookup by the indexed BIGINT K: SELECT ID, A FROM N WHERE K = ..., per execution", "us", 1),
    "text": ("ORDER BY, GROUP BY and DISTINCT over the same text in VARCHAR and in WVARCHAR", "ms", 1000),
    "coalesce": ("COALESCE, NULLIF and IFNULL beside the same written as a searched CASE", "ms", 1000),
}
several = len({k[1] for k in order}) > 1
for part, (title, unit, scale) in titles.items():
    keys = [k for k in order if k[0] == part]
    if not keys:
        continue
    print(f"\n{title}\n(processor time, the least of the runs; x ref.: the time over the line it is set beside)")
    print(f"{'line':34} {'text':6} {'driver ' if several else ''}{'rows':>8} {'engine ' + unit:>11} {'SQLite ' + unit:>11} "
          f"{'eng/SQLite':>10} {'x ref.':>7} {'target':>7} {'same':>5} {'':7}")
    for key in sorted(keys, key=lambda k: (k[2], k[1] != "before", k[3], order.index(k))):
        _, driver, rows, label, name = key
        fields = runs[key]["project"][0] if runs[key]["project"] else runs[key]["peer"][0]
        reference, limit = fields["reference"], float(fields["limit"])
        ref_key = (part, driver, rows, label, reference)
        p, q = least(key, "project"), least(key, "peer")
        ours, theirs = answer(key, "project"), answer(key, "peer")
        # The engine's runs agree with one another, with SQLite's and with the line it is set beside.
        same = ours is not None and ours == theirs and (reference == "-" or ours == answer(ref_key, "project"))
        r = least(ref_key, "project") if reference != "-" else None
        ratio = p / r if p is not None and r else None
        def show(value, width, missing="fails"):
            return f"{value:{width}.2f}" if value is not None else f"{missing:>{width}}"
        verdict = ""
        if limit > 0:
            total += 1
            good = ratio is not None and ratio <= limit and same
            met_count += good
            verdict = "met" if good else "missed"
        target = f"{limit:g}x" if limit > 0 else "-"
        shown_driver = f"{driver:6} " if several else ""
        print(f"{name:34} {label:6} {shown_driver}{rows:>8} {show(p and p / scale, 11)} {show(q and q / scale, 11)} "
              f"{show(p / q if p and q else None, 10, '-')} {show(ratio, 7, '-')} {target:>7} "
              f"{'yes' if same else 'NO':>5} {verdict:>7}")
print(f"\ntargets met: {met_count} of {total}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# scripts/bench.sh engine [ninja args]: the engine tables; ENGINE_PARTS="prepare", "query", "index",
# "functions", "joins", "shapes", "indexed", "store", "changes" or "costs" runs fewer.
if [ "${1:-}" = engine ]; then
  shift
  parts=${ENGINE_PARTS:-prepare query index functions joins shapes indexed store changes costs}
  if [[ " $parts " == *" prepare "* ]]; then
    "$root/scripts/build.sh" x86_64 -j4 EngineBench "$@" >/dev/null
    work="$root/build/x86_64/Bench/engine.work"
    mkdir -p "$work"
    corpus="$root/Tests/SQLEngine/Corpus"
    python3 "$root/Bench/engine/engine_inputs.py" "$corpus" Store.seed "$work/statements" "$work/sqlite-setup.sql"
    (table_bench "$root/build/x86_64/Bench/EngineBench" --driver "$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so" \
      --work "$work" --seed "$corpus/Seeds/Store.seed" --statements "$work/statements" \
      --sqlite-setup "$work/sqlite-setup.sql")
  fi
  if [[ " $parts " == *" query "* ]]; then
    "$root/scripts/build.sh" x86_64 -j4 EngineQueryBench "$@" >/dev/null
    engine_query_bench
  fi
  if [[ " $parts " == *" index "* ]]; then
    "$root/scripts/build.sh" x86_64 -j4 EngineQueryBench "$@" >/dev/null
    engine_index_bench
  fi
  if [[ " $parts " == *" functions "* ]]; then
    "$root/scripts/build.sh" x86_64 -j4 EngineQueryBench "$@" >/dev/null
    engine_functions_bench
  fi
  if [[ " $parts " == *" joins "* ]]; then
    "$root/scripts/build.sh" x86_64 -j4 EngineQueryBench "$@" >/dev/null
    engine_joins_bench
  fi
  if [[ " $parts " == *" shapes "* ]]; then
    "$root/scripts/build.sh" x86_64 -j4 EngineQueryBench "$@" >/dev/null
    engine_shapes_bench
  fi
  if [[ " $parts " == *" indexed "* ]]; then
    "$root/scripts/build.sh" x86_64 -j4 EngineQueryBench "$@" >/dev/null
    engine_indexed_bench
  fi
  if [[ " $parts " == *" store "* ]]; then
    "$root/scripts/build.sh" x86_64 -j4 EngineStoreBench "$@" >/dev/null
    engine_store_bench
  fi
  if [[ " $parts " == *" changes "* ]]; then
    "$root/scripts/build.sh" x86_64 -j4 EngineChangesBench "$@" >/dev/null
    engine_changes_bench
  fi
  if [[ " $parts " == *" costs "* ]]; then
    "$root/scripts/build.sh" x86_64 -j3 EngineCostsBench "$@" >/dev/null
    engine_costs_bench
  fi
  exit 0
fi

build="$root/build/bench"
binary=${BENCH_BINARY:-}
if [ -z "$binary" ]; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARAV_BUILD_TESTS=OFF >/dev/null
  fi
  ninja -C "$build" VaravConversionBench "$@" >/dev/null
  binary="$build/Bench/VaravConversionBench"
fi
table_bench "$binary"
