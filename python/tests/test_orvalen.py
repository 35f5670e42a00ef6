"""The Python module against the same sources the other tests read: every key of
tests/directory.golden, the case table of tests/search_cases.txt, the query's
rules, what is not a str, and python -m orvalen against the native command."""

import concurrent.futures
import json
import os
import re
import signal
import subprocess
import sys
import tracemalloc

import pytest

from collections.abc import Iterator

import orvalen


# The programs that the tests start: where the module is built for another
# machine, each runs under that machine's emulator.
EMULATOR: list[str] = json.loads(os.environ.get("ORVALEN_EMULATOR", "[]"))
PYTHON = [*EMULATOR, sys.executable]


def command(variable: str) -> list[str]:
    return [*EMULATOR, os.environ[variable]]


def golden_entries() -> list[tuple[str, tuple[str, ...]]]:
    entries: list[tuple[str, list[str]]] = []
    with open(os.environ["ORVALEN_GOLDEN"], encoding="latin-1") as golden:
        for row in golden:
            match = re.fullmatch(r'(\S+) "(.*)"\n?', row)
            if match is None:
                continue
            key, line = match.groups()
            if not entries or entries[-1][0] != key:
                entries.append((key, []))
            entries[-1][1].append(line)
    return [(key, tuple(lines)) for key, lines in entries]


def answer_of(lines: tuple[str, ...]) -> str:
    return "".join(f"{line}\r\n" for line in ("Orvalen 1.1", "", *lines))


INVALID = answer_of(("Invalid Code!",))


def test_every_key_answers_with_its_entry_in_either_case() -> None:
    golden = golden_entries()
    assert len(golden) == 303
    assert orvalen.entries() == tuple(golden)
    for _ in ("from the core", "from what lookup() remembers"):
        for key, lines in golden:
            for code in (key, key.lower(), f"   {key}", f"{key}\r!", f"{key}\0!"):
                assert orvalen.lookup(code) == lines, code
                assert orvalen.answer(code) == answer_of(lines), code


@pytest.mark.parametrize(
    "code",
    ["", "   ", "212 ", "2 12", "\t212", "0212", "2120", "NYC", "HI", "999", "212\n", "ny\n",
     "\uff12\uff11\uff12", "n\u0131", "\u017fd", "\U0001f600", "2\ud800", "\udcff12", "\u00a0212",
     "\u0232\u0131\u0232", "\u0232" + "12",  # a code point is never cut to its low byte ("2", "1", "2")
     "2" * 1_000_000],
)
def test_text_that_is_no_key_finds_nothing(code: str) -> None:
    assert orvalen.lookup(code) is None
    assert orvalen.answer(code) == INVALID


def test_a_long_run_of_blanks_is_read_through() -> None:
    assert orvalen.lookup(" " * 1_000_000 + "ca") is orvalen.lookup("CA")
    assert orvalen.lookup(" " * 1_000_000 + "ca ") is None


def unescape(text: str) -> str:
    named = {"t": "\t", "n": "\n", "r": "\r", "v": "\v", "f": "\f", "\\": "\\"}
    return re.sub(r"\\(u[0-9a-fA-F]{4}|.)",
                  lambda m: chr(int(m[1][1:], 16)) if len(m[1]) == 5 else named[m[1]], text)


def read_cases(variable: str) -> list[tuple[str, tuple[str, ...]]]:
    # UTF-8, so that a character written as itself (an emoji) is one character.
    with open(os.environ[variable], encoding="utf-8") as table:
        rows = [row.rstrip("\n").split("\t") for row in table if not row.startswith("#")]
    return [(unescape(row[0]), tuple(row[1:])) for row in rows]


def search_cases() -> list[tuple[str, tuple[str, ...]]]:
    return read_cases("ORVALEN_SEARCH_CASES")


def test_search_finds_every_case_of_the_table() -> None:
    cases = search_cases()
    assert len(cases) >= 20
    for text, lines in cases:
        assert orvalen.search(text) == lines, repr(text)


def test_lookup_number_finds_every_case_of_the_table() -> None:
    cases = read_cases("ORVALEN_NUMBER_CASES")
    assert len(cases) >= 50
    for text, lines in cases:
        assert orvalen.lookup_number(text) == (lines[0] if lines else None), repr(text)
    assert orvalen.lookup_number("+44 20 7946 0958") is orvalen.lookup("44")[0]  # type: ignore[index]
    assert orvalen.lookup_number("+212 522 123456") is orvalen.lookup("212")[1]  # type: ignore[index]
    assert orvalen.lookup_number("1" * 1_000_000) is None


def written(record: orvalen.Record) -> str:
    """A record as the case table writes it: how it was found, its kind, its
    marks or -, then its line."""
    marks = " ".join(f"{start}-{end}" for start, end in record.marks) or "-"
    return f"{record.found_by} {record.kind} {marks} {record.line}"


def test_find_gives_every_case_of_the_table() -> None:
    cases = read_cases("ORVALEN_FIND_CASES")
    assert len(cases) >= 15
    for text, rows in cases:
        records = orvalen.find(text, source="directory")
        assert type(records) is list
        assert tuple(written(record) for record in records) == rows, repr(text)
        for record in records:
            assert record.line == f"{record.code} - {record.place}"
            assert record[:3] == (record.code, record.place, record.line)
            assert (record.source, record.region, record.country, record.time_zones) == (
                "directory", None, None, ())


def written_today(record: orvalen.Record) -> str:
    """A today record as its case table writes it: its marks in the place's
    UTF-8 bytes, and its region before its line."""
    def byte(at: int) -> int:
        return len(record.place[:at].encode())

    marks = " ".join(f"{byte(start)}-{byte(end)}" for start, end in record.marks) or "-"
    return f"{record.found_by} {record.kind} {marks} {record.region} {record.line}"


def test_find_gives_every_case_of_todays_table() -> None:
    cases = read_cases("ORVALEN_TODAY_CASES")
    assert len(cases) >= 30
    for text, rows in cases:
        records = orvalen.find(text, source="today")
        assert tuple(written_today(record) for record in records) == rows, repr(text)
        for record in records:
            assert record.source == "today" and record.line.endswith(" [today]")
            assert record.line.startswith(f"{record.code} - {record.place}")
            assert (record.country is None) == (record.region == "001")
            assert type(record.time_zones) is tuple and all("/" in zone for zone in record.time_zones)


def test_find_asks_the_directory_then_today_unless_told_one() -> None:
    for text in ["212", "44", "+7 7172 123456", "czech", "new jersey", "646", "zzzz", ""]:
        directory = orvalen.find(text, source="directory")
        today = orvalen.find(text, source="today")
        assert orvalen.find(text) == orvalen.find(text, source=None) == directory + today, text
    assert [r.country for r in orvalen.find("646")] == ["United States"]
    assert orvalen.find("+7 7172 123456")[-1].time_zones[0] == "Asia/Almaty"
    # A number's zones are its longest prefix's; the code's record keeps all of its own.
    assert [(r.line, r.time_zones) for r in orvalen.find("+7 495 123 4567", source="today")] == [
        ("7 - Russia [today]", ("Europe/Moscow",))]
    assert len(orvalen.find("7", source="today")[0].time_zones) == 13
    # Search: a three-letter code, saint as St., and a whole name before those it begins.
    assert [orvalen.find(text, source="today")[0].line for text in ["usa", "saint kitts", "dominica"]] == [
        "1 - United States [today]", "869 - St. Kitts & Nevis [today]", "767 - Dominica [today]"]
    assert [r[:2] for r in orvalen.find("800", source="today")] == [
        ("800", "Toll-free"), ("800", "International Freephone")]
    assert [(r.country, r.time_zones) for r in orvalen.find("800", source="today")] == [
        ("United States", ()), (None, ())]


FIND_TAKES = "orvalen: find() takes one text, and source='directory' or 'today' by name"


# find_all()'s columns, and a row as find()'s record gives it.
ROW_FIELDS = ("code", "place", "kind", "found_by", "source", "region", "country")


def row_of(record: "orvalen.Record | None") -> tuple[object, ...]:
    if record is None:
        return (None,) * (len(ROW_FIELDS) + 1)
    return tuple(getattr(record, field) for field in ROW_FIELDS) + (
        record.time_zones[0] if record.time_zones else None,)


def every_case_text() -> list[str]:
    texts = [text for variable in ("ORVALEN_SEARCH_CASES", "ORVALEN_NUMBER_CASES", "ORVALEN_FIND_CASES",
                                   "ORVALEN_TODAY_CASES") for text, _ in read_cases(variable)]
    # Past a batch's end, and texts that CPython's UTF-8 cannot hold or that no
    # memo keeps.
    return texts * 5 + ["\ud800 boston", "212\r\udfff", "ny\x00\ud800", "\U0001F4DE 212", "+1 809 555 0123" * 50, ""]


@pytest.mark.parametrize("source", [None, "directory", "today"])
def test_find_all_gives_finds_records_row_for_row(source: "str | None") -> None:
    texts = every_case_text()
    assert len(texts) > 1024
    columns = orvalen.find_all(texts, source=source)
    assert list(columns) == [*ROW_FIELDS, "time_zone"]
    rows = list(zip(*columns.values()))
    assert len(rows) == len(texts)
    for text, row in zip(texts, rows):
        records = orvalen.find(text, source=source)
        assert row == row_of(records[0] if records else None), repr(text)
    every = orvalen.find_all(iter(texts), source=source, every=True)
    assert list(every) == ["position", *ROW_FIELDS, "time_zone"]
    expected = [(position, *row_of(record)) for position, text in enumerate(texts)
                for record in orvalen.find(text, source=source)]
    assert list(zip(*every.values())) == expected


def test_find_all_shares_finds_objects() -> None:
    columns = orvalen.find_all(["212", "+7 7172 123456"], source="today")
    first = orvalen.find("212", source="today")[0]
    assert columns["code"][0] is first.code and columns["place"][0] is first.place
    assert columns["region"][0] is first.region and columns["time_zone"][0] is first.time_zones[0]
    assert columns["time_zone"][1] == "Asia/Almaty"


def test_find_all_says_which_text_is_not_a_str() -> None:
    with pytest.raises(TypeError, match=r"find_all\(\) takes str texts, not int \(at 2\)"):
        orvalen.find_all(["212", "boston", 3])
    with pytest.raises(TypeError, match=r"not bytes \(at 1500\)"):
        orvalen.find_all(["212"] * 1500 + [b"212"])
    with pytest.raises(TypeError):
        orvalen.find_all(212)  # type: ignore[arg-type]
    with pytest.raises(ValueError, match="source"):
        orvalen.find_all(["212"], source="plan")  # type: ignore[arg-type]
    with pytest.raises(TypeError):
        orvalen.find_all(["212"], "today")  # type: ignore[misc]


def test_find_all_passes_on_what_its_iterable_raises() -> None:
    def texts() -> "Iterator[str]":
        yield from ["212"] * 2000
        raise LookupError("the log ended early")

    with pytest.raises(LookupError, match="ended early"):
        orvalen.find_all(texts())
    assert orvalen.find_all(text for text in ["boston"])["code"] == ["617"]


def test_find_all_holds_one_batch_beyond_its_rows() -> None:
    # 200,000 texts made as they are read: what find_all keeps past the rows it
    # returns is one batch, not the texts it has seen.
    texts = (f"+1 {200 + i % 800} 555 {i % 10000:04d} ext. {i}" for i in range(200_000))
    tracemalloc.start()
    try:
        columns = orvalen.find_all(texts)
        returned, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert len(columns["code"]) == 200_000
    assert peak - returned < 1_000_000, (peak, returned)


def test_find_all_in_threads_gives_what_it_gives_in_one() -> None:
    texts = every_case_text()
    alone = orvalen.find_all(texts, every=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        side_by_side = list(pool.map(lambda _: orvalen.find_all(texts, every=True), range(8)))
    assert all(columns == alone for columns in side_by_side)


@pytest.mark.parametrize("arguments, keywords, error, message", [
    (("212",), {"source": "Today"}, ValueError,
     "orvalen: find()'s source is 'directory' or 'today', not 'Today'"),
    (("212",), {"source": b"today"}, TypeError, "orvalen: find()'s source is a str, not bytes"),
    (("212",), {"sources": "today"}, TypeError, FIND_TAKES),
    (("212", "today"), {}, TypeError, FIND_TAKES),
    ((), {"text": "212"}, TypeError, FIND_TAKES),
    ((212,), {"source": "today"}, TypeError, "orvalen: a text to find is a str, not int"),
])
def test_find_takes_one_text_and_a_source_by_name(arguments: tuple[object, ...], keywords: dict[str, object],
                                                  error: type[Exception], message: str) -> None:
    with pytest.raises(error) as raised:
        orvalen.find(*arguments, **keywords)  # type: ignore[arg-type]
    assert str(raised.value) == message


def test_find_joins_lookup_then_lookup_number_then_search() -> None:
    for text in ["ma", "212", "800 SERVICE", "+44 20 7946 0958", "cincinnati", "québec", ""]:
        lines: list[str] = [*(orvalen.lookup(text) or ())]
        number = orvalen.lookup_number(text)
        lines += [number] if number is not None and number not in lines else []
        lines += [line for line in orvalen.search(text) if line not in lines]
        assert [record.line for record in orvalen.find(text, source="directory")] == lines, repr(text)


def test_a_record_is_immutable_and_its_marks_count_code_points() -> None:
    record = orvalen.find("québec")[0]
    assert record.marks == ((12, 18),) and record.place[12:18] == "Quebec"
    with pytest.raises(AttributeError):
        record.code = "1"  # type: ignore[misc]
    assert orvalen.find("x" * 1_000_000) == [] and orvalen.find("\0212") == []
    ivory = orvalen.find("ivoire", source="today")[0]
    assert ivory.place == "Côte d’Ivoire" and ivory.place[slice(*ivory.marks[0])] == "Ivoire"


def test_a_record_is_a_named_tuple_of_all_its_fields() -> None:
    import json

    record = orvalen.find("646")[0]
    code, place, line, kind, found_by, marks, source, region, country, time_zones = record
    assert (code, place, kind, found_by, marks, source, region, country) == (
        "646", "New York", "area", "code", (), "today", "US", "United States")
    assert line == record.line and time_zones == record.time_zones == ("America/New_York",)
    fields = ("code", "place", "line", "kind", "found_by", "marks", "source", "region", "country", "time_zones")
    assert orvalen.Record._fields == fields and orvalen.Record._field_defaults == {}
    assert record._asdict() == {name: getattr(record, name) for name in fields}
    assert list(record._asdict()) == list(fields)
    assert json.loads(json.dumps(record._asdict()))["time_zones"] == ["America/New_York"]
    assert len(json.loads(json.dumps(record))) == 10
    assert repr(record) == ("orvalen.Record(code='646', place='New York', line='646 - New York, United States "
                            "[today]', kind='area', found_by='code', marks=(), source='today', region='US', "
                            "country='United States', time_zones=('America/New_York',))")
    changed = record._replace(code="917", line="917 - New York, United States [today]")
    assert isinstance(changed, orvalen.Record) and changed.code == "917" and changed.place == "New York"
    assert record.code == "646"
    with pytest.raises(ValueError, match="unexpected field names"):
        record._replace(area="212")
    assert orvalen.Record._make(list(record)) == record
    directory = orvalen.find("212")[1]
    assert directory[6:] == ("directory", None, None, ())


def test_every_regions_example_number_leads_to_the_directorys_line_for_its_code() -> None:
    # A peer's own example numbers, for every region it knows, in three formats:
    # each gives the directory's line for exactly its calling code (a North
    # American one, its area code's), or none where the directory lacks that code.
    phonenumbers = pytest.importorskip("phonenumbers")
    entries = orvalen.entries()
    areas = {key: lines[0] for key, lines in entries[:143]}
    countries = {key: lines[1] for key, lines in entries[:143] if len(lines) == 2}
    countries.update({key: lines[0] for key, lines in entries[143:241]})
    regions = 0
    for region in sorted(phonenumbers.SUPPORTED_REGIONS):
        example = phonenumbers.example_number(region)
        if example is None:
            continue
        regions += 1
        code = str(example.country_code)
        national = phonenumbers.national_significant_number(example)
        expected = areas.get(national[:3]) if code == "1" else countries.get(code)
        for shape in (phonenumbers.PhoneNumberFormat.E164, phonenumbers.PhoneNumberFormat.INTERNATIONAL,
                      phonenumbers.PhoneNumberFormat.RFC3966):
            text = phonenumbers.format_number(example, shape)
            assert orvalen.lookup_number(text) == expected, (region, text)
    assert regions >= 240


def test_search_reads_text_of_any_length() -> None:
    assert len(orvalen.search("new" + " " * 1_000_000 + "york")) == 9
    assert orvalen.search("e" * 1_000_000) == ()
    assert orvalen.search("bo\U0001f600ston") == ()


@pytest.mark.parametrize("call", [orvalen.lookup, orvalen.answer, orvalen.search, orvalen.lookup_number,
                                  orvalen.find])
@pytest.mark.parametrize("value", [212, None, b"212", ["212"], 2.5, object()])
def test_anything_but_a_str_is_a_type_error(call: object, value: object) -> None:
    with pytest.raises(TypeError, match=f"is a str, not {type(value).__name__}"):
        call(value)  # type: ignore[operator]


@pytest.mark.parametrize("call, what", [(orvalen.lookup, "a code"), (orvalen.answer, "a code"),
                                        (orvalen.search, "a place to search for"),
                                        (orvalen.lookup_number, "a telephone number"),
                                        (orvalen.find, "a text to find")])
def test_a_type_error_says_what_it_takes_in_so_many_words(call: object, what: str) -> None:
    with pytest.raises(TypeError) as raised:
        call(212)  # type: ignore[operator]
    assert str(raised.value) == f"orvalen: {what} is a str, not int"


def test_a_subclass_of_str_is_a_str() -> None:
    class Text(str):
        pass

    assert orvalen.lookup(Text("212")) is orvalen.lookup("212")
    assert orvalen.search(Text("boston")) == orvalen.search("boston")
    assert orvalen.lookup_number(Text("+44 20 7946 0958")) == "44 - United Kingdom"
    assert orvalen.find(Text("212")) == orvalen.find("212")


def test_a_subclass_that_equals_every_text_is_still_read_for_its_own() -> None:
    class Sly(str):
        def __eq__(self, other: object) -> bool:
            return True

        def __hash__(self) -> int:
            return hash("212")

    assert orvalen.lookup("212") is not None
    assert orvalen.lookup(Sly("xyz")) is None
    assert orvalen.lookup(Sly("ny")) is orvalen.lookup("NY")


def test_what_lookup_remembers_stays_small_whatever_the_texts() -> None:
    import tracemalloc

    tracemalloc.start()
    try:
        before = tracemalloc.get_traced_memory()[0]
        for i in range(1_000_000):
            orvalen.lookup(f"{i:x}")
        grown = tracemalloc.get_traced_memory()[0] - before
    finally:
        tracemalloc.stop()
    assert grown < 8 * 1024 * 1024


def test_what_search_and_find_remember_stays_small_whatever_the_texts() -> None:
    """200,000 distinct short texts that each find many places (a start of a
    place's word after blanks and tabs), far more than either keeps, and every
    answer the one that the core gives for the same text unremembered."""
    import tracemalloc

    starts = sorted({line.split(" - ", 1)[1].split(" ")[0][:size] for _, lines in orvalen.entries()
                     for line in lines for size in range(2, 7)})
    texts = []
    pattern = 2
    while len(texts) < 200_000:
        white = bin(pattern)[3:].replace("0", " ").replace("1", "\t")
        texts += [white + start for start in starts]
        pattern += 1
    for text in ("ma", " ne", "\tbost", "new york"):
        unremembered = " " * 40 + text
        assert orvalen.search(text) == orvalen.search(text) == orvalen.search(unremembered), text
        assert orvalen.find(text) == orvalen.find(text) == orvalen.find(unremembered), text
    tracemalloc.start()
    try:
        before = tracemalloc.get_traced_memory()[0]
        found = sum(len(orvalen.search(text)) + len(orvalen.find(text)) for text in texts)
        grown = tracemalloc.get_traced_memory()[0] - before
    finally:
        tracemalloc.stop()
    assert found > 2 * len(texts)
    assert grown < 8 * 1024 * 1024


def test_what_find_remembers_is_bounded_by_its_records_too() -> None:
    """4,096 distinct texts of 95 records each (ca, then 13 dots and dashes), far
    more records than find keeps, grow what is allocated by no more than 1.5 MiB
    (over 3 with every answer kept)."""
    import tracemalloc

    texts = ["ca" + "".join("." if i >> bit & 1 else "-" for bit in range(13)) for i in range(4096)]
    assert len(orvalen.find(texts[0])) == 95
    tracemalloc.start()
    try:
        before = tracemalloc.get_traced_memory()[0]
        for text in texts:
            orvalen.find(text)
        grown = tracemalloc.get_traced_memory()[0] - before
    finally:
        tracemalloc.stop()
    assert grown < 1.5 * 1024 * 1024, grown


def test_a_remembered_find_is_a_new_list_each_time() -> None:
    first = orvalen.find("ma")
    first.clear()
    assert orvalen.find("ma") == orvalen.find(" " * 40 + "ma") != []


def test_long_texts_are_not_remembered() -> None:
    import tracemalloc

    calls = [orvalen.lookup, orvalen.answer, orvalen.search, orvalen.lookup_number, orvalen.find]
    tracemalloc.start()
    try:
        before = tracemalloc.get_traced_memory()[0]
        for i in range(10_000):
            text = f"{i:05}" + "\u00e9" * 9_995
            for call in calls:
                call(text)  # type: ignore[operator]
        grown = tracemalloc.get_traced_memory()[0] - before
    finally:
        tracemalloc.stop()
    assert grown < 8 * 1024 * 1024


def test_a_subclass_of_str_is_read_as_its_text() -> None:
    class Text(str):
        pass

    assert orvalen.answer(Text("212")) == orvalen.answer("212")
    assert orvalen.lookup(Text("ny")) is orvalen.lookup("NY")
    assert orvalen.find(Text("boston")) == orvalen.find("boston")


@pytest.mark.parametrize("call", [orvalen.lookup, orvalen.answer, orvalen.search, orvalen.lookup_number])
def test_the_argument_is_positional_and_an_error_names_the_package(call: object) -> None:
    name = call.__name__  # type: ignore[attr-defined]
    with pytest.raises(TypeError, match=rf"^orvalen\.{name}\(\) takes no keyword arguments$"):
        call(code="ny")  # type: ignore[operator]


def test_what_it_returns_is_made_once_and_shared() -> None:
    assert orvalen.lookup("ny") is orvalen.lookup("NY")
    assert orvalen.answer("212") is orvalen.answer(" 212")
    assert orvalen.entries() is orvalen.entries()
    area, region = orvalen.lookup("617"), orvalen.lookup("MA")
    assert area is not None and region is not None
    assert region[2] is area[0]  # a region's line is its area code's own str
    assert orvalen.search("boston")[0] is area[0]
    assert orvalen.find("617")[0].line is area[0] and orvalen.find("617")[0] is orvalen.find("617")[0]
    assert orvalen.__version__ == "1.1"


def test_each_load_of_the_extension_is_a_module_of_its_own() -> None:
    import gc
    import importlib.util

    found = importlib.util.find_spec("orvalen._core")
    assert found is not None and found.loader is not None
    second = importlib.util.module_from_spec(found)
    found.loader.exec_module(second)
    assert second is not orvalen._core
    assert second.lookup("ny") == orvalen.lookup("ny")
    assert second.lookup("ny") is not orvalen.lookup("ny")  # its own objects
    del second
    gc.collect()
    assert orvalen.lookup("ny") is orvalen.lookup("NY")


def test_a_second_interpreter_imports_it_anew() -> None:
    subinterpreters = pytest.importorskip("_xxsubinterpreters")
    interpreter = subinterpreters.create()
    try:
        subinterpreters.run_string(interpreter, "import orvalen\n"
                                   "assert orvalen.lookup('ny')[0].startswith('212 - ')\n"
                                   "assert orvalen.search('boston')")
    finally:
        subinterpreters.destroy(interpreter)
    assert orvalen.lookup("ny") is orvalen.lookup("NY")


# ---- python -m orvalen, against the native command ----

def run(args: list[str | bytes], stdout: int | None = subprocess.PIPE) -> subprocess.CompletedProcess[bytes]:
    return subprocess.run(args, stdout=stdout, stderr=subprocess.PIPE, check=False)


@pytest.mark.parametrize(
    "arguments",
    [[], ["212"], ["   212"], ["", "212"], ["2", "12"], ["212\rX"], ["212\n"], ["nd"], ["boston"],
     [b"\xff212"], [b"\xc3\xa9"], [" " * 100_000 + "ca"]],
)
def test_python_m_orvalen_writes_what_the_command_writes(arguments: list[str | bytes]) -> None:
    native = run([*command("ORVALEN_COMMAND"), *arguments])
    module = run([*PYTHON, "-m", "orvalen", *arguments])
    assert (module.stdout, module.stderr, module.returncode) == (native.stdout, native.stderr, native.returncode)
    assert native.returncode == 0


def test_python_m_orvalen_reports_a_failed_write_as_the_command_does() -> None:
    with open("/dev/full", "wb") as full:
        native = run([*command("ORVALEN_COMMAND"), "CA"], stdout=full.fileno())
        module = run([*PYTHON, "-m", "orvalen", "CA"], stdout=full.fileno())
    assert module.stderr == native.stderr == b"orvalen: write error: No space left on device\n"
    assert module.returncode == native.returncode == 1


def test_python_m_orvalen_reports_a_short_write(tmp_path: "os.PathLike[str]") -> None:
    # A file that takes 10 bytes and no more (RLIMIT_FSIZE; Python ignores the
    # SIGXFSZ that ends the native command there); standard error is a pipe.
    with open(os.path.join(tmp_path, "out"), "wb") as out:
        result = run(["prlimit", "--fsize=10", *PYTHON, "-m", "orvalen", "212"], stdout=out.fileno())
    assert (result.stderr, result.returncode) == (b"orvalen: write error: File too large\n", 1)


def test_python_m_orvalen_fails_at_once_on_a_write_that_takes_nothing() -> None:
    # The stand-in write takes nothing a thousand times, then ends the run: a loop
    # that tries for ever fails here with its own words, not at a timeout.
    script = ("import os, runpy, sys\n"
              "tries, write = 0, os.write\n"
              "def take_nothing(fd, data):\n"
              "    global tries\n"
              "    if fd != 1:\n"
              "        return write(fd, data)\n"
              "    tries += 1\n"
              "    if tries > 1000:\n"
              "        sys.exit('a write that takes nothing was tried 1000 times')\n"
              "    return 0\n"
              "os.write = take_nothing\n"
              "sys.argv = ['orvalen', '212']\n"
              "runpy.run_module('orvalen', run_name='__main__')\n")
    result = run([*PYTHON, "-c", script])
    assert (result.stdout, result.stderr, result.returncode) == (
        b"", b"orvalen: write error: Input/output error\n", 1)


def test_python_m_orvalen_ends_quietly_when_the_reader_leaves() -> None:
    # A pipe whose reader is gone before the command starts: its write meets EPIPE.
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        native = run([*command("ORVALEN_COMMAND"), "CA"], stdout=write_end)
        module = run([*PYTHON, "-m", "orvalen", "CA"], stdout=write_end)
    finally:
        os.close(write_end)
    assert native.returncode == -signal.SIGPIPE and native.stderr == b""
    assert (module.returncode, module.stderr) == (native.returncode, native.stderr)  # no traceback


# ---- python -m orvalen.find, against the native orvalen-find ----

def run_with_input(args: list[str | bytes], input_bytes: bytes = b"",
                   stdout: int = subprocess.PIPE) -> subprocess.CompletedProcess[bytes]:
    return subprocess.run(args, input=input_bytes, stdout=stdout, stderr=subprocess.PIPE, check=False)


@pytest.mark.parametrize(
    "arguments",
    [["boston"], ["--json", "+44 20 7946 0958"], ["Ivöry", "Coast"], [b"\xffboston"], ["xyzzy"], [],
     ["--all"], ["--json", "--all"], ["--bogus"], ["--version"], ["--help"], ["--", "--json"]],
)
def test_python_m_orvalen_find_writes_what_orvalen_find_writes(arguments: list[str | bytes]) -> None:
    native = run_with_input([*command("ORVALEN_FIND_COMMAND"), *arguments])
    module = run_with_input([*PYTHON, "-m", "orvalen.find", *arguments])
    assert (module.stdout, module.stderr, module.returncode) == (native.stdout, native.stderr, native.returncode)


def test_python_m_orvalen_find_each_line_as_orvalen_find() -> None:
    with open(os.environ["ORVALEN_FIND_INPUTS"], "rb") as inputs:
        lines = inputs.read() + b"\xff\xe0\x80\n\r\nA"
    native = run_with_input([*command("ORVALEN_FIND_COMMAND"), "--each"], lines)
    module = run_with_input([*PYTHON, "-m", "orvalen.find", "--each"], lines)
    assert native.returncode == 0 and len(native.stdout) > 300_000
    assert (module.stdout, module.stderr, module.returncode) == (native.stdout, native.stderr, native.returncode)


def test_python_m_orvalen_find_reports_a_failed_write_and_ends_quietly_for_a_reader_that_left() -> None:
    with open("/dev/full", "wb") as full:
        failed = run_with_input([*PYTHON, "-m", "orvalen.find", "--all"], stdout=full.fileno())
    assert (failed.stderr, failed.returncode) == (b"orvalen-find: write error: No space left on device\n", 2)
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        gone = run_with_input([*PYTHON, "-m", "orvalen.find", "--all"], stdout=write_end)
    finally:
        os.close(write_end)
    assert (gone.returncode, gone.stderr) == (-signal.SIGPIPE, b"")


def test_find_main_runs_once_at_a_time() -> None:
    # The run works in one room of the process: while one waits on standard input,
    # a second from another thread is refused, never run over the first.
    script = ("import os, threading\n"
              "from orvalen._core import find_main\n"
              "read_end, write_end = os.pipe()\n"
              "os.dup2(read_end, 0)\n"
              "first = threading.Thread(target=find_main, args=([b'--each'],))\n"
              "first.start()\n"
              "import time\n"
              "for _ in range(1200):  # until the first has started, however loaded the machine\n"
              "    try:\n"
              "        find_main([b'--version'])\n"
              "    except RuntimeError as error:\n"
              "        print(error)\n"
              "        break\n"
              "    time.sleep(0.05)\n"
              "os.write(write_end, b'44\\n')\n"
              "os.close(write_end)\n"
              "first.join()\n")
    result = subprocess.run([*PYTHON, "-c", script], capture_output=True, check=False, timeout=60)
    lines = result.stdout.decode().splitlines()
    assert "orvalen: orvalen-find is already running in this process" in lines
    assert '{"input":"44","line":1,"code":"44","place":"United Kingdom","found_by":"code","kind":"country","source":"directory","region":null,"country":null,"time_zones":[]}' in lines
    assert result.returncode == 0
