"""Reads the Google Benchmark results of kavrex-bench (JSON) and prints the
ratios the library's speed is held to: scripts/bench runs it."""
import json, sys
daten = json.load(open(sys.argv[1]))
zeit = {}
for b in daten["benchmarks"]:
    if b.get("run_type") == "aggregate":
        continue
    name = b["run_name"]
    if b.get("error_occurred"):  # a failed check, e.g. of the bits at N = 1000 and 2000
        sys.exit(f"{name}: {b.get('error_message', 'failed')}")
    ns = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    zeit[name] = min(zeit.get(name, float("inf")), ns)
def t(name): return zeit[name]
print("machine:", daten["context"].get("host_name", "?"), "-", daten["context"].get("num_cpus"), "cpus,",
      daten["context"].get("mhz_per_cpu"), "MHz (fastest of the repetitions, ns)")
print()
print("decomposition (ours / Eigen / LAPACKE dsyevd / straightforward), ratio to Eigen:")
for n in (2, 5, 10, 20, 50, 100, 200, 400):
    k, e, l, r = (t(f"Zerlegung_{x}/{n}") for x in ("Kavrex", "Eigen", "Lapacke", "Referenz"))
    print(f"  N={n:4d}  {k:12.0f} {e:12.0f} {l:12.0f} {r:12.0f}   ours/Eigen {k / e:5.2f}")
print()
print("beyond the cache (ours / Eigen / LAPACKE dsyevd, ms), ratio to Eigen and LAPACKE's to ours:")
for n in (1000, 2000):
    k, e, l = (t(f"Zerlegung_{x}/{n}/iterations:1") / 1e6 for x in ("Kavrex", "Eigen", "Lapacke"))
    print(f"  N={n:4d}  {k:12.1f} {e:12.1f} {l:12.1f}   ours/Eigen {k / e:5.2f}   dsyevd/ours {l / k:5.2f}")
print()
print("whole step through the exports vs the straightforward step, and vs our decomposition:")
for n in (2, 10, 30, 100, 200):
    s, r = t(f"Schritt_Export/{n}"), t(f"Schritt_Referenz/{n}")
    z = zeit.get(f"Zerlegung_Kavrex/{n}")
    zv = f"   step/decomposition {s / z:5.2f}" if z else ""
    print(f"  N={n:4d}  {s:12.0f} {r:12.0f}   step/straightforward {s / r:5.2f}{zv}")
print()
print("sampling with the box values (ours / straightforward):")
for n in (2, 10, 30, 100, 200):
    s, r = t(f"Stichprobe_Kavrex/{n}"), t(f"Stichprobe_Referenz/{n}")
    print(f"  N={n:4d}  {s:12.0f} {r:12.0f}   {s / r:5.2f}")
print()
print("goals: decomposition/Eigen <= 0.60 at N=100 and <= 0.70 at N=200;")
print("       step/decomposition <= 1.15 at N=100; step/straightforward <= 0.60 at N=10")
