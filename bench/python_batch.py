"""Call logs in Python: rows a second of orvalen.find_all() against a loop of
find() in one thread, and of the Dask example with 1, 2 and 4 workers.

The log is every kind of text (tests/find_inputs.txt) and as many distinct
telephone numbers, none of them repeated, so no memo answers for the core. Each
figure is the spread of two runs (the Dask ones) or the best of three.

Prints markdown tables, and fails where a target is missed, except in --quick
mode (a smaller log, one run each, no targets), which keeps it working.
Usage: python3 bench/python_batch.py [--quick]   (orvalen importable)
"""

import concurrent.futures
import csv
import importlib.util
import itertools
import os
import pathlib
import sys
import tempfile
import time

import orvalen

QUICK = sys.argv[1:] == ["--quick"]
ROOT = pathlib.Path(__file__).resolve().parent.parent
ROWS = 20_000 if QUICK else 400_000
BATCH_BAR = 3.0  # find_all() against a loop of find(), rows a second
CORES = len(os.sched_getaffinity(0))


def call_log() -> list[str]:
    with open(ROOT / "tests" / "find_inputs.txt", encoding="utf-8", errors="replace") as inputs:
        kinds = [line.rstrip("\n") for line in inputs]
    numbers = (f"+1 {200 + i % 800} {i // 800 % 1000:03d} {i % 10000:04d}" for i in itertools.count())
    texts = list(itertools.islice(itertools.chain.from_iterable(zip(itertools.cycle(kinds), numbers)), ROWS))
    return texts


def best_of(run, rounds: int) -> float:  # type: ignore[no-untyped-def]
    best = float("inf")
    for _ in range(rounds):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return best


def loop_of_find(texts: list[str]) -> list[object]:
    return [records[0] if records else None for records in map(orvalen.find, texts)]


def find_all_in_threads(texts: list[str], threads: int) -> None:
    step = -(-len(texts) // threads)
    with concurrent.futures.ThreadPoolExecutor(max_workers=threads) as pool:
        list(pool.map(orvalen.find_all, (texts[i:i + step] for i in range(0, len(texts), step))))


def dask_rows_a_second(texts: list[str], workers: int, folder: pathlib.Path) -> list[float]:
    from dask.distributed import Client, LocalCluster

    spec = importlib.util.spec_from_file_location("dask_call_log", ROOT / "python" / "examples" / "dask_call_log.py")
    assert spec is not None and spec.loader is not None
    example = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(example)
    log = folder / "calls.csv"
    if not log.exists():
        with open(log, "w", encoding="utf-8", newline="") as out:
            writer = csv.writer(out, lineterminator="\n")
            writer.writerow(["id", "phone"])
            writer.writerows((i, text.replace("\r", " ").replace("\x00", " ")) for i, text in enumerate(texts))
    rates = []
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster):
        for run in range(1 if QUICK else 2):
            start = time.perf_counter()
            example.enrich(str(log), "phone", str(folder / f"out-{workers}-{run}"), 8)
            rates.append(len(texts) / (time.perf_counter() - start))
    return rates


def main() -> None:
    texts = call_log()
    rounds = 1 if QUICK else 3
    loop = best_of(lambda: loop_of_find(texts), rounds)
    print(f"CPython {sys.version.split()[0]}; {len(texts)} texts, half of them distinct numbers; "
          f"{CORES} cores; best of {rounds}.\n")
    print("| contender | rows a second | × a loop of find() | target |\n| --- | ---: | ---: | --- |")
    print(f"| loop of find(), one thread | {len(texts) / loop:,.0f} | 1.00 | |")
    ratios = {}
    for threads in (1, 2, 4):
        took = best_of(lambda: find_all_in_threads(texts, threads), rounds)
        ratios[threads] = loop / took
        target = f"at least {BATCH_BAR}×" if threads == min(4, CORES) else ""
        print(f"| find_all(), {threads} thread{'s' if threads > 1 else ''} | {len(texts) / took:,.0f} "
              f"| {ratios[threads]:.2f} | {target} |")
    missed = []
    if ratios[min(4, CORES)] < BATCH_BAR:
        missed.append(f"find_all() in {min(4, CORES)} threads is {ratios[min(4, CORES)]:.2f}× a loop of find()")
    try:
        import dask  # noqa: F401
    except ImportError:
        print("\n| Dask | not installed (python3-dask, python3-distributed, python3-pandas) |")
    else:
        print("\n| Dask example, 8 partitions | rows a second (each run) |\n| --- | --- |")
        medians = {}
        with tempfile.TemporaryDirectory() as folder:
            for workers in ((1, 2) if QUICK else (1, 2, 4)):
                rates = dask_rows_a_second(texts, workers, pathlib.Path(folder))
                medians[workers] = max(rates)
                print(f"| {workers} worker{'s' if workers > 1 else ''} | "
                      f"{', '.join(f'{rate:,.0f}' for rate in rates)} |")
        counts = sorted(medians)
        for fewer, more in zip(counts, counts[1:]):
            if medians[more] < medians[fewer]:
                missed.append(f"Dask with {more} workers is slower than with {fewer}")
    if missed and not QUICK:
        print("missed: " + "; ".join(missed), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
