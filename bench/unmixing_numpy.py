#!/usr/bin/env python3
"""The peer of bench_unmixing: numpy's dense least squares on the same reflectances.

Arguments: folder n pixels. The folder holds A.bin (6 x n float32, row-major)
and B.bin (6 x pixels float32, row-major: every pixel a right-hand side).
Writes X.bin (n x pixels float32, negatives clipped to 0) and prints the seconds.
"""
import sys
import time

import numpy as np

folder, n, pixels = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
A = np.fromfile(f"{folder}/A.bin", dtype=np.float32).reshape(6, n).astype(np.float64)
B = np.fromfile(f"{folder}/B.bin", dtype=np.float32).reshape(6, pixels).astype(np.float64)
start = time.perf_counter()
X = np.linalg.lstsq(A, B, rcond=None)[0]
np.clip(X, 0, None, out=X)
seconds = time.perf_counter() - start
X.astype(np.float32).tofile(f"{folder}/X.bin")
print(seconds)
