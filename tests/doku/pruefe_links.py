"""Every relative link of README.md and docs/*.md leads to a file of the
tree and, with an #anchor into a page, to a heading of that page (anchors
as the repository's web view makes them); every page of docs/ is reached
from the front page.  Arguments: the tree, and the front page in it if
it is not README.md (an unpacked archive keeps its pages deeper), whose
folder holds docs/."""

import glob
import os
import re
import sys

FENCE = re.compile(r"^```.*?^```[ \t]*$", re.S | re.M)
INDENTED = re.compile(r"^(?: {4}|\t).*$", re.M)
CODE_SPAN = re.compile(r"`[^`\n]*`")
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#{1,6}[ \t]+(.+?)[ \t]*#*[ \t]*$", re.M)


def prose(text):
    """The text without code, whose brackets are no links."""
    text = FENCE.sub("", text)
    text = INDENTED.sub("", text)
    return CODE_SPAN.sub(lambda m: m.group(0).replace("[", "").replace("]", ""), text)


def anchors(text):
    found, seen = set(), {}
    for heading in HEADING.findall(FENCE.sub("", text)):
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else "%s-%d" % (slug, count))
    return found


def main(root, front="README.md"):
    root = os.path.realpath(root)
    front = os.path.join(root, front)
    pages = [front] + sorted(glob.glob(os.path.join(os.path.dirname(front), "docs", "*.md")))
    faults, reached = [], set()
    for page in pages:
        with open(page, encoding="utf-8") as f:
            text = f.read()
        name = os.path.relpath(page, root)
        for target in LINK.findall(prose(text)):
            if re.match(r"[a-z][a-z0-9+.-]*:", target):
                continue  # another site
            path, _, anchor = target.partition("#")
            full = os.path.realpath(os.path.join(os.path.dirname(page), path)) if path else page
            if not (full + os.sep).startswith(root + os.sep) or not os.path.exists(full):
                faults.append("%s: %s: no such file in the tree" % (name, target))
                continue
            if page == front:
                reached.add(full)
            if anchor:
                if not full.endswith(".md"):
                    faults.append("%s: %s: an anchor into a file that is not a page" % (name, target))
                    continue
                with open(full, encoding="utf-8") as f:
                    if anchor not in anchors(f.read()):
                        faults.append("%s: %s: no heading '#%s' in %s"
                                      % (name, target, anchor, os.path.relpath(full, root)))
    for page in pages[1:]:
        if page not in reached:
            faults.append("%s: no link to %s" % (os.path.relpath(front, root),
                                                 os.path.relpath(page, root)))
    for fault in faults:
        print(fault)
    print("%d pages checked, %d faults" % (len(pages), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
