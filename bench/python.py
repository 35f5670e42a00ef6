"""The Python module in one process, on a mix of what users type: lookup()
against the best plain-Python lookup of the same rules (a dict of every key as
typed, whose __missing__ applies the rules to any other text), search() against plain Python of its rules (word starts sorted
once, bisect for the range), lookup_number() against a plain-Python parser of
its rules (regular expressions and str methods), and
Python phonenumbers' region_code_for_country_code and
geocoder.description_for_number beside them; then import orvalen and a first
lookup against an empty interpreter's start, fresh processes interleaved.
Prints markdown tables, and fails where a target is missed, except in --quick
mode, which asserts nothing about time.

Usage: python3 bench/python.py [--quick]   (orvalen importable: PYTHONPATH=build/python/python/stage)
"""

import bisect
import collections
import re
import statistics
import subprocess
import itertools
import os
import shutil
import sys
import tempfile
import time

import orvalen

QUICK = sys.argv[1:] == ["--quick"]
ROUNDS = 3 if QUICK else 31
BATCH = 1_000 if QUICK else 20_000

# ---- The floors: the same rules in plain Python ----

TABLE = {key: lines for key, lines in orvalen.entries()}


class Typed(dict[str, tuple[str, ...]]):
    """Every key as it may be typed with nothing around it (each letter in either
    case), found by the dict's own look-up, in C, with no Python frame run; any
    other text reaches __missing__, which applies the rules."""

    def __missing__(self, code: str) -> tuple[str, ...] | None:
        """Blanks before the code dropped, cut at CR or NUL, a to z made
        capitals: str methods, then one dict look-up (outside ASCII nothing is a
        key). Nothing is added, so the dict stays as it was made."""
        if not isinstance(code, str):
            raise TypeError("a code is a str")
        code = code.lstrip(" ")
        if "\r" in code or "\0" in code:
            code = code.split("\r", 1)[0].split("\0", 1)[0]
        return TABLE.get(code.upper()) if code.isascii() else None


TYPED = Typed({"".join(cased): lines for key, lines in TABLE.items()
               for cased in itertools.product(*({c, c.lower()} for c in key))})
_typed_get = TYPED.get
_rules = TYPED.__missing__


def plain_lookup(code: str) -> tuple[str, ...] | None:
    """One dict.get of the text as typed; any other text, the rules."""
    found = _typed_get(code)
    return found if found is not None else _rules(code)


NOT_WORDS = re.compile(r"[^a-z0-9]+")
ACCENTS = ("aaaaaa.ceeeeiiii.nooooo..uuuuy..aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
           "aaaaaaccccccccdd..eeeeeeeeeegggggggghh..iiiiiiiii...jjkk.llllll."
           "...nnnnnn...oooooo..rrrrrrssssssstttt..uuuuuuuuuuuuwwyyyzzzzzz.")
FOLD = {**{c: c + 32 for c in range(65, 91)},
        **{0xC0 + i: letter for i, letter in enumerate(ACCENTS) if letter != "."}}


def fold(text: str) -> str | None:
    """The words, A to Z made small and the accented letters their letter, any
    other character ending a word, one blank between each two; None where that
    is over 71 characters. (A lone surrogate, which the library finds nothing
    for, is a blank here: no text of the bench holds one.)"""
    folded = NOT_WORDS.sub(" ", text.translate(FOLD)).strip(" ")
    return folded if len(folded) <= 71 else None


def is_word(c: str) -> bool:
    return c.isascii() and c.isalnum()


STARTS: list[tuple[str, int, str]] = []  # folded from a served word start, place, the word
PLACES: list[str] = []
_seen: set[str] = set()
for _key, _lines in orvalen.entries():
    for _line in _lines:
        if fold(_line) in _seen:
            continue
        _seen.add(fold(_line))  # type: ignore[arg-type]
        _place = _line.split(" - ", 1)[1].lower()
        _excluded = False
        for _match in re.finditer(r"[a-z0-9]+|\)", _place):
            if _match[0] == ")":
                _excluded = False
                continue
            if not _excluded:
                STARTS.append((fold(_place[_match.start():]) or "", len(PLACES), _match[0]))
            _excluded = _excluded or _match[0] in ("excluding", "excludes", "outside")
        PLACES.append(_line)
STARTS.sort()
SORTED = [start[0] for start in STARTS]
# For the nearest spelling: each distinct served word once, by its length, with
# its letters and the places it serves. Each edit changes the length by at most
# one and adds or takes away at most one letter, so most words are ruled out by
# their length and letters alone, in set operations.
NEAR: dict[int, dict[str, tuple[frozenset[str], list[int]]]] = {}
for _, _place_index, _word in STARTS:
    NEAR.setdefault(len(_word), {}).setdefault(_word, (frozenset(_word), []))[1].append(_place_index)


def edits(a: str, b: str, limit: int) -> int:
    """Optimal string alignment distance, or limit + 1 once it is over limit."""
    if abs(len(a) - len(b)) > limit:
        return limit + 1
    two: list[int] = []
    one = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        row = [i]
        for j in range(1, len(b) + 1):
            d = min(one[j] + 1, row[j - 1] + 1, one[j - 1] + (a[i - 1] != b[j - 1]))
            if i > 1 and j > 1 and a[i - 1] == b[j - 2] and a[i - 2] == b[j - 1]:
                d = min(d, two[j - 2] + 1)
            row.append(d)
        if min(row) > limit and min(one) > limit:
            return limit + 1
        two, one = one, row
    return one[-1]


def may_be_misspelt(word: str) -> bool:
    return len(word) >= 5 and word.isalpha()


def near_words(wanted: list[str], place: list[str]) -> bool:
    """Each word the place word it meets, the last starting it, or within its
    edits where it may be misspelt."""
    if len(wanted) > len(place):
        return False
    for i, (word, meets) in enumerate(zip(wanted, place)):
        limit = 2 if len(word) >= 8 else 1
        if not (word == meets or (i == len(wanted) - 1 and meets.startswith(word))
                or (may_be_misspelt(word) and edits(word, meets, limit) <= limit)):
            return False
    return True


def plain_search(text: str) -> tuple[str, ...]:
    """Fold the text, then the range of sorted word starts that it begins; else
    the nearest spelling: of one word, over the words in reach; of several, from
    every start."""
    wanted = fold(text)
    if wanted is None or len(wanted) < 2:
        return ()
    found = set()
    i = bisect.bisect_left(SORTED, wanted)
    while i < len(SORTED) and SORTED[i].startswith(wanted):
        found.add(STARTS[i][1])
        i += 1
    if not found and " " in wanted:
        words = wanted.split(" ")
        if any(map(may_be_misspelt, words)):
            found.update(place for start, place, _ in STARTS if near_words(words, start.split(" ")))
    elif not found and may_be_misspelt(wanted):
        limit = 2 if len(wanted) >= 8 else 1
        letters = frozenset(wanted)
        for size in range(len(wanted) - limit, len(wanted) + limit + 1):
            for word, (word_letters, served) in NEAR.get(size, {}).items():
                if (len(word_letters - letters) <= limit and len(letters - word_letters) <= limit
                        and edits(wanted, word, limit) <= limit):
                    found.update(served)
    return tuple(PLACES[place] for place in sorted(found))


# The fastest plain search of these rules that we know: one dict of every start,
# of two or more characters, of every served word start's folded text, with the
# answer for it. A text of ASCII folds with str methods (lower() makes A to Z
# small, and split() splits at ASCII white space, which ends a word as every
# character but a letter or digit does); a text that misses the dict, whatever it
# holds, gets the rules above.
PREFIXES: dict[str, tuple[str, ...]] = {}
for _start, _, _ in STARTS:
    for _size in range(2, min(len(_start), 71) + 1):
        if _start[:_size] not in PREFIXES and not _start[:_size].endswith(" "):
            PREFIXES[_start[:_size]] = plain_search(_start[:_size])
_prefix_get = PREFIXES.get


def fastest_plain_search(text: str) -> tuple[str, ...]:
    if text.isascii():
        found = _prefix_get(" ".join(text.lower().split()))
        if found is not None:
            return found
    return plain_search(text)


# ---- A whole number in plain Python ----

AREAS = {key: lines[0] for key, lines in orvalen.entries()[:143]}
COUNTRIES = {key: lines[1] for key, lines in orvalen.entries()[:143] if len(lines) == 2}
COUNTRIES.update({key: lines[0] for key, lines in orvalen.entries()[143:241]})
PLAN: set[str] = set()
for _code in ("1 7 20 27 30 31 32 33 34 36 39 40 41 43 44 45 46 47 48 49 51 52 53 54 55 56 57 58 60 61 62 63 "
              "64 65 66 81 82 84 86 90 91 92 93 94 95 98 211 212 213 216 218 220-258 260-269 290 291 297 298 "
              "299 350-359 370-378 380 381 382 383 385 386 387 389 420 421 423 500-509 590-599 670 672-683 "
              "685-692 800 808 850 852 853 855 856 870 878 880 881 882 883 886 888 960-968 970-977 979 "
              "992-996 998").split():
    _first, _, _last = _code.partition("-")
    PLAN.update(str(c) for c in range(int(_first), int(_last or _first) + 1))
ENDS = re.compile(r"^[ \t\n\v\f\r]+|[ \t\n\v\f\r]+$")
TEL = re.compile(r"^tel:[ \t\n\v\f\r]*", re.IGNORECASE)
EXTENSION = re.compile(r"(?:x|ext\.?|extension|[#,;])[ \t]*[0-9]{1,6}$", re.IGNORECASE)
SEPARATORS = dict.fromkeys(map(ord, " \t-.()/\u00a0\u2009\u202f\u2010\u2011\u2012\u2013"))
DIGITS = re.compile(r"[0-9]*")
KEYPAD = str.maketrans("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                       "22233344455566677778889999" * 2)


def plain_lookup_number(text: str) -> str | None:
    rest = EXTENSION.sub("", TEL.sub("", ENDS.sub("", text), 1), 1)
    one_apart = rest[:1] == "1" and rest[1:2] != "" and rest[1:2].translate(SEPARATORS) == ""
    rest = rest.translate(SEPARATORS)
    international = True
    if rest.startswith("+"):
        rest = rest[1:]
    elif rest.startswith("011"):
        rest = rest[3:]
    elif rest.startswith("00"):
        rest = rest[2:]
    else:
        international = False
    head = DIGITS.match(rest)[0]  # type: ignore[index]
    if len(head) - head.startswith("1") < 3 and len(head) < len(rest):
        return None  # a letter or another character before the third digit
    digits = rest.translate(KEYPAD)
    if not (digits.isascii() and digits.isdigit()) or len(digits) > 15:
        return None
    n = len(digits)
    if digits.startswith("1") and (4 <= n <= 11 if international or one_apart else n == 11):
        return AREAS.get(digits[1:4])
    if not international:
        return AREAS.get(digits[:3]) if n == 10 else None
    if 1 <= n <= 3:
        return COUNTRIES.get(digits)
    if n >= 7:
        for length in (1, 2, 3):
            if digits[:length] in PLAN:
                return COUNTRIES.get(digits[:length])
    return None


NUMBERS = ["+44 20 7946 0958", "(212) 555-0123", "tel:+14155550100", "+1 212 555 0123", "011 33 1 23 45 67 89",
           "0049 30 1234567", "+212 522 123456", "212-555-0123 ext. 45", "1-800-FLOWERS", "+420 123 456 789",
           "555-0123", "+81 3 1234 5678", "+61 2 9876 5432", "617.555.0100", "+7 495 123 45 67", "+999 1234567"]


# ---- The mix ----

MIX: list[str] = []
for _key, _lines in orvalen.entries():
    MIX += [_key, _key.lower()]
MIX += ["  212", "   ny", " 44", "999", "210", "1", "2120", "212 ", "2 12", "NYC", "hi", "qc", "\t212"]
MIX += ["boston", "texas", "Ontario", "new york", " " * 40 + "ca", "212" + "x" * 60]
for _code in MIX:
    assert orvalen.lookup(_code) == plain_lookup(_code), _code
SEARCHED = ("new york", "ne", "bost", "cincinnati")
for _text in SEARCHED + ("boston", "Québec", "pittsburgh", "  New   YORK ", "washington dc", "- morocco",
                         "san fransisco", "westrn new yo", "bostn ma", "ıllinois", "new-york", "NE\t", "\u212aansas"):
    assert orvalen.search(_text) == plain_search(_text) == fastest_plain_search(_text), _text
for _number in NUMBERS:
    assert orvalen.lookup_number(_number) == plain_lookup_number(_number), _number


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
for _text in SEARCHED:
    searches.update(per_call({f'orvalen search("{_text}")': orvalen.search,
                              f'plain search("{_text}")': fastest_plain_search}, [_text], BATCH // 10))
numbers = per_call({"orvalen lookup_number()": orvalen.lookup_number,
                    "plain lookup_number()": plain_lookup_number}, NUMBERS, BATCH)

# find() of the directory against the three calls that it joins, for the same
# text: codes, numbers and places, as people type them; each again with blanks
# before it, to 33 code points and more, which every function's memo passes by,
# so that the core answers every call.
TYPED_TEXTS = ("212", "ny", "+44 20 7946 0958", "(212) 555-0123", "boston", "new york", "ma", "cincinnati",
               "zanzibar")
FOUND = TYPED_TEXTS + tuple(t.rjust(max(33, len(t) + 1)) for t in TYPED_TEXTS)
FIND_BAR = 1.2
finds = {}
for _text in FOUND:
    finds.update(per_call({f'find("{_text}")': lambda t: orvalen.find(t, source="directory"),
                           f'joined("{_text}")': lambda t: (orvalen.lookup(t), orvalen.lookup_number(t),
                                                            orvalen.search(t))}, [_text], BATCH // 10))
ratios_find = {t: finds[f'find("{t}")'] / finds[f'joined("{t}")'] for t in FOUND}

# find() of a whole number from both sources against lookup_number() of it: as
# typed, and unseen by find()'s memo.
NUMBER_BAR = 2
NUMBERS_FOUND = ("+44 20 7946 0958", "(212) 555-0123", "+7 7172 123456", "+420 221 234 567")
number_finds = {}
for _text in NUMBERS_FOUND + tuple(t.rjust(33) for t in NUMBERS_FOUND):
    number_finds.update(per_call({f'find("{_text}")': orvalen.find,
                                  f'lookup_number("{_text}")': orvalen.lookup_number}, [_text], BATCH // 10))
ratios_number_find = {t: number_finds[f'find("{t}")'] / number_finds[f'lookup_number("{t}")']
                      for t in NUMBERS_FOUND + tuple(t.rjust(33) for t in NUMBERS_FOUND)}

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

# In each fresh interpreter, the time import orvalen and a first lookup take, by
# its own clock; beside it, whole processes with and without them, interleaved.
# The package's bytecode is compiled once first, into a cache of the bench's own,
# as pip compiles it on installing the wheel.
CACHE = tempfile.mkdtemp(prefix="orvalen-bench-")
ENVIRONMENT = {**{k: v for k, v in os.environ.items() if k != "PYTHONDONTWRITEBYTECODE"},
               "PYTHONPYCACHEPREFIX": CACHE}
TIMED = ("import time; start = time.perf_counter_ns(); import orvalen; orvalen.lookup('212'); "
         "print(time.perf_counter_ns() - start)")
START = {"orvalen": "import orvalen; orvalen.lookup('212')", "empty interpreter": "pass"}
starts: dict[str, list[float]] = {name: [] for name in START}
in_process: list[float] = []
subprocess.run([sys.executable, "-c", START["orvalen"]], check=True, env=ENVIRONMENT)
for _ in range(1 if QUICK else 21):
    for name, code in START.items():
        start = time.perf_counter_ns()
        subprocess.run([sys.executable, "-c", code], check=True, env=ENVIRONMENT)
        starts[name].append((time.perf_counter_ns() - start) / 1e6)
    timed = subprocess.run([sys.executable, "-c", TIMED], check=True, capture_output=True, text=True,
                           env=ENVIRONMENT)
    in_process.append(int(timed.stdout) / 1e6)
added = statistics.median(starts["orvalen"]) - statistics.median(starts["empty interpreter"])
import_and_lookup = statistics.median(in_process)
shutil.rmtree(CACHE)

# ---- The tables ----

ratio_lookup = lookups["orvalen lookup()"] / lookups["plain lookup()"]
ratios_search = {t: searches[f'orvalen search("{t}")'] / searches[f'plain search("{t}")'] for t in SEARCHED}
ratio_number = numbers["orvalen lookup_number()"] / numbers["plain lookup_number()"]
print(f"CPython {sys.version.split()[0]}; {len(MIX)} texts in the mix; median of {ROUNDS} rounds.\n")
print("| contender | ns a call | × the plain one | target |\n| --- | ---: | ---: | --- |")
print(f"| orvalen lookup() | {lookups['orvalen lookup()']:.0f} | {ratio_lookup:.2f} | at most 0.4× |")
print(f"| plain lookup() | {lookups['plain lookup()']:.0f} | | |")
for t, r in ratios_search.items():
    ours, plain = searches[f'orvalen search("{t}")'], searches[f'plain search("{t}")']
    print(f'| orvalen search("{t}") | {ours:.0f} | {r:.2f} | at most 0.5× |')
    print(f'| plain search("{t}") | {plain:.0f} | | |')
print(f"| orvalen lookup_number() | {numbers['orvalen lookup_number()']:.0f} | {ratio_number:.2f} | at most 0.5× |")
print(f"| plain lookup_number() | {numbers['plain lookup_number()']:.0f} | | |")
for name, ns in peers.items():
    print(f"| {name} | {ns:.0f} | | |")
print("\n| text | ns a find() | ns for lookup(), lookup_number() and search() | ratio | target |")
print("| --- | ---: | ---: | ---: | --- |")
for t, r in ratios_find.items():
    ours, joined = finds[f'find("{t}")'], finds[f'joined("{t}")']
    shown = f"blanks, then {t.lstrip()}" if t.startswith(" ") else t
    print(f"| {shown} | {ours:.0f} | {joined:.0f} | {r:.2f} | at most {FIND_BAR}× |")
print("\n| number | ns a find(), both sources | ns a lookup_number() | ratio | target |")
print("| --- | ---: | ---: | ---: | --- |")
for t, r in ratios_number_find.items():
    shown = f"blanks, then {t.lstrip()}" if t.startswith(" ") else t
    ours, alone = number_finds[f'find("{t}")'], number_finds[f'lookup_number("{t}")']
    print(f"| {shown} | {ours:.0f} | {alone:.0f} | {r:.2f} | at most {NUMBER_BAR}× |")
if not peers:
    print("| phonenumbers | not installed | | |")
print("\n| start-up | value | target |\n| --- | ---: | --- |")
for name, values in starts.items():
    print(f"| python3 -c, {name} | {statistics.median(values):.2f} ms | |")
print(f"| what import orvalen and a first lookup add to a whole process (medians of {len(starts['orvalen'])}) "
      f"| {added:.2f} ms | |")
print(f"| import orvalen and a first lookup, in a fresh interpreter (median of {len(in_process)}) "
      f"| {import_and_lookup:.2f} ms | at most 1 ms |")

missed = []
if ratio_lookup > 0.4:
    missed.append("lookup() is over 0.4 of the plain lookup's time")
missed += [f'search("{t}") is over half the plain search' for t, r in ratios_search.items() if r > 0.5]
if ratio_number > 0.5:
    missed.append("lookup_number() is over half the plain parser's time")
missed += [f'find("{t}") is over {FIND_BAR}× the calls that it joins' for t, r in ratios_find.items()
           if r > FIND_BAR]
missed += [f'find("{t.strip()}") is over {NUMBER_BAR}× lookup_number()' for t, r in ratios_number_find.items()
           if r > NUMBER_BAR]
if import_and_lookup > 1:
    missed.append("import and a first lookup take over 1 ms")
if missed and not QUICK:
    print("missed: " + "; ".join(missed), file=sys.stderr)
    sys.exit(1)
