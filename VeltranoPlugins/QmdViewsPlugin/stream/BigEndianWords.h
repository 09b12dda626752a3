#pragma once

#include <QtEndian>

// Unsigned words of the stream's packets, most significant byte first.
inline quint32 read16(const unsigned char* bytes) { return qFromBigEndian<quint16>(bytes); }

inline quint32 read32(const unsigned char* bytes) { return qFromBigEndian<quint32>(bytes); }
