# Contour crossing points, or the time to contour, of a value field's text file (.chg) with
# matplotlib's tricontour on the same triangle net.
#   tricontour.py points FILE LEVEL...   prints "level N" and then N lines "x y" per level
#   tricontour.py time FILE COUNT         contours COUNT levels evenly spread inside the values
#                                         and prints the seconds taken
import sys
import time
import warnings

import matplotlib

matplotlib.use("Agg")
warnings.simplefilter("ignore")
import matplotlib.pyplot as plt
import matplotlib.tri as mtri
import numpy as np


def read_chg(path):
    with open(path) as f:
        n, t = (int(v) for v in f.readline().replace(",", " ").split()[:2])
        nodes = np.array([[float(v) for v in f.readline().replace(",", " ").split()[:3]]
                          for _ in range(n)])
        tris = np.array([[int(v) - 1 for v in f.readline().replace(",", " ").split()[:3]]
                         for _ in range(t)])
    return nodes[:, 0], nodes[:, 1], nodes[:, 2], tris


def segments(cs, i):
    if hasattr(cs, "allsegs"):
        return cs.allsegs[i]
    return [p.vertices for p in cs.collections[i].get_paths()]


def main():
    mode, path = sys.argv[1], sys.argv[2]
    x, y, z, tris = read_chg(path)
    fig, ax = plt.subplots()
    if mode == "points":
        levels = [float(v) for v in sys.argv[3:]]
        tri = mtri.Triangulation(x, y, tris)
        for level in levels:
            cs = ax.tricontour(tri, z, levels=[level])
            pts = [p for seg in segments(cs, 0) for p in seg]
            print("level %d" % len(pts))
            for p in pts:
                print("%.7f %.7f" % (p[0], p[1]))
    else:
        count = int(sys.argv[3])
        lo, hi = float(z.min()), float(z.max())
        levels = [lo + (hi - lo) * (k + 0.5) / count for k in range(count)]
        start = time.perf_counter()
        tri = mtri.Triangulation(x, y, tris)
        ax.tricontour(tri, z, levels=levels)
        print("%.6f" % (time.perf_counter() - start))
    plt.close(fig)


main()
