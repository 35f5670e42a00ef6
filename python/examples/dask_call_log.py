"""Where each number of a call log leads, on a Dask cluster.

Reads a CSV call log in partitions, adds orvalen's columns for the column of
numbers in each partition (orvalen.find_all: the first record that find()
gives for the text, or empty cells where it finds nothing), and writes the
log with those columns, one CSV file for each partition:

    python3 dask_call_log.py calls.csv phone enriched/ [--partitions 8]
        [--scheduler tcp://127.0.0.1:8786]

Without --scheduler it starts a cluster of worker processes on this machine
(--workers, 2 by default), listening on loopback only. Each worker needs the
orvalen module: the wheel installed where its Python finds it.
"""

import argparse
import pathlib

import dask.dataframe as dd
import pandas as pd
from dask.distributed import Client, LocalCluster

import orvalen

# orvalen.find_all's columns, as the enriched log names them.
FOUND_COLUMNS = ("code", "place", "kind", "found_by", "source", "region", "country", "time_zone")
ADDED_COLUMNS = tuple(f"orvalen_{name}" for name in FOUND_COLUMNS)


def with_places(calls: pd.DataFrame, column: str) -> pd.DataFrame:
    """One partition with orvalen's columns added: a call at a time, in the
    core, the interpreter's lock released while it finds."""
    found = orvalen.find_all(calls[column].tolist())
    return calls.assign(**{
        f"orvalen_{name}": pd.Series(found[name], index=calls.index, dtype=object)
        for name in FOUND_COLUMNS
    })


def enrich(source: str, column: str, out: str, partitions: int) -> int:
    """Writes the enriched log into the folder out, a file for each partition;
    the number of partitions."""
    # Every field as the text it is: a number's leading 0 or + kept, an empty
    # field empty, not NaN.
    calls = dd.read_csv(source, dtype=str, keep_default_na=False).repartition(npartitions=partitions)
    meta = calls._meta.assign(**{name: pd.Series(dtype=object) for name in ADDED_COLUMNS})
    enriched = calls.map_partitions(with_places, column, meta=meta)
    pathlib.Path(out).mkdir(parents=True, exist_ok=True)
    enriched.to_csv(f"{out}/part-*.csv", index=False)
    return enriched.npartitions


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source", help="the call log, a CSV file with a header row")
    parser.add_argument("column", help="the column of numbers")
    parser.add_argument("out", help="the folder for the enriched log's files")
    parser.add_argument("--partitions", type=int, default=8)
    parser.add_argument("--scheduler", help="a running cluster's scheduler address")
    parser.add_argument("--workers", type=int, default=2, help="the local cluster's worker processes")
    arguments = parser.parse_args()
    if arguments.scheduler:
        with Client(arguments.scheduler):
            enrich(arguments.source, arguments.column, arguments.out, arguments.partitions)
        return
    with LocalCluster(n_workers=arguments.workers, threads_per_worker=1, processes=True,
                      host="127.0.0.1", dashboard_address=None) as cluster, Client(cluster):
        enrich(arguments.source, arguments.column, arguments.out, arguments.partitions)


if __name__ == "__main__":
    main()
