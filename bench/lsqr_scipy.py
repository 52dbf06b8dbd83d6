#!/usr/bin/env python3
"""The peer of bench_lsqr: scipy's LSQR on the matrix the benchmark wrote.

Arguments: folder m n damp atol btol conlim iter_lim. The folder holds the
CSR arrays indptr.bin (int64), indices.bin (int32), data.bin (float32) and
b.bin, x0.bin (float32). Writes x_scipy.bin (float32) there and prints
"seconds istop itn".
"""
import sys
import time

import numpy as np
from scipy.sparse import csr_matrix
from scipy.sparse.linalg import lsqr

folder = sys.argv[1]
m, n = int(sys.argv[2]), int(sys.argv[3])
damp, atol, btol, conlim = (float(v) for v in sys.argv[4:8])
iter_lim = int(sys.argv[8])


def load(name, dtype):
    return np.fromfile(f"{folder}/{name}.bin", dtype=dtype)


A = csr_matrix((load("data", np.float32), load("indices", np.int32), load("indptr", np.int64)),
               shape=(m, n))
b = load("b", np.float32).astype(np.float64)
x0 = load("x0", np.float32).astype(np.float64)
start = time.perf_counter()
result = lsqr(A, b, damp=damp, atol=atol, btol=btol, conlim=conlim, iter_lim=iter_lim, x0=x0)
seconds = time.perf_counter() - start
result[0].astype(np.float32).tofile(f"{folder}/x_scipy.bin")
print(seconds, result[1], result[2])
