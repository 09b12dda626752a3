#pragma once

#include <QByteArray>

// Conversion of one part (0 to 3) of a packet whose samples are a fixed number
// of big-endian 32-bit floats without a time stamp of their own. A packet of
// n samples is split at multiples of n / 4; part 3 takes the rest. Safe to run
// on any thread.
namespace TssFloatSampleConversion {

// The samples' fields, each little-endian.
QByteArray binaryPart(const char* data, int size, int part, int fieldCount);
// One row "time; field; ...;\n" per sample, six decimals, in the C locale;
// sample i of the packet is timed packetStart + i * period.
QByteArray csvPart(const char* data, int size, int part, int fieldCount, quint64 packetStart, quint64 period);

} // namespace TssFloatSampleConversion
