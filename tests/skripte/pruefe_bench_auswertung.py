"""bench/auswertung.py, which scripts/bench runs on the benchmark's JSON:
given every benchmark it reads (repetitions and aggregates as Google
Benchmark writes them), it prints each table with the fastest repetition
and its ratios, and fails loudly on a missing benchmark."""
import json
import os
import subprocess
import sys
import tempfile

skript = os.path.join(sys.argv[1], "bench", "auswertung.py")
laeufe = []
for n in (2, 5, 10, 20, 50, 100, 200, 400):
    for art, zeit in (("Kavrex", 60.0), ("Eigen", 100.0), ("Lapacke", 120.0), ("Referenz", 300.0)):
        laeufe.append((f"Zerlegung_{art}/{n}", zeit * n))
for n in (2, 10, 30, 100, 200):
    for name, zeit in (("Schritt_Export", 66.0), ("Schritt_Referenz", 200.0), ("Stichprobe_Kavrex", 5.0),
                       ("Stichprobe_Referenz", 10.0)):
        laeufe.append((f"{name}/{n}", zeit * n))
benchmarks = []
for name, zeit in laeufe:
    for faktor in (1.5, 1.0, 1.2):  # the fastest repetition is the one that counts
        benchmarks.append({"run_name": name, "run_type": "iteration", "real_time": zeit * faktor})
    benchmarks.append({"run_name": name, "run_type": "aggregate", "real_time": 0.001})
# The large sizes run once a repetition and report in milliseconds.
for n in (1000, 2000):
    for art, zeit in (("Kavrex", 100.0), ("Eigen", 200.0), ("Lapacke", 150.0)):
        for faktor in (1.5, 1.0):
            benchmarks.append({"run_name": f"Zerlegung_{art}/{n}/iterations:1", "run_type": "iteration",
                               "real_time": zeit * n / 1000 * faktor, "time_unit": "ms"})
daten = {"context": {"host_name": "test", "num_cpus": 1, "mhz_per_cpu": 1000}, "benchmarks": benchmarks}

with tempfile.TemporaryDirectory() as ordner:
    datei = os.path.join(ordner, "bench.json")
    with open(datei, "w") as f:
        json.dump(daten, f)
    aus = subprocess.run([sys.executable, skript, datei], capture_output=True, text=True)
    assert aus.returncode == 0, aus.stderr
    for zeile in ("N= 100          6000        10000        12000        30000   ours/Eigen  0.60",
                  "step/straightforward  0.33   step/decomposition  1.10",
                  "N=  10            50          100    0.50",
                  "N=2000         200.0        400.0        300.0   ours/Eigen  0.50   dsyevd/ours  1.50"):
        assert zeile in aus.stdout, (zeile, aus.stdout)
    daten["benchmarks"] = [b for b in benchmarks if b["run_name"] != "Zerlegung_Eigen/100"]
    with open(datei, "w") as f:
        json.dump(daten, f)
    aus = subprocess.run([sys.executable, skript, datei], capture_output=True, text=True)
    assert aus.returncode != 0 and "Zerlegung_Eigen/100" in aus.stderr, aus
    # A benchmark whose check failed ends the summary with its message.
    daten["benchmarks"] = benchmarks + [{"run_name": "Zerlegung_Kavrex/2000/iterations:1", "run_type": "iteration",
                                         "real_time": 0.0, "error_occurred": True, "error_message": "other bits"}]
    with open(datei, "w") as f:
        json.dump(daten, f)
    aus = subprocess.run([sys.executable, skript, datei], capture_output=True, text=True)
    assert aus.returncode != 0 and "Zerlegung_Kavrex/2000/iterations:1: other bits" in aus.stderr, aus
print("bench/auswertung.py: tables and ratios as expected")
