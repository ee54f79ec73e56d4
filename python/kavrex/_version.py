# The package carries the library's version; setup.py reads it from here.
__version__ = "1.1.3.43"
