"""The file an Optimizer is saved to (and pickled as), and minimize's
checkpoint: the binding's own state as JSON beside the run's state as the
library saves it.

    offset 0   8 bytes  "KAVREXPY"
           8   u32      format version, 1
          12   u32      CRC-32 (zlib's) of every byte from offset 16 on
          16   u64      length L of the JSON text
          24   L bytes  the JSON text, UTF-8: a dict whose "kind" says
                        what wrote it ("Optimizer" or "minimize")
      24 + L            the library's state of the run (save_Lauf), or
                        nothing when no run is in it
all little-endian.  JSON keeps floats exactly (shortest round trip), NaN
and infinities included; no code is run while reading, unlike pickle.
"""

from __future__ import annotations

import json
import os
import secrets
import struct
import tempfile
import zlib
from typing import Any, Dict, Tuple, Union

from .errors import CheckpointError

MAGIC = b"KAVREXPY"
VERSION = 1
_HEAD = struct.Struct("<8sII")
_LENGTH = struct.Struct("<Q")


def pack(state: Dict[str, Any], run: bytes) -> bytes:
    text = json.dumps(state, separators=(",", ":")).encode("utf-8")
    body = _LENGTH.pack(len(text)) + text + run
    return _HEAD.pack(MAGIC, VERSION, zlib.crc32(body)) + body


def unpack(data: bytes, what: str, kind: str) -> Tuple[Dict[str, Any], bytes]:
    """The JSON dict and the run's bytes of data; what names data in errors."""
    data = bytes(data)
    if len(data) < _HEAD.size + _LENGTH.size or data[:8] != MAGIC:
        raise CheckpointError("%s is not a saved Kavrex run (it does not begin with %r)"
                              % (what, MAGIC.decode()))
    _, version, crc = _HEAD.unpack_from(data)
    if version != VERSION:
        raise CheckpointError("%s has the format version %d; this package reads %d"
                              % (what, version, VERSION))
    if zlib.crc32(data[_HEAD.size:]) != crc:
        raise CheckpointError("%s is damaged or truncated: its CRC-32 does not match" % what)
    (length,) = _LENGTH.unpack_from(data, _HEAD.size)
    start = _HEAD.size + _LENGTH.size
    try:
        state = json.loads(data[start:start + length].decode("utf-8"))
    except ValueError:
        state = None
    if not isinstance(state, dict) or start + length > len(data):
        raise CheckpointError("%s holds no state this package wrote" % what)
    if state.get("kind") != kind:
        raise CheckpointError("%s holds the state of %s, not of %s"
                              % (what, state.get("kind"), kind))
    return state, data[start + length:]


def _create_beside(folder, name):
    """A new file in folder, made as an ordinary file is: mode 0666 less the
    user's umask (tempfile.mkstemp would make it 0600)."""
    flags = os.O_WRONLY | os.O_CREAT | os.O_EXCL | getattr(os, "O_BINARY", 0)
    for _ in range(tempfile.TMP_MAX):
        temporary = os.path.join(folder, "%s.%s.tmp" % (name, secrets.token_hex(4)))
        try:
            return os.open(temporary, flags, 0o666), temporary
        except FileExistsError:
            continue
    raise FileExistsError("no free temporary name beside %s in %s" % (name, folder))


def write(path: Union[str, os.PathLike], data: bytes) -> None:
    """Writes data to path so that path holds the old content or the new,
    whole, whenever the process or the machine stops: a temporary file in
    the same folder, flushed to the disk, then renamed over path."""
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = _create_beside(folder, os.path.basename(path))
    try:
        with os.fdopen(handle, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(temporary, path)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise
    # The rename itself is on the disk once the folder is.
    if hasattr(os, "O_DIRECTORY"):
        directory = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
        try:
            os.fsync(directory)
        finally:
            os.close(directory)
