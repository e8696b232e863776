"""Reads the JSON lines that scripts/bench.sh gathers from EngineQueryBench's joins suite."""
import json


def read_runs(path, with_mode=False):
    """The runs of each statement and size (and mode, with_mode), in the order first written:
    (runs, order), runs[key]["project" or "peer"] being the run, or None where it failed."""
    runs = {}
    order = []
    for line in open(path):
        for r in json.loads(line)["benchmarks"]:
            if r.get("run_type") == "aggregate":
                continue
            op, rows, mode, who = r["run_name"].split("/")[:4]
            key = (op, int(rows.split(":")[1]), mode) if with_mode else (op, int(rows.split(":")[1]))
            if key not in runs:
                runs[key] = {}
                order.append(key)
            runs[key][who] = None if r.get("error_occurred") else r
    return runs, order
