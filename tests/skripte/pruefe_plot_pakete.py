"""A fresh machine draws the demo's plot after scripts/demo alone: the
Debian packages that bring every module the plot imports, beyond the
standard library, are in the installer's group demo.

The modules are read from the package's sources: "python3 -m kavrex.plot"
runs kavrex/__init__.py and kavrex/plot.py and everything they import
within the package, at the top or inside a function.  A module installed
here is traced to its package with dpkg -S; one that is not gets Debian's
name for it, python3-<module>.

    python3 pruefe_plot_pakete.py <source tree>
"""

import ast
import importlib.util
import os
import subprocess
import sys


def read_imports(paket, datei):
    """Top-level names of the modules a file imports: (outside, inside the package)."""
    with open(datei, encoding="utf-8") as f:
        baum = ast.parse(f.read(), datei)
    draussen, drinnen = set(), set()
    for knoten in ast.walk(baum):
        if isinstance(knoten, ast.Import):
            for name in knoten.names:
                teile = name.name.split(".")
                if teile[0] == "kavrex":
                    drinnen.update(teile[1:2])
                else:
                    draussen.add(teile[0])
        elif isinstance(knoten, ast.ImportFrom):
            if knoten.level == 0 and knoten.module.split(".")[0] != "kavrex":
                draussen.add(knoten.module.split(".")[0])
                continue
            teile = (knoten.module or "").split(".")
            if knoten.level == 0:
                teile = teile[1:]
            if teile and teile[0]:
                drinnen.add(teile[0])
            else:
                drinnen.update(name.name for name in knoten.names)
    drinnen = {m for m in drinnen if os.path.exists(os.path.join(paket, m + ".py"))}
    return draussen, drinnen


def find_plot_imports(paket):
    offen, gesehen, module = ["__init__", "plot"], set(), set()
    while offen:
        name = offen.pop()
        if name in gesehen:
            continue
        gesehen.add(name)
        draussen, drinnen = read_imports(paket, os.path.join(paket, name + ".py"))
        module |= draussen
        offen.extend(drinnen)
    return {m for m in module if m not in sys.stdlib_module_names and m != "__future__"}


def find_debian_paket(modul):
    fund = importlib.util.find_spec(modul)
    if fund is not None and fund.origin and os.path.isabs(fund.origin):
        aus = subprocess.run(["dpkg", "-S", os.path.realpath(fund.origin)],
                             capture_output=True, text=True)
        if aus.returncode == 0:
            return aus.stdout.split(":")[0], "dpkg -S " + fund.origin
    return "python3-" + modul.lower(), "not installed here: Debian's name"


def main():
    quelle = sys.argv[1]
    module = find_plot_imports(os.path.join(quelle, "python", "kavrex"))
    fehler = []
    if "matplotlib" not in module:
        fehler.append(f"the plot's imports were not found: {sorted(module)} without matplotlib")
    demo = subprocess.run([os.path.join(quelle, "scripts", "installiere"), "--list", "demo"],
                          capture_output=True, text=True, check=True).stdout.split()
    if "python3" not in demo:
        fehler.append("the group demo has no python3")
    for modul in sorted(module):
        paket, woher = find_debian_paket(modul)
        print(f"{modul}: {paket} ({woher})")
        if paket not in demo:
            fehler.append(f"the plot imports {modul}, which {paket} brings; the group demo "
                          f"lacks it: {' '.join(demo)}")
    if fehler:
        sys.exit("\n".join(fehler))


main()
