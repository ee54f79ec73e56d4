"""Convergence pictures: best quality and step size against generation.

matplotlib is imported only when a picture is drawn, through its
object-oriented interface, so the host's own pyplot backend stays as it is.
"""

from __future__ import annotations

import csv
import math
import os
import re
import sys
from typing import Any, List, Optional, Sequence, Union

from .errors import ArgumentError, KavrexError
from ._results import HistoryEntry, OptimizeResult

FORMATS = (".png", ".svg", ".pdf")

# The trace file's leading columns; the best point's coordinates follow as
# x0, x1, ... x{N-1}.
COLUMNS = ("generation", "evaluations", "best_of_generation", "best_so_far", "sigma")


class PlotUnavailableError(KavrexError, ImportError):
    """matplotlib is not installed."""


class TraceError(KavrexError, ValueError):
    """A trace file that cannot be read; the message names file and line."""


def _entries(history):
    if isinstance(history, (str, bytes, os.PathLike)):
        return read_trace(history)
    entries = list(getattr(history, "history", history))
    if not entries:
        raise ArgumentError("history is empty: there is nothing to plot")
    return entries


def _problem(history: Any, entries: Sequence[HistoryEntry]) -> str:
    """What tells two plots apart: the function, N and the seed, as far as
    history knows them, as the title's beginning."""
    words = []
    seed = None
    if isinstance(history, OptimizeResult):
        if history.function:
            words.append(history.function)
        seed = history.seed
    elif isinstance(history, (str, os.PathLike)):
        with open(history) as f:
            match = re.match(r"# Kavrex .*, seed (\d+)", f.readline())
        seed = None if match is None else int(match.group(1))
    words.append("N = %d" % len(entries[-1].x))
    if seed is not None:
        words.append("seed %d" % seed)
    return ", ".join(words) + ": "


def _quality_scale(axes, values):
    finite = [v for v in values if math.isfinite(v)]
    if finite and min(finite) > 0:
        axes.set_yscale("log")
    elif finite:
        # Qualities reaching 0 or below: logarithmic away from 0, linear
        # around it.
        nonzero = [abs(v) for v in finite if v != 0]
        axes.set_yscale("symlog", linthresh=min(nonzero) if nonzero else 1.0)


def plot(history: Union[OptimizeResult, Sequence[HistoryEntry], str, os.PathLike],
         path: Union[str, os.PathLike], title: Optional[str] = None) -> None:
    """Draws the history (a minimize() result, its history, entries read
    with read_trace, or the path of a trace CSV) into path, PNG, SVG or PDF
    by its extension (in any case)."""
    extension = os.path.splitext(str(path))[1].lower()
    if extension not in FORMATS:
        raise ArgumentError(
            "path %s: the picture is written as PNG, SVG or PDF, so it must end in"
            " .png, .svg or .pdf" % (path,)
        )
    entries = _entries(history)
    # matplotlib needs numpy: a missing numpy is named as itself.
    for module, debian, pip in (("numpy", "python3-numpy python3-matplotlib", "numpy matplotlib"),
                                ("matplotlib", "python3-matplotlib", "matplotlib")):
        try:
            __import__(module)
        except ImportError as e:
            raise PlotUnavailableError(
                "%s is needed for the plot but %s cannot import it (%s); on Debian:"
                " apt-get install %s, or in a venv: python -m pip install %s"
                % (module, sys.executable, e, debian, pip)
            ) from None
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure

    generations = [e.generation for e in entries]
    figure = Figure(figsize=(8, 6), layout="constrained")
    FigureCanvasAgg(figure)
    quality, step = figure.subplots(2, 1, sharex=True)

    so_far = [e.best_so_far for e in entries]
    of_generation = [e.best_of_generation for e in entries]
    quality.plot(generations, of_generation, ".", color="0.6", markersize=3,
                 label="best of generation")
    quality.plot(generations, so_far, "-", color="C0", label="best so far")
    _quality_scale(quality, so_far + of_generation)
    quality.set_ylabel("quality")
    quality.grid(True, which="major", alpha=0.4)
    quality.legend(loc="upper right")

    sigmas = [e.sigma for e in entries]
    step.plot(generations, sigmas, "-", color="C1")
    if all(s > 0 for s in sigmas if math.isfinite(s)):
        step.set_yscale("log")
    # Each restart begins where the step size starts again.
    for before, e in zip(entries, entries[1:]):
        if getattr(e, "run", 0) != getattr(before, "run", 0):
            for axes in (quality, step):
                axes.axvline(e.generation, color="0.75", linewidth=0.8, linestyle="--")
    step.set_ylabel("step size σ")
    step.set_xlabel("generation")
    step.grid(True, which="major", alpha=0.4)

    last = entries[-1]
    figure.suptitle(
        title
        or "%sbest %.6g after %d generations, %d evaluations"
        % (_problem(history, entries), last.best_so_far, last.generation, last.evaluations)
    )
    figure.savefig(path, format=extension[1:])


def read_trace(path: Union[str, os.PathLike]) -> List[HistoryEntry]:
    """Reads a trace CSV (a header row naming COLUMNS, then x0, x1, ...;
    one row per generation) into HistoryEntry records."""
    with open(path, newline="") as f:
        # Lines starting with '#' (the title line with the run's seed, one
        # line before each restart) are comments; read as blank lines they
        # keep the line numbers right.
        restarts = []

        def lines():
            for line in f:
                if line.startswith("#"):
                    if line.startswith("# restart"):
                        restarts.append(line)
                    yield "\n"
                else:
                    yield line

        rows = csv.reader(lines())
        header = next((row for row in rows if row), None)
        if header is None:
            raise TraceError("%s is empty: a header row is expected" % path)
        header = [h.strip() for h in header]
        missing = [c for c in COLUMNS if c not in header]
        if missing:
            raise TraceError(
                "%s: the header lacks the column%s %s (expected %s, x0, x1, ...)"
                % (path, "s" if len(missing) > 1 else "", ", ".join(missing), ", ".join(COLUMNS))
            )
        where = {c: header.index(c) for c in COLUMNS}
        coordinates = []
        while "x%d" % len(coordinates) in header:
            coordinates.append(header.index("x%d" % len(coordinates)))
        entries = []
        for row in rows:
            if not any(cell.strip() for cell in row):
                continue
            line = rows.line_num
            if len(row) != len(header):
                raise TraceError(
                    "%s, line %d: %d fields where the header has %d"
                    % (path, line, len(row), len(header))
                )
            try:
                values = {c: float(row[i]) for c, i in where.items()}
                x = tuple(float(row[i]) for i in coordinates)
            except ValueError as e:
                raise TraceError("%s, line %d: %s" % (path, line, e)) from None
            entries.append(
                HistoryEntry(
                    int(values["generation"]),
                    int(values["evaluations"]),
                    values["best_of_generation"],
                    values["best_so_far"],
                    values["sigma"],
                    x,
                    len(restarts),
                )
            )
    if not entries:
        raise TraceError("%s has a header but no rows" % path)
    return entries
