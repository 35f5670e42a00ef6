"""Orvalen: where does a telephone dialling code lead?

The orvalen directory of 303 dialling codes (North American area codes,
international country calling codes and the two-letter abbreviations of the US
states, DC, Puerto Rico and the Canadian provinces), compiled from the same C++
core as the orvalen command:

>>> import orvalen
>>> orvalen.lookup("ny")[0]
'212 - New York City (Includes Manhattan)'
>>> orvalen.search("boston")[0]
'508 - Eastern Massachusetts (Excluding Boston)'
"""

from orvalen._core import VERSION as __version__
from orvalen._core import answer, entries, lookup, search

__all__ = ["answer", "entries", "lookup", "search", "__version__"]
