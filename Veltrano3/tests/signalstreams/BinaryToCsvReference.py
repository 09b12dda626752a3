#!/usr/bin/env python3
"""Expected CSV text of a binary signal-stream recording, written with
Python's own % formatting, for the converter's tests.

Usage: BinaryToCsvReference.py RECORDING > csv
Exits with 2 when the recording's type has no conversion.
"""
import struct
import sys

TIME_COLUMNS = "Timestamp; Timestamp (days:hours:minutes:seconds:milliseconds); "


def time_text(ticks):
    ms = ticks // 32000000
    s, minutes = ms // 1000, ms // 60000
    hours = minutes // 60
    return "%01d:%02d:%02d:%02d:%03d" % (hours // 24, hours % 24, minutes % 60, s % 60, ms % 1000)


def records(data, size):
    return [data[i : i + size] for i in range(0, len(data) // size * size, size)]


def main():
    data = open(sys.argv[1], "rb").read()
    (length,) = struct.unpack("<i", data[:4])
    kind = data[4 : 4 + length].split(b"\0")[0].decode("utf-8")
    start, _end, rate = struct.unpack("<QQi", data[4 + length : 24 + length])
    body = data[24 + length :]
    out = []
    if kind in ("mmCartesianSample", "degActuatorSample"):
        out.append(TIME_COLUMNS + "X; Y; Z;\n")
        period = 32000000000 // rate
        for i, r in enumerate(records(body, 12)):
            t = start + i * period
            out.append("%d; %s; %.6f; %.6f; %.6f;\n" % ((t, time_text(t)) + struct.unpack("<fff", r)))
    elif kind == "pyrometerVoltage":
        out.append(TIME_COLUMNS + "Voltage (V);\n")
        period = 32000000000 // rate
        for i, r in enumerate(records(body, 4)):
            t = start + i * period
            out.append("%d; %s; %.6f;\n" % ((t, time_text(t)) + struct.unpack("<f", r)))
    elif kind == "smPayload":
        out.append(TIME_COLUMNS + "Value1; Value2; Value3; Value4;\n")
        for r in records(body, 24):
            t, a, b, c, d = struct.unpack("<QIIII", r)
            out.append("%d; %s; %d; %d; %d; %d;\n" % (t, time_text(t), a, b, c, d))
    elif kind == "qmdPayload":
        out.append(TIME_COLUMNS + "X; Y; Z; WedgePos; Rawvalue;\n")
        for r in records(body, 26):
            t, x, y, z, wedge, raw = struct.unpack("<QfffHI", r)
            out.append("%d; %s; %.6f; %.6f; %.6f; %d; %d;\n" % (t, time_text(t), x, y, z, wedge, raw))
    elif kind in ("digital16bit", "digital32bit"):
        out.append(TIME_COLUMNS + "Value\n")
        wide = kind == "digital32bit"
        for r in records(body, 12 if wide else 10):
            t, value = struct.unpack("<QI" if wide else "<QH", r)
            out.append("%d; %s; %d\n" % (t, time_text(t), value))
    elif kind == "text":
        out.append(TIME_COLUMNS + "Text\n")
        offset = 0
        while offset + 12 <= len(body):
            t, n = struct.unpack("<QI", body[offset : offset + 12])
            if offset + 12 + n > len(body):
                break
            text = body[offset + 12 : offset + 12 + n].split(b"\0")[0].decode("utf-8")
            out.append("%d; %s; %s\n" % (t, time_text(t), text))
            offset += 12 + n
    else:
        sys.exit(2)
    sys.stdout.buffer.write("".join(out).encode("utf-8"))


main()
