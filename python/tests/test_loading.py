"""Where the binding finds the library, and what it says when it cannot."""

import os
import shutil
import subprocess
import sys

import pytest

import kavrex
from kavrex import _library

PACKAGE = os.path.dirname(os.path.abspath(kavrex.__file__))
FILE = _library.FILE_NAMES[0]

# Where a copy of the library can be put, relative to a scratch repository
# holding a copy of the package in python/kavrex.
PLACES = {
    "env": os.path.join("elsewhere", FILE),
    "package": os.path.join("python", "kavrex", FILE),
    "beside": os.path.join("python", FILE),
    "build": os.path.join(_library._BUILD_FOLDERS[0], FILE),
    "ld_path": os.path.join("prefix", "lib", FILE + ".1"),
}

SHOW = "import kavrex; print(kavrex.library_path()); print(kavrex.version())"


def load_in_child(repository, env_value, ld_path=None):
    env = {k: v for k, v in os.environ.items()
           if k not in (_library.ENV_VARIABLE, "LD_LIBRARY_PATH")}
    env["PYTHONPATH"] = str(repository / "python")
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    if env_value is not None:
        env[_library.ENV_VARIABLE] = env_value
    if ld_path is not None:
        env["LD_LIBRARY_PATH"] = ld_path
    return subprocess.run([sys.executable, "-c", SHOW], env=env, cwd=repository,
                          capture_output=True, text=True)


@pytest.fixture
def repository(tmp_path):
    shutil.copytree(PACKAGE, tmp_path / "python" / "kavrex",
                    ignore=shutil.ignore_patterns("__pycache__", "*.so*", "*.dll"))
    return tmp_path


def place(repository, where):
    path = repository / PLACES[where]
    path.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy(os.path.realpath(kavrex.library_path()), path)
    return str(path)


@pytest.mark.parametrize("placed, found", [
    (["env", "package", "beside", "build"], "env"),
    (["package", "beside", "build"], "package"),
    (["beside", "build"], "beside"),
    (["build", "ld_path"], "build"),
    (["ld_path"], "ld_path"),    # where cmake --install --prefix P puts it, on LD_LIBRARY_PATH
])
def test_search_order(repository, placed, found):
    paths = {where: place(repository, where) for where in placed}
    ld_path = os.path.dirname(paths["ld_path"]) if "ld_path" in paths else None
    child = load_in_child(repository, paths.get("env"), ld_path)
    assert child.returncode == 0, child.stderr
    path, version = child.stdout.split()
    assert os.path.samefile(path, paths[found])
    assert version == "1.1.3.43"


@pytest.mark.parametrize("env_value, message", [
    (None, "was not found; set KAVREX_LIBRARY"),
    ("missing", "KAVREX_LIBRARY names {path}, which is not a file"),
    ("text", "KAVREX_LIBRARY names {path}, which cannot be loaded"),
])
def test_load_failures_are_explained(repository, env_value, message):
    # A library beside the package must not stand in for a bad KAVREX_LIBRARY.
    if env_value:
        place(repository, "package")
    path = None
    if env_value == "missing":
        path = str(repository / "no" / FILE)
    elif env_value == "text":
        path = str(repository / FILE)
        (repository / FILE).write_text("not a library\n")
    child = load_in_child(repository, path)
    assert child.returncode != 0
    assert "LibraryLoadError" in child.stderr
    assert message.format(path=path) in child.stderr
