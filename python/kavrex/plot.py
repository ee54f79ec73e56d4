"""python3 -m kavrex.plot TRACE.csv OUT.png|OUT.svg|OUT.pdf [--title TEXT]

Draws the convergence picture of a trace file: best quality (log scale)
and step size sigma against generation.

The trace is a CSV file with a header row and one row per generation:

    generation,evaluations,best_of_generation,best_so_far,sigma,x0,x1,...,x{N-1}

generation counts from 1, evaluations is the running total, sigma the step
size the generation was drawn with, and x0... the point of
best_so_far.  Columns are found by name; further columns are ignored.
This is the file kavrex-demo writes with --trace.

Exit status: 0 written; 1 the trace cannot be read or the picture not
written; 2 bad command line; 3 matplotlib is not installed.
"""

import argparse
import sys
import types

from ._plotting import PlotUnavailableError, TraceError, plot, read_trace
from .errors import ArgumentError


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="python3 -m kavrex.plot",
        description="Draws best quality and step size against generation from a trace CSV.",
    )
    parser.add_argument("trace", help="trace CSV (generation,evaluations,best_of_generation,"
                        "best_so_far,sigma,x0,...)")
    parser.add_argument("out", help="picture to write, .png, .svg or .pdf")
    parser.add_argument("--title", help="title of the picture")
    args = parser.parse_args(argv)
    try:
        entries = read_trace(args.trace)
        plot(entries, args.out, title=args.title)
    except PlotUnavailableError as e:
        print("kavrex.plot: %s" % e, file=sys.stderr)
        return 3
    except ArgumentError as e:
        parser.print_usage(sys.stderr)
        print("kavrex.plot: %s" % e, file=sys.stderr)
        return 2
    except (TraceError, OSError) as e:
        print("kavrex.plot: %s" % e, file=sys.stderr)
        return 1
    return 0


class _PlotModule(types.ModuleType):
    # Importing this module binds kavrex.plot to it, in place of the
    # function of the same name; calling it keeps kavrex.plot(history,
    # path) working either way.
    def __call__(self, history, path, title=None) -> None:
        return plot(history, path, title)


if __name__ == "__main__":
    sys.exit(main())
else:
    sys.modules[__name__].__class__ = _PlotModule
