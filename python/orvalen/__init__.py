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

from orvalen._core import VERSION as __version__
from orvalen._core import Record, answer, entries, find, lookup, lookup_number, search

__all__ = ["Record", "answer", "entries", "find", "lookup", "lookup_number", "search", "__version__"]

# They are this package's functions: an error names them as orvalen.lookup and
# the like, not by the compiled module that defines them.
for _function in (answer, entries, find, lookup, lookup_number, search):
    _function.__module__ = __name__
del _function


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
