"""Orvalen: where does a telephone dialling code lead?

The orvalen directory of 303 dialling codes (North American area codes,
international country calling codes and the two-letter abbreviations of the US
states, DC, Puerto Rico and the Canadian provinces), compiled from the same C++
core as the orvalen command:

>>> import orvalen
>>> orvalen.lookup("ny")[0]
'212 - New York City (Includes Manhattan)'
>>> orvalen.search("boston")[0]
'617 - Far Eastern Massachusetts (Only Boston and surrounding areas)'
>>> orvalen.lookup_number("+44 20 7946 0958")
'44 - United Kingdom'
>>> orvalen.find("212")[1]
orvalen.Record(code='212', place='Morocco', line='212 - Morocco', kind='country', found_by='code', marks=(), source='directory', region=None, country=None, time_zones=())
"""

# find_all's annotations are strings, whose names the stub (__init__.pyi)
# imports: importing typing and collections.abc here cost every import of the
# package about 5 ms, five times the rest of it.
from orvalen import _core
from orvalen._core import VERSION as __version__
from orvalen._core import Record, answer, entries, find, lookup, lookup_number, search

__all__ = [
    "Record",
    "answer",
    "entries",
    "find",
    "find_all",
    "lookup",
    "lookup_number",
    "search",
    "__version__",
]

# They are this package's functions: an error names them as orvalen.lookup and
# the like, not by the compiled module that defines them.
for _function in (answer, entries, find, lookup, lookup_number, search):
    _function.__module__ = __name__
del _function


def find_all(
    texts: "Iterable[str]",
    /,
    *,
    source: 'Literal["directory", "today"] | None' = None,
    every: bool = False,
) -> "dict[str, list[object]]":
    """find() of many texts at once, as columns for a dataframe.

    One row for each text, in order: the fields of the first record that
    find(text, source=source) gives (code, place, kind, found_by, source,
    region, country, and time_zone, its first time zone), or None in each
    where it gives none. With every=True, one row for each record of each
    text, after a position column (the text's, from 0); a text that finds
    nothing has no row. The core finds a batch of texts at a time with the
    interpreter's lock released, so threads find side by side.

    >>> columns = find_all(["+44 20 7946 0958", "nowhere", "boston"])
    >>> columns["code"], columns["found_by"]
    (['44', None, '617'], ['number', None, 'place'])

    Raises TypeError where a text is not a str (naming its position), and
    ValueError for a source that is neither name.
    """
    return _core.find_all(texts, source, every)


# The rest of a named tuple's API, as collections.namedtuple gives it, on the
# record type that the compiled module makes.
def _asdict(self: Record) -> "dict[str, object]":
    """The record as a dict of its fields, in order."""
    return dict(zip(Record._fields, self))


def _replace(self: Record, **changes: object) -> Record:
    """A new record with these fields changed."""
    unknown = changes.keys() - set(Record._fields)
    if unknown:
        raise ValueError(f"Got unexpected field names: {sorted(unknown)!r}")
    return Record(tuple(changes.get(name, value) for name, value in zip(Record._fields, self)))


def _make(cls: "type[Record]", iterable: "object") -> Record:
    """A record from an iterable of its ten fields."""
    return cls(tuple(iterable))  # type: ignore[call-overload]


Record._fields = Record.__match_args__  # every field, as the compiled module names them
Record._field_defaults = {}
Record._asdict = _asdict
Record._replace = _replace
Record._make = classmethod(_make)
del _asdict, _replace, _make
