"""Runs scripts/balance-report on a tiny career per run with the build under test and checks
what it wrote: the page and every PNG it shows, figures.json, the soak section, and the table
on stdout. Exit 77 (skipped) when this Python has no matplotlib.
    balance_report_quick.py SCRIPT BUILD_DIR WORK_DIR"""
import json
import pathlib
import re
import shutil
import subprocess
import sys

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("skipped: no matplotlib for", sys.executable)
    sys.exit(77)

script, build, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
shutil.rmtree(work, ignore_errors=True)
soak = work / "soak"
soak.mkdir(parents=True)
figure = plt.figure(figsize=(2, 1))
figure.savefig(soak / "memory.png")
(soak / "soak.json").write_text(json.dumps({"minutes": 1, "start_mb": 81.0, "peak_mb": 90.5, "end_mb": 88.0, "problems": []}))

out = work / "report"
done = subprocess.run([script, "--quick", "--careers", "1", "--battles", "3", "--jobs", "2", "--build", build,
                       "--out", str(out), "--soak", str(soak)], capture_output=True, text=True, timeout=600)
sys.stderr.write(done.stderr)
if done.returncode != 0:
    sys.exit(f"balance-report exited {done.returncode}:\n{done.stdout}")


def check(ok, what):
    if not ok:
        sys.exit("balance report test failed: " + what)


page = (out / "balance.html").read_text()
images = re.findall(r'<img src="([^"]+)"', page)
check(len(images) == 7 and "pressure.png" in images and "soak_memory.png" in images and "<h2>Soak</h2>" in page and "<td>peak_mb</td><td>90.5</td>" in page,
      f"the page shows {images}")
for image in images:
    check((out / image).read_bytes()[:8] == b"\x89PNG\r\n\x1a\n", f"{image} is no PNG")
check("9/9 battles, 3/3 careers" in done.stderr, "the progress counts every battle of the three careers")

figures = json.loads((out / "figures.json").read_text())
runs = {"steady+greedy": 1, "expert+greedy": 1, "casual+frugal": 1}
check(figures["careers"] == runs and len(figures["rows"]) == 24, "figures.json rows")

rows = [line for line in done.stdout.splitlines() if any(line.startswith(f"| {run} ") for run in runs)]
cells = [[c.strip() for c in row.strip("|").split("|")] for row in rows]
check(len(rows) == 27 and all(len(c) in (11, 10) for c in cells), f"the tables on stdout:\n{done.stdout}")
first = next(c for c in cells if c[:3] == ["steady+greedy", "1", "normal"])
check(first[3] == "start" and re.fullmatch(r"\d+/\d+ \(\d+%\)", first[8]), f"steady's world 1 row: {first}")
check(re.search(r"Targets met: \d+ of \d+\.", done.stdout), "the targets line")
print("balance report test passed")
