#!/usr/bin/python3
"""Runs the same command lines and menu pipe sessions through two deskeph binaries and reports
every difference in standard output, standard error, exit status and written output files.

    tools/compare_builds.py OLD NEW [--quick] [--only SUBSTRING] [--show N]

OLD and NEW are two deskeph binaries (a build of the main a change starts from, and the change).
The menu sessions run with no defaults file, the shipped data/DE.DFT and four others; JOBS=N sets
the parallel runs (default 6). Exit 0 when every run is identical.
"""
import itertools, os, subprocess, sys, tempfile, concurrent.futures, shutil

OBJECTS = ["SUN", "MOON", "MERCURY", "VENUS", "MARS", "JUPITER", "SATURN", "URANUS", "NEPTUNE", "PLUTO", "SIRIUS", "VEGA"]
PLACES = [("40", "-90", "-6"), ("51.5", "0", "0"), ("59.91", "10.75", "1"), ("-33.9", "18.4", "2"),
          ("70", "20", "1"), ("78.2", "15.6", "1"), ("-77.8", "166.7", "12"), ("0", "0", "0"),
          ("35.7", "139.7", "9"), ("64.1", "-21.9", "0"), ("19.8", "-155.5", "-10")]
YEARS = [None, "1960", "2000", "2027", "2059"]

DFTS = {
  "none": None,
  "shipped": None,  # filled from data/DE.DFT of the old tree if present
  "oslo": ("2448300.5", "59.91", "10.75", "1.0", 7, 1),
  "south": ("911215.12", "-33.9", "18.4", "0.5", 12, 2),
  "arctic": ("910601.0", "70.0", "20.0", "1.0", 10, 1),
  "west": ("2448400.25", "40.0", "-105.0", "0.25", 20, -7),
}

def dft_text(v):
    start, lat, lon, interval, lines, zone = v
    return ("%-19s%13s\n%-19s%13s\n%-19s%13s\n%-19s%13s\n%-23s%3d\n%-23s%3d\n" %
            ("Start date", start, "Latitude", lat, "Longitude", lon, "Interval", interval, "Lines", lines, "Time zone", zone))

def year_args(y):
    return [] if y is None else ["--year", y]

def start_for(y, iso=False):
    if y is None: return "1991-03-21" if iso else "2448336.5"
    return "%s-03-21" % y

def command_lines(quick):
    cases = []
    years = YEARS[:2] if quick else YEARS
    for y in years:
        ya = year_args(y)
        st = start_for(y, True)
        for obj in OBJECTS:
            for rep in ["apparent", "astrometric", "heliocentric", "barycentric"]:
                for fmt in ["text", "records", "csv"]:
                    cases.append(ya + [rep, obj, "--start", st, "--lines", "6", "--interval", "3", "--format", fmt])
            cases.append(ya + ["apparent", obj, "--topocentric", "--start", st, "--lines", "4", "--lat", "40", "--lon", "-90", "--format", "csv"])
            cases.append(ya + ["apparent", obj, "--topocentric", "--start", st, "--lines", "4", "--lat", "40", "--lon", "-90"])
            for fmt in ["text", "csv"]:
                cases.append(ya + ["physical", obj, "--start", st, "--lines", "4", "--format", fmt])
                cases.append(ya + ["physical", obj, "--rotation", "--start", st, "--lines", "4", "--format", fmt])
            for (lat, lon, zone) in (PLACES[:3] if quick else PLACES):
                for fmt in ["text", "csv", "records"]:
                    cases.append(ya + ["riseset", obj, "--start", st, "--lines", "5", "--lat", lat, "--lon", lon, "--zone", zone, "--format", fmt])
                cases.append(ya + ["riseset", obj, "--exact", "--start", st, "--lines", "5", "--lat", lat, "--lon", lon, "--zone", zone])
                cases.append(ya + ["riseset", obj, "--exact", "--start", st, "--lines", "5", "--lat", lat, "--lon", lon, "--zone", zone, "--format", "csv"])
                cases.append(ya + ["navigation", obj, "--start", st, "--lines", "3", "--interval", "1h", "--lat", lat, "--lon", lon])
                cases.append(ya + ["altaz", obj, "--start", st + "T18:00", "--lines", "4", "--interval", "1h", "--lat", lat, "--lon", lon])
                cases.append(ya + ["altaz", obj, "--start", st + "T18:00", "--lines", "4", "--interval", "1h", "--lat", lat, "--lon", lon, "--format", "csv"])
        for (lat, lon, zone) in (PLACES[:3] if quick else PLACES):
            p = ["--lat", lat, "--lon", lon, "--zone", zone]
            for fmt in ["text", "csv", "svg", "records"]:
                cases.append(ya + ["riseset", "SUN", "--twilight", "--start", st, "--lines", "8"] + p + ["--format", fmt])
            cases.append(ya + ["riseset", "SUN", "--twilight", "--exact", "--start", st, "--lines", "8"] + p)
            cases.append(ya + ["riseset", "SUN", "--twilight", "--exact", "--start", st, "--lines", "8"] + p + ["--format", "csv"])
            cases.append(ya + ["riseset", "SUN", "--twilight", "--exact", "--start", st, "--lines", "30"] + p + ["--format", "svg"])
            for fmt in ["text", "csv"]:
                cases.append(ya + ["tonight", "--start", st] + p + ["--format", fmt])
                cases.append(ya + ["sidereal", "--start", st, "--lines", "5", "--interval", "6h"] + p + ["--format", fmt])
                cases.append(ya + ["daily", "--start", st, "--lines", "3"] + p + ["--format", fmt])
                cases.append(ya + ["eclipses"] + p + ["--format", fmt])
            cases.append(ya + ["navigation", "ALL", "--start", st, "--lines", "1"] + p)
            cases.append(ya + ["eclipses"] + p + ["--format", "ics"])
        for fmt in ["text", "csv", "ics"]:
            cases.append(ya + ["events", "--format", fmt])
            cases.append(ya + ["eclipses", "--format", fmt])
        for only in ["phases", "seasons", "apsides", "planets", "moon", "eclipses", "phases,seasons"]:
            cases.append(ya + ["events", "--only", only])
        cases.append(ya + ["daily"])
        cases.append(ya + ["sidereal"])
        cases.append(ya + ["--version"])
    # errors and odd input
    for args in [["--help"], ["bogus"], ["apparent"], ["apparent", "NOPE"], ["apparent", "MARS", "--lines", "x"],
                 ["apparent", "MARS", "--start", "2460000.5"], ["apparent", "MARS", "--start", "1e7"],
                 ["riseset", "SUN", "--lat", "91"], ["events", "--only", "bogus"], ["eclipses", "--days", "-1"],
                 ["apparent", "MARS", "--start", "2448500.5", "--lines", "400", "--interval", "1"],
                 ["sidereal", "--interval", "1h", "--lines", "200"], ["apparent", "MARS", "--catalog", "3"],
                 ["apparent", "1", "--catalog", "2"], ["navigation", "ALL"], ["physical", "SIRIUS"],
                 ["riseset", "MOON", "--twilight"], ["--year", "1959", "sidereal"], ["--year", "2060", "daily"],
                 ["apparent", "MARS", "--format", "svg"], ["events", "--format", "svg"]]:
        cases.append(args)
    return cases

KEYS = {"F1": "\033OP", "F2": "\033OQ", "F3": "\033OR", "F4": "\033OS", "F5": "\033[15~", "F6": "\033[17~",
        "F7": "\033[18~", "F8": "\033[19~", "F9": "\033[20~", "F10": "\033[21~"}

def menu_sessions():
    K = KEYS
    s = []
    for obj in ["MARS", "MOON", "SUN", "SIRIUS", "JUPITER"]:
        for sub in ["F1", "F2", "F3", "F4"]:
            s.append(K["F3"] + K[sub] + obj + "\n\n" + K["F10"])
        s.append(K["F4"] + obj + "\nI\n\n" + K["F10"])
        s.append(K["F4"] + obj + "\nR\n\n" + K["F10"])
        s.append(K["F6"] + obj + "\n\n" + K["F10"])
        s.append(K["F7"] + obj + "\n\n" + K["F10"])
    s.append(K["F6"] + "SUN\n" + K["F1"] + "\n\n" + K["F10"])
    s.append(K["F5"] + "\n\n" + K["F10"])
    s.append(K["F8"] + "\n\n" + K["F10"])
    s.append(K["F7"] + "ALL\n\n" + K["F10"])
    s.append(K["F9"] + "3\n" + K["F3"] + K["F1"] + "1\n\n" + K["F10"])
    # output file, then a report into it
    s.append(K["F2"] + "OUT.TXT\n" + K["F3"] + K["F1"] + "MARS\n\n" + K["F5"] + "\n\n" + K["F2"] + K["F10"])
    s.append(K["F2"] + "OUT.TXT\n" + K["F6"] + "SUN\n" + K["F1"] + "\n\n" + K["F8"] + "\n\n" + K["F10"])
    # initial values dialog
    s.append(K["F1"] + K["F1"] + "910315.12\n" + K["F5"] + "3\n" + K["F7"] + K["F5"] + "\n\n" + K["F10"])
    s.append(K["F1"] + K["F2"] + "100\n" + K["F7"] + K["F10"])
    s.append("")  # end of input at the menu
    return s

def run(binary, args, dft, keys=None, utf8=False):
    d = tempfile.mkdtemp(prefix="cmp")
    try:
        if dft is not None:
            with open(os.path.join(d, "DE.DFT"), "w") as f: f.write(dft)
        env = dict(os.environ); env.pop("COLUMNS", None); env["TERM"] = "xterm" if utf8 else "dumb"; env["LANG"] = "C.UTF-8" if utf8 else "C"; env.pop("LC_ALL", None); env.pop("LC_CTYPE", None)
        p = subprocess.run([binary] + args, cwd=d, input=(keys or "").encode("latin-1"),
                           capture_output=True, timeout=120, env=env)
        files = {}
        for name in sorted(os.listdir(d)):
            if name == "DE.DFT": continue
            path = os.path.join(d, name)
            if os.path.isfile(path):
                with open(path, "rb") as f: files[name] = f.read()
        return (p.returncode, p.stdout, p.stderr, files)
    finally:
        shutil.rmtree(d, ignore_errors=True)

def main():
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    quick = "--quick" in sys.argv
    only = sys.argv[sys.argv.index("--only") + 1] if "--only" in sys.argv else None
    show = int(sys.argv[sys.argv.index("--show") + 1]) if "--show" in sys.argv else 10
    shipped = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "DE.DFT")
    dfts = {}
    for k, v in DFTS.items():
        if k == "shipped":
            dfts[k] = open(shipped).read() if os.path.exists(shipped) else None
        else:
            dfts[k] = None if v is None else dft_text(v)
    jobs = []
    for args in command_lines(quick):
        jobs.append(("cli", args, "none", None))
    for args in command_lines(True)[:150]:
        jobs.append(("cli", args, "oslo", None))
    for dk in (["none", "oslo"] if quick else list(dfts)):
        for keys in menu_sessions():
            jobs.append(("menu", [], dk, keys))
            if dk in ("none", "oslo"): jobs.append(("menu-utf8", [], dk, keys))
    if only: jobs = [j for j in jobs if only in " ".join(j[1]) + j[0]]
    def one(job):
        kind, args, dk, keys = job
        utf8 = kind == "menu-utf8"
        a = run(old, args, dfts[dk], keys, utf8); b = run(new, args, dfts[dk], keys, utf8)
        return job, a, b
    same = 0; diffs = []
    stats = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "6"))) as ex:
        for job, a, b in ex.map(one, jobs):
            kind = job[0]
            stats.setdefault(kind, [0, 0, 0])
            stats[kind][0] += 1
            stats[kind][2] += len(a[1]) + sum(len(x) for x in a[3].values())
            if a == b: same += 1
            else:
                stats[kind][1] += 1
                diffs.append((job, a, b))
    for kind, (n, d, by) in stats.items():
        print("%s: %d runs, %d differ, %d bytes of stdout and files from the old binary" % (kind, n, d, by))
    print("identical: %d of %d" % (same, len(jobs)))
    for job, a, b in diffs[:show]:
        kind, args, dk, keys = job
        print("---- %s DE.DFT=%s %s %r" % (kind, dk, " ".join(args), keys))
        for label, i in (("exit", 0), ("stdout", 1), ("stderr", 2)):
            if a[i] != b[i]:
                if i == 0: print("  exit %s -> %s" % (a[0], b[0])); continue
                al = a[i].decode("latin-1").splitlines(); bl = b[i].decode("latin-1").splitlines()
                import difflib
                for line in list(difflib.unified_diff(al, bl, "old", "new", lineterm="", n=0))[:12]:
                    print("  " + label + ": " + line)
        if a[3] != b[3]: print("  files differ: %s vs %s" % (sorted(a[3]), sorted(b[3])))
    sys.exit(0 if not diffs else 1)

main()
