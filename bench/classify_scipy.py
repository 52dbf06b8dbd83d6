#!/usr/bin/env python3
"""The k-means peer of bench_classify: scipy's kmeans2 on the same pixels, one thread.

Arguments: folder bands pixels clusters iterations. The folder holds
bands.bin (bands x pixels uint8, band after band). Starts from clusters
pixels spread over the image, runs the given iterations and prints the
seconds of one iteration (the whole call divided by the iterations).
"""
import os
import sys

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
import time  # noqa: E402

import numpy as np  # noqa: E402
from scipy.cluster.vq import kmeans2  # noqa: E402

folder, bands, pixels, k, iterations = sys.argv[1], *map(int, sys.argv[2:6])
data = np.fromfile(f"{folder}/bands.bin", dtype=np.uint8).reshape(bands, pixels).T.astype(np.float64)
start_rows = data[np.linspace(0, pixels - 1, k).astype(np.int64)].copy()
start = time.perf_counter()
kmeans2(data, start_rows, iter=iterations, minit="matrix", missing="warn")
print((time.perf_counter() - start) / iterations)
