"""The order of qualities: smaller is better, NaN worst, ties keep their order."""

import math
from typing import List, Sequence


def rank(qualities: Sequence[float]) -> List[int]:
    """Indices of qualities, best (smallest) first; NaN last; ties keep their order."""
    return sorted(
        range(len(qualities)),
        key=lambda k: (True, 0.0) if math.isnan(qualities[k]) else (False, qualities[k]),
    )


def better(q: float, best: float) -> bool:
    # NaN is worse than any number.
    return not math.isnan(q) and (math.isnan(best) or q < best)
