"""Test problems shared by the tests."""

import numpy as np


def shifted_sphere(x):
    """Optimum at 1 + 0.5 i/N, away from the centre of [-5, 5]^N."""
    n = len(x)
    return sum((xi - (1.0 + 0.5 * i / n)) ** 2 for i, xi in enumerate(x))


def optimum(n):
    return [1.0 + 0.5 * i / n for i in range(n)]


def rastrigin(x):
    return float(np.sum(x ** 2 + 10.0 * (1.0 - np.cos(2.0 * np.pi * x))))
