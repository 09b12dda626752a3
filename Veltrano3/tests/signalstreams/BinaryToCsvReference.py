#!/usr/bin/env python3
"""Expected CSV text of a binary signal-stream recording, written with
Python's own % formatting, for the converter's tests.

Usage: BinaryToCsvReference.py RECORDING [PASS_PHRASE] > csv
Exits with 2 when the recording's type has no conversion. An encrypted
recording (the back channel's) is decrypted record by record with the openssl
tool, under the key that EVP_BytesToKey (SHA-1, one round) derives from the
record's salt and the pass phrase's first UTF-16LE bytes (one per character).
"""
import hashlib
import struct
import subprocess
import sys

TIME_COLUMNS = "Timestamp; Timestamp (days:hours:minutes:seconds:milliseconds); "


def time_text(ticks):
    ms = ticks // 32000000
    s, minutes = ms // 1000, ms // 60000
    hours = minutes // 60
    return "%01d:%02d:%02d:%02d:%03d" % (hours // 24, hours % 24, minutes % 60, s % 60, ms % 1000)


CONVERTED = (
    "mmCartesianSample",
    "degActuatorSample",
    "mmCartesianLine",
    "degMmActuatorSample",
    "pyrometerVoltage",
    "smPayload",
    "qmdPayload",
    "digital16bit",
    "digital32bit",
    "text",
)


def records(data, size):
    return [data[i : i + size] for i in range(0, len(data) // size * size, size)]


def decrypt(record, phrase):
    salt = record[:8]
    data = phrase.encode("utf-16-le")[: len(phrase)]
    first = hashlib.sha1(data + salt).digest()
    second = hashlib.sha1(first + data + salt).digest()
    key, iv = first[:16], first[16:20] + second[:12]
    done = subprocess.run(
        ["openssl", "enc", "-d", "-aes-128-cbc", "-nosalt", "-K", key.hex(), "-iv", iv.hex()],
        input=record[8:],
        capture_output=True,
    )
    return done.stdout if done.returncode == 0 else None


def text_of(plain):
    return plain.split(b"\0")[0]


def encrypted(data, phrase):
    """The CSV text of an encrypted recording, or None when it is none."""
    header = [decrypt(data[i * 88 : (i + 1) * 88], phrase) for i in range(5)] if len(data) >= 440 else [None]
    if all(plain is not None and len(plain) == 64 for plain in header):
        length, kind, start, _end, rate = [text_of(plain) for plain in header]
        if kind.decode("latin-1") != "subframeBackchannelSample":
            sys.exit(2)
        out = [TIME_COLUMNS + "SF0; SF1; SF2; SF3; SF4; SF5; SF6; SF7;\n"]
        start, period = int(start), 32000000000 // int(rate)
        for i, r in enumerate(records(data[440:], 88)):
            t = start + i * period
            values = struct.unpack("<8d", decrypt(r, phrase))
            out.append(("%d; %s; " + "; ".join(["%.16g"] * 8) + ";\n") % ((t, time_text(t)) + values))
        return "".join(out).encode("utf-8")
    if len(data) >= 216 and decrypt(data[:216], phrase) is not None:
        return b"".join(text_of(decrypt(r, phrase)) for r in records(data, 216))
    return None


def main():
    data = open(sys.argv[1], "rb").read()
    phrase = sys.argv[2] if len(sys.argv) > 2 else "quimbtel"
    (length,) = struct.unpack("<i", data[:4])
    kind = data[4 : 4 + length].split(b"\0")[0].decode("utf-8", "replace") if 0 <= length <= len(data) else ""
    if kind not in CONVERTED:
        text = encrypted(data, phrase)
        if text is None:
            sys.exit(2)
        sys.stdout.buffer.write(text)
        return
    start, _end, rate = struct.unpack("<QQi", data[4 + length : 24 + length])
    body = data[24 + length :]
    out = []
    if kind in ("mmCartesianSample", "degActuatorSample"):
        out.append(TIME_COLUMNS + "X; Y; Z;\n")
        period = 32000000000 // rate
        for i, r in enumerate(records(body, 12)):
            t = start + i * period
            out.append("%d; %s; %.6f; %.6f; %.6f;\n" % ((t, time_text(t)) + struct.unpack("<fff", r)))
    elif kind == "mmCartesianLine":
        out.append(TIME_COLUMNS + "X; Y;\n")
        period = 32000000000 // rate
        for i, r in enumerate(records(body, 8)):
            t = start + i * period
            out.append("%d; %s; %.6f; %.6f;\n" % ((t, time_text(t)) + struct.unpack("<ff", r)))
    elif kind == "degMmActuatorSample":
        out.append(TIME_COLUMNS + "PEM0; PEM1; PEM2; PEM3; Z;\n")
        period = 32000000000 // rate
        for i, r in enumerate(records(body, 20)):
            t = start + i * period
            out.append("%d; %s; %.6f; %.6f; %.6f; %.6f; %.6f;\n" % ((t, time_text(t)) + struct.unpack("<5f", r)))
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
