"""The build step of the Python package: builds the shared library with the
project's CMake and puts it inside the package, so that the wheel carries
it.  Everything the build writes stays under build/python/ of this tree.

The wheel's copy links the C++ and GCC run-times in and is stripped, so
that it needs only libc, libm and the dynamic loader; the wheel's platform
tag is manylinux_2_Y with Y the highest glibc symbol version it needs.

The metadata is in pyproject.toml.
"""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py
from setuptools.command.sdist import sdist

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(HERE, "build", "python")
LIBRARY = "libKavrex.so"


class build_py_with_library(build_py):
    """build_py, and before it the library, copied into the built package."""

    def run(self):
        super().run()
        if not sys.platform.startswith("linux"):
            raise SystemExit("the package builds the library for Linux only; on Windows,"
                             " load Kavrex.dll through KAVREX_LIBRARY")
        cmake = shutil.which("cmake")
        if cmake is None:
            raise SystemExit("building the package needs cmake (on Debian: apt-get install"
                             " cmake g++)")
        tree = os.path.join(BUILD, "cmake")
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(os.cpu_count() or 1, 6)))
        subprocess.check_call([cmake, "-S", HERE, "-B", tree, "-DCMAKE_BUILD_TYPE=Release",
                               "-DKAVREX_TESTS=OFF",
                               "-DCMAKE_SHARED_LINKER_FLAGS=-static-libstdc++ -static-libgcc"])
        subprocess.check_call([cmake, "--build", tree, "--target", "Kavrex", "-j", jobs])
        # Installed with CMake's strip into a prefix of its own; the file
        # itself, not the symbolic links around it: a wheel keeps no links.
        prefix = os.path.join(BUILD, "prefix")
        subprocess.check_call([cmake, "--install", tree, "--prefix", prefix, "--strip"],
                              stdout=subprocess.DEVNULL)
        built = os.path.realpath(os.path.join(prefix, "lib", LIBRARY))
        target = os.path.join(self.build_lib, "kavrex", LIBRARY)
        self.copy_file(built, target)


def glibc_version_needed(library, objdump):
    """The highest GLIBC_2.Y symbol version the library needs, as (2, Y)."""
    listing = subprocess.run([objdump, "-p", library], check=True, capture_output=True,
                             text=True).stdout
    versions = [tuple(map(int, v)) for v in re.findall(r"\bGLIBC_(\d+)\.(\d+)\b", listing)]
    return max(versions, default=(2, 17))


def cmake_cache_value(tree, name):
    with open(os.path.join(tree, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    return None


class NativeDistribution(Distribution):
    # A native library inside: the wheel is for this platform only.
    def has_ext_modules(self):
        return True


class sdist_of_the_tree(sdist):
    """sdist without the list of files setuptools keeps in build/python/: the
    archive holds the tree (MANIFEST.in) and nothing of a build."""

    def make_release_tree(self, base_dir, files):
        super().make_release_tree(base_dir, [f for f in files
                                             if not f.startswith("build" + os.sep)])


commands = {"build_py": build_py_with_library, "sdist": sdist_of_the_tree}
try:
    from wheel.bdist_wheel import bdist_wheel

    class bdist_wheel_native(bdist_wheel):
        # ctypes needs no particular Python: any Python 3 on this platform,
        # with the glibc the library's symbol versions ask for.
        def get_tag(self):
            library = os.path.join(BUILD, "prefix", "lib", LIBRARY)
            objdump = cmake_cache_value(os.path.join(BUILD, "cmake"), "CMAKE_OBJDUMP")
            major, minor = glibc_version_needed(library, objdump or "objdump")
            machine = super().get_tag()[2]  # linux_x86_64, linux_i686
            return ("py3", "none", re.sub(r"^linux_", "manylinux_%d_%d_" % (major, minor),
                                          machine))

    commands["bdist_wheel"] = bdist_wheel_native
except ImportError:
    pass

os.makedirs(BUILD, exist_ok=True)
setup(
    cmdclass=commands,
    distclass=NativeDistribution,
    options={
        "build": {"build_base": os.path.relpath(BUILD, HERE)},
        "egg_info": {"egg_base": os.path.relpath(BUILD, HERE)},
    },
)
