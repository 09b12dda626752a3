#pragma once

#include <QtGlobal>

// Unsigned words of the stream's packets, most significant byte first.
inline quint32 read16(const unsigned char* bytes) { return quint32(bytes[0]) << 8 | bytes[1]; }

inline quint32 read32(const unsigned char* bytes) { return read16(bytes) << 16 | read16(bytes + 2); }
