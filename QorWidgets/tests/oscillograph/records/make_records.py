#!/usr/bin/env python3
"""Writes the polarisation sample records the oscillograph tests read.

An encoder of its own, so that the parser is checked against the record
layout and not against itself. Run in this folder; the outputs are committed.
"""
import math
import struct


def record(samples, name=b"record", header_int=0, header_float=0.0, count=None):
    if count is None:
        count = len(samples)
    head = struct.pack(">4s i 256s f I", b"\x00\x00\xfe\xff", header_int, name, header_float, count)
    return head + b"".join(struct.pack(">f", s) for s in samples)


def word_swapped(data):
    out = bytearray(data)
    out[0::2], out[1::2] = data[1::2], data[0::2]
    return bytes(out)


def write(file_name, data):
    with open(file_name, "wb") as f:
        f.write(data)


three = record([0.0, 0.5, 1.0], name=b"three samples", header_int=-7, header_float=2.5)
write("three.bin", three)
write("three-swapped.bin", word_swapped(three))
write("empty.bin", record([], name=b"no samples"))
# Announces 100 samples but holds three.
write("overcount.bin", record([0.0, 0.5, 1.0], count=100))
write("hugecount.bin", record([], count=0xFFFFFFFF))
# A name field of 256 bytes without any NUL, followed by the header float.
write("unterminated.bin", record([0.25], name=b"N" * 256, header_float=1.0))
# Two periods over 720 samples: a cosine for the data, a sine for the reference.
write("cosine.bin", record([(math.cos(math.radians(i)) + 1) / 2 for i in range(720)], name=b"data"))
write("sine.bin", record([(math.sin(math.radians(i)) + 1) / 2 for i in range(720)], name=b"reference"))
