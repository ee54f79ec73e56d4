#!/usr/bin/env python3
"""The portable functions against mpmath.

    pruefe_portabel.py PROGRAMM TAFELN

PROGRAMM is portabel_ausgabe, TAFELN the checked-in
src/numerik/portabel/portabel_tafeln.h, which must be what portabel_tafeln.py writes.
For every argument of the samples below, the function's result must be the
correctly rounded value, the fast path's (where its rounding test decides),
the precise path's (where its test decides) and the fixed-point path's (for
every argument, decided) too; the share of arguments
that need the precise path is printed, and the share where the platform's
function (Python's math, the C run-time's) is not correctly rounded.
"""
import math
import os
import random
import struct
import subprocess
import sys

import mpmath
from mpmath import mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import portabel_tafeln  # noqa: E402


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def double(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


ZWEI_1074 = mpf(2) ** 1074


def runde(v):
    """v rounded to the nearest double, ties to even, subnormals and overflow
    included."""
    if v == 0:
        return 0.0
    if abs(v) >= mpf(2) ** -1022:
        with mpmath.workprec(53):
            y = +v
        if abs(y) >= mpf(2) ** 1024:
            return math.copysign(math.inf, y)
        return float(y)
    return math.ldexp(int(mpmath.nint(v * ZWEI_1074)), -1074)


def ulp(v):
    e = max(int(mpmath.floor(mpmath.log(abs(v), 2))), -1022) if v != 0 else -1022
    return mpf(2) ** (e - 52)


REFERENZ = {"cos": mpmath.cos, "sin": mpmath.sin, "log": mpmath.log, "exp": mpmath.exp, "acos": mpmath.acos}
PLATTFORM = {"cos": math.cos, "sin": math.sin, "log": math.log, "exp": math.exp, "acos": math.acos}


def referenz(name, x):
    """The exact value to some 2^-250 of itself (None where it is not finite
    or not a number) and its rounding; huge angles take their size in bits
    more."""
    if math.isnan(x) or math.isinf(x):
        return None
    mehr = max(0, math.frexp(x)[1]) if name in ("cos", "sin") else 0
    with mpmath.workprec(260 + mehr):
        try:
            v = REFERENZ[name](mpf(x))
        except ValueError:
            return None
        if isinstance(v, mpmath.mpc) or mpmath.isinf(v) or mpmath.isnan(v):
            return None
        return +v


def frage(programm, zeilen):
    ergebnis = subprocess.run([programm, "exakt"], input="".join(zeilen), capture_output=True, text=True, check=True)
    return ergebnis.stdout.split("\n")


def such(programm, name, anfang, anzahl):
    """The arguments among anzahl doubles from anfang upward where the fast
    path's rounding test does not decide: those whose value lies closest to
    a midpoint between doubles."""
    aus = frage(programm, ["such %s %016x %d\n" % (name, bits(anfang), anzahl)])
    return [double(int(z, 16)) for z in aus if z and z != "ende"]


def stichproben():
    zufall = random.Random(23)
    pi = math.acos(-1.0)
    s = {}
    # The deviate tables, every argument (as normalzufall.cpp forms them).
    s["sin: deviate table"] = ("sin", [2.0 * pi * (r / 32768.0) for r in range(32768)])
    s["log: deviate table"] = ("log", [1.0 / ((1.0 - r / 32768.0) * (1.0 - r / 32768.0)) for r in range(32768)])

    def ueberall(n, positiv=False):
        aus = []
        while len(aus) < n:
            x = double(zufall.getrandbits(63 if positiv else 64))
            if not math.isnan(x) and not math.isinf(x):
                aus.append(x)
        return aus

    s["cos: |x| <= 10"] = ("cos", [zufall.uniform(-10, 10) for _ in range(24000)])
    s["cos: |x| <= 2^19"] = ("cos", [zufall.uniform(-2**19, 2**19) for _ in range(2000)])
    s["cos: every double"] = ("cos", ueberall(2500))
    s["sin: every double"] = ("sin", ueberall(1500))
    # Next to multiples of pi/2 (the reduction's hard part): the nearest
    # doubles to k pi/2 and their neighbours, for small and large k, and the
    # double known to lie closest to one, 6381956970095103 2^797.
    nah = []
    with mpmath.workprec(400):
        ks = list(range(1, 200)) + [zufall.randrange(1, 2**20) for _ in range(150)]
        ks += [zufall.randrange(1, 2**62) for _ in range(60)] + [zufall.randrange(1, 2**900) for _ in range(20)]
        for k in ks:
            x = float(k * mpmath.pi / 2)
            for d in (-2, -1, 0, 1, 2):
                nah.append(double(bits(x) + d))
    nah.append(math.ldexp(6381956970095103, 797))
    nah += [-x for x in nah[::7]]
    s["cos: next to k pi/2"] = ("cos", nah)
    s["sin: next to k pi/2"] = ("sin", nah[::2])
    s["cos, sin: small"] = ("cos", [math.ldexp(zufall.uniform(1, 2), -zufall.randrange(1, 40)) for _ in range(1500)])
    s["sin: small"] = ("sin", [math.ldexp(zufall.uniform(-2, 2), -zufall.randrange(1, 1080)) for _ in range(1500)])

    s["exp: |x| <= 2"] = ("exp", [zufall.uniform(-2, 2) for _ in range(24000)])
    s["exp: -746..710"] = ("exp", [zufall.uniform(-746, 710) for _ in range(4000)])
    s["exp: subnormal results"] = ("exp", [zufall.uniform(-745.2, -708.3) for _ in range(2000)])
    rand = []
    for g in (709.782712893384, -708.3964185322641, -744.4400719213812, -745.1332191019411, -745.1332191019412):
        for d in range(-3, 4):
            rand.append(double(bits(g) + d))
    rand += [math.ldexp(zufall.uniform(-1, 1), -zufall.randrange(20, 1070)) for _ in range(1000)]
    s["exp: ends and tiny"] = ("exp", rand)
    s["exp: every double"] = ("exp", ueberall(1500))

    # Where the leading terms of the series sum to a midpoint between
    # doubles exactly: exp(k 2^-53), exp(-k 2^-54), log(1 + k 2^-52),
    # log(1 - k 2^-53) for small k, and their like further out.
    nahe = [math.ldexp(k, -53 - d) * v for k in range(1, 400) for d in (0, 1, 9) for v in (1, -1)]
    s["exp: hard cases near 0"] = ("exp", nahe)
    nahe = [1 + math.ldexp(k, -52 - d) for k in range(1, 600) for d in (0, 7)]
    nahe += [1 - math.ldexp(k, -53 - d) for k in range(1, 600) for d in (0, 7)]
    s["log: hard cases near 1"] = ("log", nahe)

    s["log: 2^-15..1"] = ("log", [zufall.uniform(1 / 32768, 1) for _ in range(6000)])
    s["log: every positive double"] = ("log", ueberall(3000, positiv=True))
    eins = [double(bits(1.0) + d) for d in range(-300, 300)]
    eins += [1.0 + zufall.uniform(-1, 1) * 2.0**-zufall.randrange(1, 52) for _ in range(2000)]
    eins += [double(zufall.randrange(1, 2**52)) for _ in range(500)]  # subnormal
    s["log: next to 1, subnormal"] = ("log", eins)

    s["acos: [-1, 1]"] = ("acos", [zufall.uniform(-1, 1) for _ in range(24000)])
    ende = [double(bits(1.0) - d) for d in range(0, 400)] + [-double(bits(1.0) - d) for d in range(0, 400)]
    ende += [math.copysign(1 - 2.0**-zufall.uniform(1, 53), zufall.uniform(-1, 1)) for _ in range(1500)]
    ende += [double(bits(0.5) + d) for d in range(-50, 50)] + [-double(bits(0.5) + d) for d in range(-50, 50)]
    ende += [math.ldexp(zufall.uniform(-1, 1), -zufall.randrange(1, 1074)) for _ in range(500)]
    s["acos: ends, 1/2, small"] = ("acos", ende)
    return s


def pruefe_Tafeln(pfad):
    with open(pfad) as f:
        if f.read() != portabel_tafeln.erzeuge():
            print("FAIL: %s is not what portabel_tafeln.py writes" % pfad)
            return False
    print("tables: as written from mpmath")
    return True


def pruefe_Sonderwerte(programm):
    inf, nan = math.inf, math.nan
    faelle = [
        ("cos", nan, nan), ("cos", inf, nan), ("cos", -inf, nan), ("sin", inf, nan), ("sin", nan, nan),
        ("sin", -0.0, -0.0), ("sin", 0.0, 0.0), ("cos", -0.0, 1.0),
        ("exp", nan, nan), ("exp", inf, inf), ("exp", -inf, 0.0), ("exp", 709.79, inf), ("exp", -746.0, 0.0),
        ("exp", 0.0, 1.0), ("exp", -0.0, 1.0),
        ("log", nan, nan), ("log", 0.0, -inf), ("log", -0.0, -inf), ("log", -1.0, nan), ("log", -inf, nan),
        ("log", inf, inf), ("log", 1.0, 0.0),
        ("acos", nan, nan), ("acos", 1.0000000000000002, nan), ("acos", -1.0000000000000002, nan),
        ("acos", inf, nan), ("acos", 1.0, 0.0), ("acos", -1.0, double(0x400921FB54442D18)),
    ]
    aus = frage(programm, ["%s %016x\n" % (f, bits(x)) for f, x, _ in faelle])
    gut = True
    for (f, x, erwartet), zeile in zip(faelle, aus):
        for wort in zeile.split()[:3] + zeile.split()[4:5]:
            if wort == "-":
                continue
            y = double(int(wort, 16))
            if not (bits(y) == bits(erwartet) or (math.isnan(y) and math.isnan(erwartet))):
                print("FAIL: %s(%r) gave %r, not %r" % (f, x, y, erwartet))
                gut = False
    print("special values: %s" % ("as they should be" if gut else "WRONG"))
    return gut


def pruefe(programm, titel, name, argumente, plattform):
    aus = frage(programm, ["%s %016x\n" % (name, bits(x)) for x in argumente])
    fehler = []
    langsam = unentschieden = anders = 0
    groesster = mpf(0)
    for x, zeile in zip(argumente, aus):
        oeffentlich, schnell, genau, entschieden, exakt, exakt_entschieden = zeile.split()
        v = referenz(name, x)
        if v is None:
            continue
        soll = bits(runde(v)) if v != 0 else bits(math.copysign(0.0, x) if name == "sin" else 0.0)
        y = int(oeffentlich, 16)
        if schnell == "-":
            langsam += 1
        elif int(schnell, 16) != y:
            fehler.append("%s(%r): the fast path's %s is not the result %016x" % (name, x, schnell, y))
        if entschieden == "0":
            unentschieden += 1
        if schnell == "-" and int(genau, 16) != y:
            fehler.append("%s(%r): the precise path's %s is not the result %016x" % (name, x, genau, y))
        if y != soll:
            fehler.append("%s(%r) = %016x, correctly rounded %016x" % (name, x, y, soll))
        if int(genau, 16) != soll and entschieden == "1":
            fehler.append("%s(%r): precise path %s, correctly rounded %016x" % (name, x, genau, soll))
        if int(exakt, 16) != soll or exakt_entschieden != "1":
            fehler.append("%s(%r): fixed-point path %s (decided %s), correctly rounded %016x"
                          % (name, x, exakt, exakt_entschieden, soll))
        w = double(y)
        if math.isfinite(w):
            groesster = max(groesster, abs(mpf(w) - v) / ulp(v))
        if plattform and bits(PLATTFORM[name](x)) != soll:
            anders += 1
    n = len(argumente)
    zeile = "%-28s %6d args: max %.3f ulp, correctly rounded %s, precise path %.3f%%" % (
        titel, n, float(groesster), "all" if not fehler else "NOT ALL", 100.0 * langsam / n)
    if unentschieden:
        zeile += ", undecided there %d" % unentschieden
    if plattform:
        zeile += "; platform not correctly rounded %.3f%%" % (100.0 * anders / n)
    print(zeile)
    for f in fehler[:10]:
        print("FAIL: " + f)
    return not fehler


def main():
    programm, tafeln = sys.argv[1], sys.argv[2]
    gut = pruefe_Tafeln(tafeln)
    gut &= pruefe_Sonderwerte(programm)
    lauf = ("deviate table", "|x| <= 10", "|x| <= 2", "2^-15..1", "[-1, 1]")
    for titel, (name, argumente) in stichproben().items():
        gut &= pruefe(programm, titel, name, argumente, any(t in titel for t in lauf))
    # Arguments whose values lie nearest to midpoints, searched among
    # consecutive doubles: where the fast path cannot decide.
    zufall = random.Random(5)
    for name, anfaenge in (("cos", [zufall.uniform(-10, 10) for _ in range(4)] + [1e6, 3e17]),
                           ("sin", [zufall.uniform(0, 6.3) for _ in range(4)]),
                           ("exp", [zufall.uniform(-2, 2) for _ in range(4)] + [-740.0, 700.0]),
                           ("log", [zufall.uniform(1, 2**30) for _ in range(4)] + [0.75, 1e-310]),
                           ("acos", [zufall.uniform(-1, 1) for _ in range(4)] + [0.999])):
        schwer = []
        for a in anfaenge:
            schwer += such(programm, name, a, 1 << 18)
        gut &= pruefe(programm, "%s: near midpoints" % name, name, schwer, False)
    print("OK" if gut else "FAILED")
    return 0 if gut else 1


if __name__ == "__main__":
    sys.exit(main())
