"""The Python module in one process, on a mix of what users type: lookup()
against the best plain-Python lookup of the same rules (a dict of tuples after
str methods), search() against a plain scan over places folded beforehand, and
Python phonenumbers' region_code_for_country_code and
geocoder.description_for_number beside them; then import orvalen and a first
lookup against an empty interpreter's start, fresh processes interleaved.
Prints markdown tables, and fails where a target is missed, except in --quick
mode, which asserts nothing about time.

Usage: python3 bench/python.py [--quick]   (orvalen importable: PYTHONPATH=build/python/python/stage)
"""

import collections
import re
import statistics
import subprocess
import sys
import time

import orvalen

QUICK = sys.argv[1:] == ["--quick"]
ROUNDS = 3 if QUICK else 31
BATCH = 1_000 if QUICK else 20_000

# ---- The floors: the same rules in plain Python ----

TABLE = {key: lines for key, lines in orvalen.entries()}


def plain_lookup(code: str) -> tuple[str, ...] | None:
    """Blanks before the code dropped, cut at CR or NUL, a to z made capitals:
    str methods, then one dict look-up (outside ASCII nothing is a key)."""
    code = code.lstrip(" ")
    if "\r" in code or "\0" in code:
        code = code.split("\r", 1)[0].split("\0", 1)[0]
    return TABLE.get(code.upper()) if code.isascii() else None


BLANKS = re.compile(r"[ \t\n\v\f\r]+")


def fold(text: str) -> str:
    return BLANKS.sub(" ", text).strip(" ").lower()


PLACES: list[tuple[str, str]] = []
_seen: set[str] = set()
for _key, _lines in orvalen.entries():
    for _line in _lines:
        if fold(_line) not in _seen:
            _seen.add(fold(_line))
            PLACES.append((_line, fold(_line.split(" - ", 1)[1])))


def plain_search(text: str) -> tuple[str, ...]:
    """Fold the text, then scan the folded places (outside ASCII nothing matches)."""
    if not text.isascii():
        return ()
    wanted = fold(text)
    if len(wanted) < 2:
        return ()
    return tuple(line for line, place in PLACES if wanted in place)


# ---- The mix ----

MIX: list[str] = []
for _key, _lines in orvalen.entries():
    MIX += [_key, _key.lower()]
MIX += ["  212", "   ny", " 44", "999", "210", "1", "2120", "212 ", "2 12", "NYC", "hi", "qc", "\t212"]
MIX += ["boston", "texas", "Ontario", "new york", " " * 40 + "ca", "212" + "x" * 60]
for _code in MIX:
    assert orvalen.lookup(_code) == plain_lookup(_code), _code
for _text in ("new york", "ne", "boston"):
    assert orvalen.search(_text) == plain_search(_text), _text


def per_call(contenders: dict[str, object], texts: list[str], batch: int) -> dict[str, float]:
    """Nanoseconds a call: the median of rounds, each a batch of every contender in
    turn, called through map() so that the loop itself costs as little as it can."""
    given = [texts[i % len(texts)] for i in range(batch)]
    times: dict[str, list[float]] = {name: [] for name in contenders}
    for _ in range(ROUNDS):
        for name, call in contenders.items():
            start = time.perf_counter_ns()
            collections.deque(map(call, given), maxlen=0)  # type: ignore[call-overload]
            times[name].append((time.perf_counter_ns() - start) / batch)
    return {name: statistics.median(values) for name, values in times.items()}


lookups = per_call({"orvalen lookup()": orvalen.lookup, "plain lookup()": plain_lookup}, MIX, BATCH)
searches = {}
for _text in ("new york", "ne"):
    searches.update(per_call({f'orvalen search("{_text}")': orvalen.search,
                              f'plain search("{_text}")': plain_search}, [_text], BATCH // 10))

try:
    import phonenumbers
    from phonenumbers import geocoder

    _numbers = [phonenumbers.parse(n) for n in ("+12125550123", "+442079460000", "+4930123456", "+81312345678")]
    _codes = [1, 44, 49, 81, 212, 7]
    peers = per_call({"phonenumbers region_code_for_country_code()":
                      lambda i: phonenumbers.region_code_for_country_code(_codes[len(i) % 6])}, MIX, BATCH)
    peers.update(per_call({"phonenumbers geocoder.description_for_number()":
                           lambda i: geocoder.description_for_number(_numbers[len(i) % 4], "en")}, MIX, BATCH // 20))
except ImportError:
    peers = {}

# ---- Start-up ----

START = {"orvalen": "import orvalen; orvalen.lookup('212')", "empty interpreter": "pass"}
starts: dict[str, list[float]] = {name: [] for name in START}
for _ in range(1 if QUICK else 21):
    for name, code in START.items():
        start = time.perf_counter_ns()
        subprocess.run([sys.executable, "-c", code], check=True)
        starts[name].append((time.perf_counter_ns() - start) / 1e6)
added = statistics.median(starts["orvalen"]) - statistics.median(starts["empty interpreter"])

# ---- The tables ----

ratio_lookup = lookups["orvalen lookup()"] / lookups["plain lookup()"]
ratios_search = {t: searches[f'orvalen search("{t}")'] / searches[f'plain search("{t}")'] for t in ("new york", "ne")}
print(f"CPython {sys.version.split()[0]}; {len(MIX)} texts in the mix; median of {ROUNDS} rounds.\n")
print("| contender | ns a call | × the plain one | target |\n| --- | ---: | ---: | --- |")
print(f"| orvalen lookup() | {lookups['orvalen lookup()']:.0f} | {ratio_lookup:.2f} | at most 0.5× |")
print(f"| plain lookup() | {lookups['plain lookup()']:.0f} | | |")
for t, r in ratios_search.items():
    ours, plain = searches[f'orvalen search("{t}")'], searches[f'plain search("{t}")']
    print(f'| orvalen search("{t}") | {ours:.0f} | {r:.2f} | at most 0.75× |')
    print(f'| plain search("{t}") | {plain:.0f} | | |')
for name, ns in peers.items():
    print(f"| {name} | {ns:.0f} | | |")
if not peers:
    print("| phonenumbers | not installed | | |")
print("\n| start-up | value | target |\n| --- | ---: | --- |")
for name, values in starts.items():
    print(f"| python3 -c, {name} | {statistics.median(values):.2f} ms | |")
print(f"| what import orvalen and a first lookup add (medians of {len(starts['orvalen'])}) | {added:.2f} ms | at most 5 ms |")

missed = []
if ratio_lookup > 0.5:
    missed.append("lookup() is over half the plain lookup's time")
missed += [f'search("{t}") is over 0.75x the plain scan' for t, r in ratios_search.items() if r > 0.75]
if added > 5:
    missed.append("import and a first lookup add over 5 ms")
if missed and not QUICK:
    print("missed: " + "; ".join(missed), file=sys.stderr)
    sys.exit(1)
