#!/usr/bin/env python3
"""The peer of bench_command_bookkeeping: numpy on a picture of the same bytes.

Arguments: rows, bytes per row. Prints two numbers, the best of five runs
each: the seconds of one copy of the picture (ndarray.copy) and of one
digest of every row (zlib.crc32 of each row).
"""
import sys
import time
import zlib

import numpy as np

rows, row_bytes = int(sys.argv[1]), int(sys.argv[2])
picture = (np.arange(rows, dtype=np.uint32) % 251).astype(np.uint8)[:, None].repeat(row_bytes, axis=1)


def best(run):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times)


def digest():
    value = 0
    for row in picture:
        value = zlib.crc32(row, value)
    return value


print(best(picture.copy), best(digest))
