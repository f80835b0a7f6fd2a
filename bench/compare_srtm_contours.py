#!/usr/bin/python3
"""A whole SRTM tile to contours: relief-iso in the console host against
gdal_contour on the same tile.

    compare_srtm_contours.py BUILD [--rounds N] [--folder DIR] [--intervals 1,10] [--no-dxf]

BUILD is a build folder (Release for figures) holding apps/ovhost/ovhost and
the terrain module. The tile is the synthetic one srtm_hills_tile.py writes
(1201 x 1201 smooth hills, 341..1815 m). Every step is a fresh process of its
program, timed in CPU time (user + system of the child) with its peak
resident memory, as os.wait4 reports them:

  import    relief-srtm-import of the whole tile as a new surface (UTM)
  tin       relief-tin on the imported drawing, the TIN drawn
  iso I     relief-iso at interval I on the TIN's saved drawing, drawn
  resave I  the open and save of relief-iso's own result (an empty script)
  gdal I    gdal_contour -i I writing a GeoPackage of the same levels
  gdal-dxf  gdal_contour -i I -3d writing DXF (the second figure; --no-dxf skips)

relief-iso and gdal_contour run in alternating order from round to round.
Each round prints per interval relief-iso CPU : gdal_contour CPU (the user's
whole job, as the host runs it: open the TIN's drawing, contours, save; its
cost beyond the contours is the drawing's open and save, judged by
drawing_dxflib_bench) and relief-iso peak : resave peak, the
vertices each wrote (relief-iso's counted in its saved drawing, gdal's in
its GeoPackage) and the sha256 of relief-iso's drawing, which must not
change from round to round. The load average is printed beside every round.
"""
import hashlib
import mmap
import os
import re
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

IMPORT_SCRIPT = """relief-srtm-import
@click 1222
@file {tile}
@mouse 1452 0,0
@mouse 1452 100000,100000
@set 1454 UTM
@set 1463 on
@click 1353
@click 1081
@set 1028 SRTM
@set 1046 SRTM
@click OK
@select 1071 SRTM
@click OK
@box OK
@click OK
"""
TIN_SCRIPT = "relief-tin\n@select 1071 #0\n@click OK\nJ\n"
# The class list's first row gets the interval; the surface is picked in the
# surface dialog a fresh process opens.
ISO_SCRIPT = "relief-iso\n@select 1071 #0\n@click OK\n@select 1245 #0\n@set 1248 {interval}\n@click 1263\n@click OK\nJ\n"


def run(argv, log):
    """Runs argv as a child; returns (CPU seconds, peak MB). Fails loudly."""
    with open(log, "wb") as out:
        pid = os.fork()
        if pid == 0:
            try:
                os.dup2(out.fileno(), 1)
                os.dup2(out.fileno(), 2)
                os.execvp(argv[0], argv)
            finally:
                os._exit(127)
        _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed ({os.waitstatus_to_exitcode(status)}); see {log}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def discard(*paths):
    """Removes drawings no longer needed, with the backups a save keeps: a
    round writes several GB."""
    for path in paths:
        for p in (path, os.path.splitext(path)[0] + ".bak"):
            if os.path.exists(p):
                os.remove(p)


def ovhost(build, home, script_text, drawing, out, folder, name, module=True):
    discard(out)
    script = os.path.join(folder, name + ".scr")
    with open(script, "w", encoding="utf-8") as f:
        f.write(script_text)
    argv = [os.path.join(build, "apps", "ovhost", "ovhost"), "--home", home]
    if module:
        argv += ["--load", "relief"]
    argv += ["--script", script, "-o", out, drawing]
    return run(argv, os.path.join(folder, name + ".log"))


def gdal(tile, out, interval, fmt=None):
    if os.path.exists(out):
        os.remove(out)
    argv = ["gdal_contour", "-q", "-i", str(interval)]
    # DXF has no attribute fields: the height goes into the vertices.
    argv += ["-f", fmt, "-3d"] if fmt else ["-a", "elev"]
    return run(argv + [tile, out], out + ".log")


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def dxf_vertices(path):
    """The vertices of the LWPOLYLINEs of a DXF: the count (group 90) of each."""
    total = 0
    count = re.compile(rb"\r?\n *90\r?\n *(\d+)\r?\n")
    entity_end = re.compile(rb"\r?\n *0\r?\n")
    with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as data:
        at = data.find(b"\nLWPOLYLINE")
        while at >= 0:
            name_end = at + len(b"\nLWPOLYLINE")
            before = data[max(0, at - 8):at].split(b"\n")[-1].strip()
            if before == b"0" and (data[name_end:name_end + 1] == b"\n" or data[name_end:name_end + 2] == b"\r\n"):
                window = data[name_end:name_end + 4096]
                found = count.search(window)
                stop = entity_end.search(window)
                if not found or (stop and stop.start() < found.start()):
                    sys.exit(f"{path}: an LWPOLYLINE at byte {at} has no vertex count")
                total += int(found.group(1))
            at = data.find(b"\nLWPOLYLINE", name_end)
    return total


def gpkg_vertices(path):
    """The points of every line string of a GeoPackage's feature table."""
    con = sqlite3.connect(path)
    table, column = con.execute("select table_name, column_name from gpkg_geometry_columns").fetchone()
    total = 0
    for (blob,) in con.execute(f'select "{column}" from "{table}"'):
        envelope = [0, 32, 48, 48, 64][(blob[3] >> 1) & 7]
        wkb = blob[8 + envelope:]
        order = "<" if wkb[0] == 1 else ">"
        total += struct.unpack(order + "I", wkb[5:9])[0]
    con.close()
    return total


def load():
    return "%.1f %.1f %.1f" % os.getloadavg()


def main():
    args = sys.argv[1:]
    options = {"--rounds": "3", "--folder": None, "--intervals": "1,10"}
    for key in list(options):
        if key in args:
            i = args.index(key)
            options[key] = args[i + 1]
            del args[i:i + 2]
    dxf = "--no-dxf" not in args
    args = [a for a in args if a != "--no-dxf"]
    if len(args) != 1:
        sys.exit(__doc__)
    build = os.path.abspath(args[0])
    if not shutil.which("gdal_contour"):
        sys.exit("gdal_contour is missing (Debian package gdal-bin; scripts/setup.sh installs it)")
    folder = os.path.abspath(options["--folder"] or tempfile.mkdtemp(prefix="srtm-contours-"))
    os.makedirs(folder, exist_ok=True)
    intervals = [int(i) if float(i).is_integer() else float(i) for i in options["--intervals"].split(",")]
    tile = os.path.join(folder, "N47E011.hgt")
    if not os.path.exists(tile):
        subprocess.run([sys.executable, os.path.join(HERE, "srtm_hills_tile.py"), folder], check=True)
    home = os.path.join(folder, "home")
    counted = {}
    print(f"folder {folder}")
    for rnd in range(int(options["--rounds"])):
        at = load()
        base = os.path.join(folder, "new.dxf")
        if os.path.exists(base):
            os.remove(base)
        shutil.rmtree(home, ignore_errors=True)
        os.makedirs(home)
        srtm = os.path.join(folder, "srtm.dxf")
        tin = os.path.join(folder, "tin.dxf")
        imp = ovhost(build, home, IMPORT_SCRIPT.format(tile=tile), base, srtm, folder, "import")
        tri = ovhost(build, home, TIN_SCRIPT, srtm, tin, folder, "tin")
        discard(srtm)
        print(f"round {rnd + 1} (load {at}): import {imp[0]:.2f} s {imp[1]:.0f} MB, "
              f"tin {tri[0]:.2f} s {tri[1]:.0f} MB")
        for k, interval in enumerate(intervals):
            iso_out = os.path.join(folder, f"iso{interval}.dxf")
            gpkg = os.path.join(folder, f"gdal{interval}.gpkg")

            def iso_run():
                return ovhost(build, home, ISO_SCRIPT.format(interval=interval), tin, iso_out, folder,
                              f"iso{interval}")

            def gdal_run():
                return gdal(tile, gpkg, interval)

            if (rnd + k) % 2 == 0:
                iso = iso_run()
                gpk = gdal_run()
            else:
                gpk = gdal_run()
                iso = iso_run()
            resaved = os.path.join(folder, f"resave{interval}.dxf")
            resave = ovhost(build, home, "", iso_out, resaved, folder, f"resave{interval}", module=False)
            discard(resaved)
            digest = sha256(iso_out)
            if interval not in counted:
                counted[interval] = (dxf_vertices(iso_out), gpkg_vertices(gpkg))
            discard(iso_out, gpkg)
            ours, theirs = counted[interval]
            line = (f"  interval {interval} m (load {load()}): relief-iso {iso[0]:.2f} s {iso[1]:.0f} MB, "
                    f"gdal_contour gpkg {gpk[0]:.2f} s {gpk[1]:.0f} MB, resave {resave[0]:.2f} s "
                    f"{resave[1]:.0f} MB\n"
                    f"    relief-iso CPU : gdal_contour CPU  {iso[0] / gpk[0]:.2f}   "
                    f"relief-iso peak : open+save peak  {iso[1] / resave[1]:.2f}\n"
                    f"    vertices written: relief-iso {ours} ({iso[0] / ours * 1e9:.0f} ns each), "
                    f"gdal_contour {theirs}; relief-iso drawing sha256 {digest[:16]}")
            if dxf:
                out = os.path.join(folder, f"gdal{interval}.dxf")
                gdx = gdal(tile, out, interval, "DXF")
                discard(out)
                line += (f"\n    gdal_contour writing DXF {gdx[0]:.2f} s {gdx[1]:.0f} MB; "
                         f"relief-iso CPU : it {iso[0] / gdx[0]:.2f}")
            print(line, flush=True)
        discard(tin)


if __name__ == "__main__":
    main()
