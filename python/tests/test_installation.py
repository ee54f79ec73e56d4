"""pip install and pip wheel of a clean checkout in a fresh venv, offline,
with Debian's build tools; then the manual's Python examples with the
installed package alone.  Run on its own (python_install in CTest): it builds the
library once more with CMake."""

import os
import shutil
import subprocess
import sys
import zipfile

import pytest

from readme_examples import examples

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run(*command, **kwargs):
    child = subprocess.run(command, capture_output=True, text=True, **kwargs)
    assert child.returncode == 0, "%s\n%s%s" % (" ".join(map(str, command)), child.stdout,
                                                child.stderr)
    return child.stdout


def tree(folder):
    """Every file under folder, build/ left out, with its size and time."""
    found = {}
    for base, dirs, files in os.walk(folder):
        if base == str(folder):
            dirs[:] = [d for d in dirs if d not in ("build", ".git")]
        for name in files:
            path = os.path.join(base, name)
            found[os.path.relpath(path, folder)] = os.stat(path).st_mtime_ns
    return found


def clean_env():
    env = {k: v for k, v in os.environ.items()
           if k not in ("PYTHONPATH", "KAVREX_LIBRARY", "LD_LIBRARY_PATH", "PIP_FIND_LINKS")}
    env["PIP_NO_INDEX"] = "1"
    env["PIP_DISABLE_PIP_VERSION_CHECK"] = "1"
    return env


@pytest.fixture(scope="module")
def installed(tmp_path_factory):
    scratch = tmp_path_factory.mktemp("install")
    checkout = scratch / "checkout"
    # A clean checkout: the tracked files and the new ones git would take.
    listed = run("git", "-C", ROOT, "ls-files", "-z", "--cached", "--others", "--exclude-standard")
    for name in filter(None, listed.split("\0")):
        source = os.path.join(ROOT, name)
        if os.path.isfile(source):
            os.makedirs(os.path.dirname(checkout / name), exist_ok=True)
            shutil.copy2(source, checkout / name)
    before = tree(checkout)
    venv = scratch / "venv"
    run(sys.executable, "-m", "venv", "--system-site-packages", venv)
    python = str(venv / "bin" / "python")
    env = clean_env()
    run(python, "-m", "pip", "install", "--no-build-isolation", ".", cwd=checkout, env=env)
    run(python, "-m", "pip", "wheel", "--no-build-isolation", "--no-deps", "-w", scratch / "wheels",
        ".", cwd=checkout, env=env)
    return {"python": python, "venv": venv, "checkout": checkout, "before": before,
            "wheels": scratch / "wheels", "scratch": scratch}


def test_the_wheel_carries_the_library_for_this_platform(installed):
    wheels = os.listdir(installed["wheels"])
    assert len(wheels) == 1 and wheels[0].endswith("-py3-none-linux_x86_64.whl"), wheels
    license = "kavrex-1.1.3.43.dist-info/LICENSE"
    with zipfile.ZipFile(installed["wheels"] / wheels[0]) as wheel:
        names = wheel.namelist()
        assert {"kavrex/libKavrex.so", "kavrex/py.typed", "kavrex/optimizer.py",
                license} <= set(names)
        with open(os.path.join(ROOT, "LICENSE"), "rb") as f:
            assert wheel.read(license) == f.read()


def test_the_build_writes_nothing_outside_build(installed):
    assert tree(installed["checkout"]) == installed["before"]


def test_the_installed_package_loads_its_own_library(installed, tmp_path):
    out = run(installed["python"], "-c",
              "import kavrex; print(kavrex.library_path()); print(kavrex.__version__,"
              " kavrex.version())", cwd=tmp_path, env=clean_env())
    path, versions = out.splitlines()
    assert path.startswith(str(installed["venv"])) and path.endswith("/kavrex/libKavrex.so")
    assert versions == "1.1.3.43 1.1.3.43"


def test_a_library_installed_with_cmake_is_found_in_the_prefix(installed, tmp_path):
    # cmake --install into the venv's prefix, and a package with no library
    # of its own and no build tree beside it.
    run("cmake", "--install", installed["checkout"] / "build" / "python" / "cmake",
        "--prefix", installed["venv"])
    shutil.copytree(os.path.join(ROOT, "python", "kavrex"), tmp_path / "alone" / "kavrex",
                    ignore=shutil.ignore_patterns("__pycache__", "*.so*"))
    env = clean_env()
    env["PYTHONPATH"] = str(tmp_path / "alone")
    out = run(installed["python"], "-c", "import kavrex; print(kavrex.library_path())",
              cwd=tmp_path, env=env)
    assert out.strip().startswith(str(installed["venv"] / "lib" / "libKavrex.so"))


@pytest.mark.parametrize("code", examples(), ids=lambda code: code.splitlines()[-1][:40])
def test_readme_examples_run_with_the_installed_package(installed, tmp_path, code):
    (tmp_path / "example.py").write_text(code)
    run(installed["python"], "example.py", cwd=tmp_path, env=clean_env(), timeout=300)
