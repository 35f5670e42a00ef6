"""The Dask example on a real cluster of two worker processes on this machine
(loopback only), against orvalen-find --csv of the same call log."""

import csv
import importlib.util
import itertools
import json
import os
import pathlib
import subprocess

import pytest

import orvalen

NEEDS = "the Dask example needs Debian's python3-dask, python3-distributed and python3-pandas " \
        "(.ci/install-deps --python)"
pd = pytest.importorskip("pandas", reason=NEEDS)
distributed = pytest.importorskip("dask.distributed", reason=NEEDS)

EXAMPLE = pathlib.Path(__file__).parent.parent / "examples" / "dask_call_log.py"
ROWS = 200_000
PARTITIONS = 8


def example():  # type: ignore[no-untyped-def]
    spec = importlib.util.spec_from_file_location("dask_call_log", EXAMPLE)
    assert spec is not None and spec.loader is not None
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def write_call_log(path: pathlib.Path) -> None:
    """ROWS calls whose numbers are the shared inputs of every kind, over and
    over, each with a distinct id; a field with a comma or a quote quoted."""
    with open(os.environ["ORVALEN_FIND_INPUTS"], encoding="utf-8", errors="replace") as inputs:
        texts = [line.rstrip("\n") for line in inputs
                 if not any(c in line.rstrip("\n") for c in "\r\x00\x0b\x0c\x1c\x1d\x1e\x85\u2028\u2029")]
    with open(path, "w", encoding="utf-8", newline="") as log:
        writer = csv.writer(log, lineterminator="\n")
        writer.writerow(["id", "phone", "seconds"])
        for i, text in zip(range(ROWS), itertools.cycle(texts)):
            writer.writerow([i, text, i % 600])


def first_records_of_orvalen_find(path: pathlib.Path) -> "list[dict[str, object]]":
    """orvalen-find --each --csv phone's first record of each call, in order:
    its records begin on the call's line, one call's after another's."""
    with open(path, "rb") as log:
        answered = subprocess.run([os.environ["ORVALEN_FIND_COMMAND"], "--each", "--csv", "phone"],
                                  stdin=log, stdout=subprocess.PIPE, check=True).stdout
    firsts: "list[dict[str, object]]" = []
    line = None
    for answer in answered.decode("utf-8").splitlines():
        record = json.loads(answer)
        if record["line"] != line:
            firsts.append(record)
            line = record["line"]
    return firsts


@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")  # Debian's tornado
def test_the_example_on_two_workers_adds_what_orvalen_find_answers(tmp_path: pathlib.Path) -> None:
    log = tmp_path / "calls.csv"
    write_call_log(log)
    out = tmp_path / "enriched"
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 2
        assert example().enrich(str(log), "phone", str(out), PARTITIONS) == PARTITIONS
    files = sorted(out.glob("part-*.csv"), key=lambda f: int(f.stem.split("-")[1]))
    assert len(files) == PARTITIONS
    enriched = pd.concat([pd.read_csv(f, dtype=str, keep_default_na=False) for f in files],
                         ignore_index=True)
    calls = pd.read_csv(log, dtype=str, keep_default_na=False)
    assert len(enriched) == ROWS and list(enriched["id"]) == list(calls["id"])
    assert list(enriched["phone"]) == list(calls["phone"])
    expected = first_records_of_orvalen_find(log)
    assert len(expected) == ROWS
    found = 0
    for row, record in zip(enriched.itertuples(index=False), expected):
        zones = record["time_zones"] or []
        wanted = [record[name] for name in ("code", "place", "kind", "found_by", "source", "region",
                                            "country")] + [zones[0] if zones else None]
        got = [row.orvalen_code, row.orvalen_place, row.orvalen_kind, row.orvalen_found_by,
               row.orvalen_source, row.orvalen_region, row.orvalen_country, row.orvalen_time_zone]
        # A CSV cell holds no None: an empty cell is a field that find_all gave as None.
        assert got == ["" if value is None else value for value in wanted], (row.id, row.phone)
        found += record["code"] is not None
    assert found > ROWS // 2


@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")  # Debian's tornado
def test_a_worker_that_dies_loses_no_row(tmp_path: pathlib.Path) -> None:
    # The first partition's first try ends its worker's process; Dask runs the
    # partition again on a worker that lives, and the log comes out whole.
    module = example()
    adds_places = module.with_places
    died = tmp_path / "died"

    def dies_once(calls: "pd.DataFrame", column: str) -> "pd.DataFrame":
        if not died.exists():
            died.touch()
            os._exit(1)
        return adds_places(calls, column)

    module.with_places = dies_once
    log = tmp_path / "calls.csv"
    with open(log, "w", encoding="utf-8") as out:
        out.write("id,phone\n" + "".join(f"{i},+1 {200 + i % 800} 555 {i % 10000:04d}\n" for i in range(20_000)))
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster):
        module.enrich(str(log), "phone", str(tmp_path / "enriched"), 4)
    assert died.exists()
    enriched = pd.concat([pd.read_csv(f, dtype=str, keep_default_na=False)
                          for f in sorted((tmp_path / "enriched").glob("part-*.csv"))], ignore_index=True)
    enriched = enriched.sort_values("id", key=lambda ids: ids.astype(int), ignore_index=True)
    assert list(enriched["id"]) == [str(i) for i in range(20_000)]
    codes = orvalen.find_all(enriched["phone"])["code"]
    assert list(enriched["orvalen_code"]) == ["" if code is None else code for code in codes]
    assert (enriched["orvalen_code"] != "").sum() > 10_000
