"""pip install of a clean checkout in a fresh venv, offline, with Debian's
build tools, and the manual's Python examples with the installed package
alone; the sdist of the checkout (Debian's python3-build), a wheel built
from the unpacked sdist and checked as a package index checks it, and that
wheel installed into a venv of its own.  Run on its own (python_install in
CTest): it builds the library twice more with CMake."""

import os
import re
import shutil
import subprocess
import sys
import tarfile
import zipfile

import pytest
from elftools.elf.dynamic import DynamicSection
from elftools.elf.elffile import ELFFile
from elftools.elf.gnuversions import GNUVerNeedSection

from readme_examples import blocks, examples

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
    # The sdist as docs/building.md makes it, unpacked, and pip wheel there.
    run(python, "-m", "build", "--sdist", "--no-isolation", "--outdir", scratch / "sdist", ".",
        cwd=checkout, env=env)
    sdists = os.listdir(scratch / "sdist")
    assert sdists == ["kavrex-1.1.3.43.tar.gz"], sdists
    with tarfile.open(scratch / "sdist" / sdists[0]) as sdist:
        sdist_names = sdist.getnames()
        sdist.extractall(scratch / "unpacked")
    unpacked = scratch / "unpacked" / "kavrex-1.1.3.43"
    run(python, "-m", "pip", "wheel", "--no-build-isolation", "--no-deps", "-w", scratch / "wheels",
        ".", cwd=unpacked, env=env)
    return {"python": python, "venv": venv, "checkout": checkout, "before": before,
            "listed": listed, "sdist_names": sdist_names, "wheels": scratch / "wheels",
            "scratch": scratch}


def test_the_sdist_holds_the_tree_and_nothing_of_a_build(installed):
    inside = {n.split("/", 1)[1] for n in installed["sdist_names"] if "/" in n}
    files = {n for n in inside if not any(m.startswith(n + "/") for m in inside)}
    tracked = set(filter(None, installed["listed"].split("\0"))) - {".gitignore"}
    # setuptools adds the metadata and an empty setup.cfg.
    assert files == tracked | {"PKG-INFO", "setup.cfg"}
    assert not [n for n in inside if n.startswith(("build/", "dist/"))]


@pytest.fixture(scope="module")
def wheel(installed):
    wheels = os.listdir(installed["wheels"])
    assert len(wheels) == 1, wheels
    return installed["wheels"] / wheels[0]


# What a package index and the manylinux policy (PEP 600, with the
# library lists and symbol versions of PEP 599's successors) ask of a
# wheel that carries an ELF library, checked here as auditwheel would:
#   - the platform tag is manylinux_<glibc major>_<minor>_<arch>, and the
#     WHEEL file carries the same tag;
#   - the library is for that arch (ELF class and machine);
#   - it needs no shared library outside the policy's list; stricter than
#     the policy, which also allows libstdc++ and libgcc_s: only libc,
#     libm and the dynamic loader, the C++ run-times being linked in;
#   - every symbol version it needs is a glibc one no newer than the tag,
#     and the tag is no newer than the newest it needs (as low as it can);
# and of this project: the library is stripped.
ALLOWED_NEEDED = {"libc.so.6", "libm.so.6", "ld-linux-x86-64.so.2"}


def needs(library):
    """The NEEDED entries and the symbol versions each needed library gives."""
    with open(library, "rb") as f:
        elf = ELFFile(f)
        header = (elf.elfclass, elf["e_machine"])
        needed = [t.needed for s in elf.iter_sections() if isinstance(s, DynamicSection)
                  for t in s.iter_tags() if t.entry.d_tag == "DT_NEEDED"]
        versions = [(verneed.name, aux.name) for s in elf.iter_sections()
                    if isinstance(s, GNUVerNeedSection) for verneed, auxes in s.iter_versions()
                    for aux in auxes]
        symtab = elf.get_section_by_name(".symtab") is not None
    return header, needed, versions, symtab


def test_the_wheel_is_one_a_package_index_accepts(wheel, tmp_path):
    tag = re.fullmatch(r"kavrex-1\.1\.3\.43-py3-none-manylinux_2_(\d+)_x86_64\.whl", wheel.name)
    assert tag, wheel.name
    license = "kavrex-1.1.3.43.dist-info/LICENSE"
    with zipfile.ZipFile(wheel) as archive:
        assert {"kavrex/libKavrex.so", "kavrex/py.typed", "kavrex/optimizer.py",
                license} <= set(archive.namelist())
        with open(os.path.join(ROOT, "LICENSE"), "rb") as f:
            assert archive.read(license) == f.read()
        metadata = archive.read("kavrex-1.1.3.43.dist-info/WHEEL").decode()
        archive.extract("kavrex/libKavrex.so", tmp_path)
    assert "Root-Is-Purelib: false" in metadata
    assert re.findall(r"^Tag: (.*)$", metadata, re.M) == [wheel.name[len("kavrex-1.1.3.43-"):-4]]
    header, needed, versions, symtab = needs(tmp_path / "kavrex" / "libKavrex.so")
    assert header == (64, "EM_X86_64")
    assert set(needed) <= ALLOWED_NEEDED, needed
    foreign = [v for v in versions if not re.fullmatch(r"GLIBC_2\.\d+(\.\d+)?", v[1])]
    assert not foreign, foreign
    newest = max(int(v.split(".")[1]) for _, v in versions)
    assert newest == int(tag.group(1)), (versions, wheel.name)
    assert not symtab, "the wheel's library is not stripped"


def test_the_wheel_installs_into_a_fresh_venv_and_runs_the_front_page_example(wheel, tmp_path):
    venv = tmp_path / "venv"
    run(sys.executable, "-m", "venv", "--system-site-packages", venv)
    python = str(venv / "bin" / "python")
    run(python, "-m", "pip", "install", "--no-deps", wheel, env=clean_env())
    (tmp_path / "example.py").write_text(blocks("README.md")[0])
    out = run(python, "example.py", cwd=tmp_path, env=clean_env(), timeout=300)
    assert out.startswith("target "), out
    where = run(python, "-c", "import kavrex; print(kavrex.library_path())", cwd=tmp_path,
                env=clean_env())
    assert where.strip() == str(venv / "lib" / ("python%d.%d" % sys.version_info[:2])
                                / "site-packages" / "kavrex" / "libKavrex.so")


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
