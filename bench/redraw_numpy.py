#!/usr/bin/env python3
"""The peer of bench_redraw: numpy on a colour picture of the same size.

Arguments: rows, columns. Prints two numbers, the best of five runs each:
the seconds of drawing a new picture from three 8-bit planes (blue, green,
red interleaved into a new rows x columns x 3 array) and of one copy of such
a picture (ndarray.copy).
"""
import sys
import timeit

import numpy as np

rows, columns = int(sys.argv[1]), int(sys.argv[2])
planes = [((np.arange(rows, dtype=np.uint32)[:, None] * (k + 3) + np.arange(columns, dtype=np.uint32)) % 251)
          .astype(np.uint8) for k in range(3)]
picture = np.empty((rows, columns, 3), dtype=np.uint8)


def draw():
    out = np.empty((rows, columns, 3), dtype=np.uint8)
    for k in range(3):
        out[:, :, k] = planes[k]
    return out


picture[...] = draw()
print(*(min(timeit.repeat(run, number=1, repeat=5)) for run in (draw, picture.copy)))
