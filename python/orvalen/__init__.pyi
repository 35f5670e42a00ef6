"""Orvalen: where does a telephone dialling code lead?"""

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
    """Find by place: the lines whose place (the text after " - ") holds the
    text, both folded (ASCII white space trimmed and each inner run made one
    blank, A to Z made small letters), exact as stored, in directory order,
    each line once. A text shorter than two characters once folded finds
    nothing.

    Raises TypeError where text is not a str.
    """

def entries() -> tuple[tuple[str, tuple[str, ...]], ...]:
    """Every (key, lines) of the directory, in its order: area codes, then
    country codes, then regions."""
