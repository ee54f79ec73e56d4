"""Finding, loading and declaring the shared library.

The library is looked for, in this order:
  1. the file named by the environment variable KAVREX_LIBRARY;
  2. beside the package: in the package's folder, then in the folder that
     holds it;
  3. in the build tree of the repository the package lives in
     (build/linux/lib/ on Linux, build/win64/bin/ or build/win32/bin/ on
     Windows, after the width of a pointer);
  4. off Windows, where the system keeps libraries: the folders of
     LD_LIBRARY_PATH, what ctypes.util.find_library knows (the ldconfig
     cache), and the lib folders of this Python's prefix, /usr/local and
     /usr, where cmake --install puts it.
It is loaded once per process, on first use, so that modules that need no
library (the plot command) work without one.
"""

import ctypes
import ctypes.util
import os
import sys
import threading

from .errors import LibraryLoadError

ENV_VARIABLE = "KAVREX_LIBRARY"

_WINDOWS = sys.platform.startswith("win") or sys.platform == "cygwin"
_POINTER_BITS = ctypes.sizeof(ctypes.c_void_p) * 8

if _WINDOWS:
    FILE_NAMES = ("Kavrex.dll",)
    _BUILD_FOLDERS = (os.path.join("build", "win%d" % (64 if _POINTER_BITS == 64 else 32), "bin"),)
else:
    FILE_NAMES = ("libKavrex.so", "libKavrex.so.1")
    _BUILD_FOLDERS = (os.path.join("build", "linux", "lib"),)

_PACKAGE_FOLDER = os.path.dirname(os.path.abspath(__file__))
_REPOSITORY = os.path.dirname(os.path.dirname(_PACKAGE_FOLDER))

# Matrix: an array of row pointers; element i of a vector is m[i][0].
Matrix = ctypes.POINTER(ctypes.POINTER(ctypes.c_double))


class Nachkommen(ctypes.Structure):
    """The public offspring record, natural alignment as the library's."""

    _fields_ = [
        ("Q", ctypes.c_double),
        ("y", Matrix),
        ("w", Matrix),
        ("std", Matrix),
    ]


# The library's record: 24 bytes on 32-bit targets (the double aligned to
# 8, as on 32-bit Windows), 32 on 64-bit ones.
RECORD_SIZE = 24 if ctypes.sizeof(ctypes.c_void_p) == 4 else 32

_c_int = ctypes.c_int
_c_double = ctypes.c_double
_p_double = ctypes.POINTER(ctypes.c_double)

# name: (restype, argtypes) of the fourteen exports and the seed pair.
_DECLARATIONS = {
    "freeDll": (None, []),
    "get_Saatwert": (ctypes.c_uint, []),
    "set_Saatwert": (_c_int, [ctypes.c_uint]),
    "get_AnzahlMaximaleNachkommen": (_c_int, []),
    "get_DllVersion": (ctypes.c_char_p, []),
    "get_GenerationNummer": (_c_int, []),
    "get_Nachkommen": (_c_int, [ctypes.POINTER(Nachkommen)]),
    "get_Nachkommen_Q": (_c_int, [_p_double, _c_int]),
    "get_Nachkommen_std": (_c_int, [_p_double, _c_int]),
    "get_Nachkommen_w": (_c_int, [_p_double, _c_int]),
    "get_Nachkommen_y": (_c_int, [_p_double, _c_int]),
    "get_Schrittweite": (_c_double, []),
    "print_Matrix": (None, [Matrix, _c_int, _c_int]),
    "set_AnzahlMaximaleNachkommen": (_c_int, [_c_int]),
    "set_BesteNachkommen": (_c_int, [ctypes.POINTER(_c_int), _c_int]),
    "set_Startwerte": (
        _c_int,
        [_p_double, _p_double, _p_double, _p_double, _p_double,
         ctypes.POINTER(ctypes.c_void_p), _c_int],
    ),
}

# The exports that work on the library's default run; each has a twin with
# the suffix _r that takes a run object first.  The binding uses only the
# twins, so that every Optimizer has a run of its own.
DEFAULT_RUN_EXPORTS = tuple(n for n in _DECLARATIONS if n not in ("get_DllVersion", "print_Matrix"))

_DECLARATIONS.update({
    name + "_r": (restype, [ctypes.c_void_p] + argtypes)
    for name, (restype, argtypes) in list(_DECLARATIONS.items()) if name in DEFAULT_RUN_EXPORTS
})
_DECLARATIONS["new_Lauf"] = (ctypes.c_void_p, [])
_DECLARATIONS["free_Lauf"] = (None, [ctypes.c_void_p])
_DECLARATIONS["save_Lauf"] = (_c_int, [ctypes.c_void_p, ctypes.c_void_p, _c_int])
_DECLARATIONS["load_Lauf"] = (_c_int, [ctypes.c_void_p, ctypes.c_char_p, _c_int])
_DECLARATIONS["set_Rechenweise_r"] = (_c_int, [ctypes.c_void_p, _c_int])
_DECLARATIONS["get_Rechenweise_r"] = (_c_int, [ctypes.c_void_p])
_DECLARATIONS["set_Nachkommen_y_r"] = (_c_int, [ctypes.c_void_p, _p_double, _c_int])

# Calls that only read or set a field, or copy a row, take less time than
# handing the interpreter lock to another thread and getting it back: they
# keep it, so that runs in threads meet at the lock once a generation rather
# than at every call.  The others let go of it while the library works.
_KEEPING_THE_LOCK = frozenset([
    "new_Lauf", "get_Nachkommen_r", "get_Nachkommen_Q_r", "get_Nachkommen_std_r",
    "get_Nachkommen_w_r", "get_Nachkommen_y_r", "get_GenerationNummer_r", "get_Schrittweite_r",
    "get_AnzahlMaximaleNachkommen_r", "set_AnzahlMaximaleNachkommen_r", "get_Saatwert_r",
    "set_Saatwert_r", "set_Rechenweise_r", "get_Rechenweise_r",
])

# Guards the one-time loading only: the library itself takes no lock, and
# runs on different objects may be driven from different threads at once.
_load_lock = threading.Lock()

_loaded = None
_loaded_path = None


def _prefix_folders():
    multiarch = getattr(sys.implementation, "_multiarch", "")
    folders = []
    for prefix in dict.fromkeys((sys.prefix, sys.base_prefix, "/usr/local", "/usr")):
        folders.append(os.path.join(prefix, "lib"))
        if multiarch:
            folders.append(os.path.join(prefix, "lib", multiarch))
    return folders


def _candidates():
    # A generator, so that the loader's cache is asked only when the
    # folders before it hold no library.
    folders = [_PACKAGE_FOLDER, os.path.dirname(_PACKAGE_FOLDER)]
    folders += [os.path.join(_REPOSITORY, b) for b in _BUILD_FOLDERS]
    if not _WINDOWS:
        folders += [f for f in os.environ.get("LD_LIBRARY_PATH", "").split(os.pathsep) if f]
    for f in folders:
        for n in FILE_NAMES:
            yield os.path.join(f, n)
    if _WINDOWS:
        return
    found = ctypes.util.find_library("Kavrex")
    if found:
        yield found
    for f in _prefix_folders():
        for n in FILE_NAMES:
            yield os.path.join(f, n)


def candidates() -> list:
    """The paths looked at when KAVREX_LIBRARY is not set, in order; a bare
    file name is one the system's loader finds by itself."""
    return list(_candidates())


def _open(path):
    if ctypes.sizeof(Nachkommen) != RECORD_SIZE:
        raise LibraryLoadError(
            "this Python lays the offspring record out in %d bytes where the library"
            " uses %d: no Kavrex library is built for this platform"
            % (ctypes.sizeof(Nachkommen), RECORD_SIZE)
        )
    # cdecl on every target, so CDLL on Windows too (not WinDLL); the same
    # library loaded once more as a PyDLL gives the calls that keep the lock.
    handle = ctypes.CDLL(path)
    keeping = ctypes.PyDLL(path)
    for name, (restype, argtypes) in _DECLARATIONS.items():
        try:
            function = getattr(keeping if name in _KEEPING_THE_LOCK else handle, name)
        except AttributeError:
            raise LibraryLoadError(
                "%s does not export %s: it is not a Kavrex library, or one older than"
                " this binding" % (path, name)
            ) from None
        function.restype = restype
        function.argtypes = argtypes
        setattr(handle, name, function)
    return handle


def library():
    """The loaded library (loaded on the first call)."""
    global _loaded, _loaded_path
    with _load_lock:
        if _loaded is not None:
            return _loaded
        named = os.environ.get(ENV_VARIABLE)
        if named:
            if not os.path.isfile(named):
                raise LibraryLoadError(
                    "%s names %s, which is not a file" % (ENV_VARIABLE, named)
                )
            try:
                _loaded = _open(named)
            except OSError as e:
                if isinstance(e, LibraryLoadError):
                    raise
                raise LibraryLoadError(
                    "%s names %s, which cannot be loaded: %s" % (ENV_VARIABLE, named, e)
                ) from None
            _loaded_path = os.path.abspath(named)
            return _loaded
        for path in _candidates():
            # find_library gives a name for the loader, not a path.
            if os.path.isfile(path) or (os.sep not in path and not _WINDOWS):
                try:
                    _loaded = _open(path)
                except OSError as e:
                    if isinstance(e, LibraryLoadError):
                        raise
                    raise LibraryLoadError("%s cannot be loaded: %s" % (path, e)) from None
                _loaded_path = _path_of(path)
                return _loaded
        raise LibraryLoadError(
            "the Kavrex library was not found; set %s to the path of %s, or put it"
            " beside the package. Looked at:\n  %s"
            % (ENV_VARIABLE, FILE_NAMES[0], "\n  ".join(candidates()))
        )


def _path_of(path):
    if os.sep in path:
        return path
    # A name the loader resolved: the file it mapped.
    try:
        with open("/proc/self/maps") as maps:
            for line in maps:
                mapped = line.split(None, 5)[-1].strip()
                if os.path.basename(mapped).startswith("libKavrex.so"):
                    return mapped
    except OSError:
        pass
    return path


def library_path() -> str:
    """The path of the loaded library (loading it if need be)."""
    library()
    return _loaded_path


def version() -> str:
    """The library's version text, e.g. '1.1.3.43'."""
    return library().get_DllVersion().decode("ascii")
