"""Orvalen: where does a telephone dialling code lead?"""

from collections.abc import Iterable
from typing import Any, ClassVar, Literal, final

__version__: str
__all__: list[str]

def lookup(code: str, /) -> tuple[str, ...] | None:
    """The lines of the entry that the code finds, or None where none does.

    The code is formed as the orvalen command forms it, from its UTF-8 bytes:
    blanks before it dropped, cut at the first CR or NUL, a to z made capitals,
    nothing else changed ("ny" finds NY; "ny\\n" finds nothing).

    Raises TypeError where code is not a str.
    """

def answer(code: str, /) -> str:
    """What `orvalen CODE` writes, exactly: the title line, an empty line, then
    the entry's lines or "Invalid Code!", each ended by CRLF.

    Raises TypeError where code is not a str.
    """

def search(text: str, /) -> tuple[str, ...]:
    """Find by place: the lines whose place (the text after " - ") the text
    finds, both folded to their words (any character but a letter or a digit
    ends a word; A to Z made small, accented Latin letters made their letter:
    "Québec" is "quebec"). A place is found where the text's words stand at
    one of its word starts, each whole but the last, which may end inside a
    word ("bost" finds Boston, "washington dc" Washington, DC), but not in
    what the place excludes (508's "Excluding Boston"). Only where nothing is
    found, each word of five letters or more may stand within one edit of
    the place word it meets, two from eight letters on ("cincinnati" finds
    "513 - Southwestern Ohio (Includes Cincinatti)", "san fransisco" 415).
    Exact as stored, in directory order, each line once; under two
    characters finds nothing.

    >>> search("boston")
    ('617 - Far Eastern Massachusetts (Only Boston and surrounding areas)',)

    Raises TypeError where text is not a str.
    """

def lookup_number(number: str, /) -> str | None:
    """The one directory line that a whole telephone number leads to, or None:
    an international prefix (+, 011 or 00) and a calling code, or a North
    American number of 10 digits, or 11 that start with 1 (after +1, or a 1
    and a separator, from its area code on: "+1 809 5", "1-809"). Separators, a
    "tel:" before it, an extension after it and keypad letters are allowed.

    >>> lookup_number("+44 20 7946 0958")
    '44 - United Kingdom'
    >>> lookup_number("(212) 555-0123")
    '212 - New York City (Includes Manhattan)'

    Raises TypeError where number is not a str.
    """

def entries() -> tuple[tuple[str, tuple[str, ...]], ...]:
    """Every (key, lines) of the directory, in its order: area codes, then
    country codes, then regions."""

@final
class Record(
    tuple[str, str, str, str, str, tuple[tuple[int, int], ...], str, str | None, str | None, tuple[str, ...]]
):
    """A record that find() found: what it is, where it is from, and how the
    text found it. An immutable named tuple of ten fields, made in C as
    os.stat_result is, with a named tuple's _fields, _asdict(), _replace() and
    _make()."""

    _fields: ClassVar[tuple[str, ...]]
    _field_defaults: ClassVar[dict[str, Any]]
    def _asdict(self) -> dict[str, Any]:
        """The record as a dict of its fields, in order."""
    def _replace(self, **changes: Any) -> Record:
        """A new record with these fields changed."""
    @classmethod
    def _make(cls, iterable: Iterable[Any]) -> Record:
        """A record from an iterable of its ten fields."""

    @property
    def code(self) -> str:
        """The line's code as written: '212'."""
    @property
    def place(self) -> str:
        """The text after its ' - ': 'Morocco'."""
    @property
    def line(self) -> str:
        """The whole line: '212 - Morocco'."""
    @property
    def kind(self) -> Literal["area", "country"]:
        """'country' for a country's line (every country code's, and an area
        code's second line, such as 212's Morocco); 'area' for every other."""
    @property
    def found_by(self) -> Literal["code", "number", "place", "near"]:
        """How the text found it: as a code, as a whole number, as the start of
        a word of the place, or only as the nearest spelling of one."""
    @property
    def marks(self) -> tuple[tuple[int, int], ...]:
        """The spans of place that the text matched, as (start, end) in code
        points; () for a line found by code or number, and for a today record
        found by its region's other name ('uk')."""
    @property
    def source(self) -> Literal["directory", "today"]:
        """'directory' for a line of the directory; 'today' for a record of
        today's numbering plan, whose line ends ' [today]'."""
    @property
    def region(self) -> str | None:
        """Today's records: the region, ISO 3166-1 alpha-2 ('US'), or '001'
        for a calling code of no country (800); None for a directory line."""
    @property
    def country(self) -> str | None:
        """Today's records: the region's English name from CLDR ('United
        States'); None for a code of no country and for a directory line."""
    @property
    def time_zones(self) -> tuple[str, ...]:
        """Today's records: the region's time zones, IANA names
        ('America/New_York',), possibly (); () for a directory line."""

def find(text: str, /, *, source: Literal["directory", "today"] | None = None) -> list[Record]:
    """What orvalen-find answers for the text, as records, in its order: the
    directory's lines of the entry that lookup() finds, then the line that
    lookup_number() gives, then the lines that search() finds; then today's
    records of the same three questions. Each record once. source="directory"
    or source="today" asks that source alone.

    >>> [(r.code, r.place, r.kind) for r in find("212", source="directory")]
    [('212', 'New York City (Includes Manhattan)', 'area'), ('212', 'Morocco', 'country')]
    >>> [(r.line, r.region) for r in find("212", source="today")][:2]
    [('212 - New York, NY, United States [today]', 'US'), ('212 - Morocco [today]', 'MA')]
    >>> find("+7 7172 123456")[-1].country
    'Kazakhstan'
    >>> find("bost")[0].marks
    ((32, 36),)

    Raises TypeError where text is not a str, or an argument is not one of
    these, and ValueError where source names neither source.
    """

def find_all(
    texts: Iterable[str],
    /,
    *,
    source: Literal["directory", "today"] | None = None,
    every: bool = False,
) -> dict[str, list[Any]]:
    """find() of many texts at once, as columns for a dataframe
    (pandas.DataFrame(find_all(texts))).

    One row for each text, in order: the fields of the first record that
    find(text, source=source) gives (code, place, kind, found_by, source,
    region, country, and time_zone, its first time zone), or None in each
    where it gives none. With every=True, one row for each record of each
    text, after a position column (the text's, from 0). The core finds a batch
    of texts at a time with the interpreter's lock released, so threads find
    side by side; memory holds one batch beyond the rows returned.

    >>> find_all(["+44 20 7946 0958", "nowhere"])["place"]
    ['United Kingdom', None]

    Raises TypeError where a text is not a str (naming its position), and
    ValueError where source names neither source.
    """
