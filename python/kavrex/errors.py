"""Exceptions of the Kavrex binding.

The library itself answers only 1 (done) or 0 (refused); the binding turns
each refusal, and each argument it can check before the call, into one of
these with a message that says what went wrong.
"""


class KavrexError(Exception):
    """Base class of every error the binding raises on its own."""


class LibraryLoadError(KavrexError, OSError):
    """The shared library could not be found or loaded."""


class ArgumentError(KavrexError, ValueError):
    """An argument the library cannot work with; the message names it."""


class CheckpointError(ArgumentError):
    """A saved run or checkpoint that cannot be resumed: damaged, not one
    this package wrote, or of another problem than the call's."""


class RunActiveError(KavrexError):
    """No longer raised: every Optimizer has a run of its own, so any number
    may be open at once.  Kept so that code that catches it still imports."""

    def __init__(self, message="a run is already active"):
        super().__init__(message)


class RunClosedError(KavrexError):
    """The optimizer's run has ended: nothing more can be asked or told."""


class ConcurrentUseError(KavrexError, RuntimeError):
    """An Optimizer was called while another thread was inside a call of
    the same Optimizer: one Optimizer serves one thread at a time."""


class RefusedError(KavrexError):
    """The library refused a call the binding had no reason to expect it to."""
