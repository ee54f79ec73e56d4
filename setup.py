"""The build step of the Python package: builds the shared library with the
project's CMake and puts it inside the package, so that the wheel carries
it.  Everything the build writes stays under build/python/ of this tree.

The metadata is in pyproject.toml.
"""

import os
import shutil
import subprocess
import sys

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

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
                               "-DKAVREX_TESTS=OFF"])
        subprocess.check_call([cmake, "--build", tree, "--target", "Kavrex", "-j", jobs])
        # The file itself, not the symbolic links around it: a wheel keeps
        # no links.
        built = os.path.realpath(os.path.join(tree, "lib", LIBRARY))
        target = os.path.join(self.build_lib, "kavrex", LIBRARY)
        self.copy_file(built, target)


class NativeDistribution(Distribution):
    # A native library inside: the wheel is for this platform only.
    def has_ext_modules(self):
        return True


commands = {"build_py": build_py_with_library}
try:
    from wheel.bdist_wheel import bdist_wheel

    class bdist_wheel_native(bdist_wheel):
        # ctypes needs no particular Python: any Python 3 on this platform.
        def get_tag(self):
            return ("py3", "none") + tuple(super().get_tag()[2:])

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
