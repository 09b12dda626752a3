#!/usr/bin/env python3
"""Expected CSV rows of one signal-stream packet, written with Python's own
% formatting, for the stream writers' tests.

Usage: CsvRowsReference.py TYPE SAMPLES_PER_SECOND START_TICK < payload
The payload is as the protocol library hands it over: 16-bit words in the
host's (little-endian) order; a lone last byte belongs to no word.
"""
import struct
import sys

FLOAT_FIELDS = {
    "mmCartesianSample": 3,
    "mmCartesianLine": 2,
    "pyrometerVoltage": 1,
    "degMmActuatorSample": 5,
    "degActuatorSample": 3,
}
DIGITAL = {"digital16bit": (10, ">H"), "digital32bit": (12, ">I")}
TICKS_PER_SECOND = 32000000000


def time_text(ticks):
    ms = ticks // 32000000
    s, minutes = ms // 1000, ms // 60000
    hours = minutes // 60
    return "%01d:%02d:%02d:%02d:%03d" % (hours // 24, hours % 24, minutes % 60, s % 60, ms % 1000)


def main():
    kind, rate, start = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    raw = sys.stdin.buffer.read()
    raw = raw[: len(raw) // 2 * 2]
    wire = b"".join(raw[i + 1 : i + 2] + raw[i : i + 1] for i in range(0, len(raw), 2))
    out = []
    if kind in FLOAT_FIELDS:
        count = FLOAT_FIELDS[kind]
        size = 4 * count
        period = TICKS_PER_SECOND // rate if rate > 0 else 0
        for index in range(len(wire) // size):
            values = struct.unpack(">%df" % count, wire[index * size : (index + 1) * size])
            row = "%s; " + "; ".join(["%.6f"] * count) + ";\n"
            out.append(row % ((time_text(start + index * period),) + values))
    elif kind == "subframeBackchannelSample":
        period = TICKS_PER_SECOND // rate if rate > 0 else 0
        for index in range(len(wire) // 64):
            values = struct.unpack(">8d", wire[index * 64 : (index + 1) * 64])
            row = "%s; " + "; ".join(["%.16g"] * 8) + ";\n"
            out.append(row % ((time_text(start + index * period),) + values))
    elif kind == "smPayload":
        for index in range(len(wire) // 24):
            values = struct.unpack(">QIIII", wire[index * 24 : (index + 1) * 24])
            out.append("%d; %d; %d; %d; %d\n" % values)
    elif kind == "qmdPayload":
        for index in range(len(wire) // 26):
            stamp, x, y, local_max, wedge, word = struct.unpack(">QfffHI", wire[index * 26 : (index + 1) * 26])
            columns = (stamp, (stamp >> 8) & 0xFFFFFFFF, x, y, local_max, wedge)
            columns += ((word >> 11) & 0x1FFFF, word & 0x7FF, word)
            out.append("%d; %d; %.6f; %.6f; %.6f; %d; %d; %d; %d;\n" % columns)
    elif kind == "text":
        offset = 0
        while offset < len(wire) - 1 and offset + 12 <= len(wire):
            stamp, length = struct.unpack(">QI", wire[offset : offset + 12])
            if offset + 12 + length > len(wire):
                break
            text = wire[offset + 12 : offset + 12 + length].split(b"\0")[0].decode("utf-8")
            out.append("%s; %s\n" % (time_text(stamp), text))
            offset += 12 + length
    else:
        size, value_format = DIGITAL[kind]
        for index in range(len(wire) // size):
            record = wire[index * size : (index + 1) * size]
            (stamp,) = struct.unpack(">Q", record[:8])
            (value,) = struct.unpack(value_format, record[8:])
            out.append("%s; %d\n" % (time_text(stamp), value))
    sys.stdout.write("".join(out))


main()
