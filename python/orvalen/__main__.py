"""python -m orvalen CODE: the orvalen command, byte for byte.

The arguments' own bytes, joined by one blank, are looked up as the native
command looks them up; the answer goes to standard output in one piece. A write
that fails is reported on standard error with status 1; a reader that goes away
early ends the run through SIGPIPE, as it ends the native command.
"""

import errno
import os
import signal
import sys

from orvalen._core import command_answer


def main() -> int:
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    rest = memoryview(command_answer([os.fsencode(argument) for argument in sys.argv[1:]]))
    try:
        while rest:
            written = os.write(1, rest)
            if written == 0:
                raise OSError(errno.EIO, os.strerror(errno.EIO))
            rest = rest[written:]
    except OSError as error:
        try:
            os.write(2, f"orvalen: write error: {os.strerror(error.errno or errno.EIO)}\n".encode())
        except OSError:
            pass  # the status still tells the failure
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
