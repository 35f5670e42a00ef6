"""python -m orvalen.find TEXT...: the orvalen-find command, byte for byte.

The same run as the native orvalen-find, compiled into the module: the
arguments' own bytes, standard input read and standard output written by the
core itself. A reader that goes away early ends the run through SIGPIPE, as it
ends the native command.
"""

import os
import signal
import sys

from orvalen._core import find_main


def main() -> int:
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.stdout.flush()
    return find_main([os.fsencode(argument) for argument in sys.argv[1:]])


if __name__ == "__main__":
    sys.exit(main())
