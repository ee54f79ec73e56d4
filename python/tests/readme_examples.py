"""The Python examples of the manual: every ```python block of the front
page and of docs/python.md is a whole program."""

import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PAGES = ("README.md", os.path.join("docs", "python.md"))


def blocks(page):
    with open(os.path.join(ROOT, page), encoding="utf-8") as f:
        text = f.read()
    return re.findall(r"^```python\n(.*?)^```$", text, re.S | re.M)


def examples():
    return [code for page in PAGES for code in blocks(page)]
