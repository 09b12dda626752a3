#pragma once

#include "QmdSim/ImageEncoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QmdSim {

using Bytes = std::vector<std::uint8_t>;

// The three record kinds the device sends, eight characters each.
extern const char* const StreamOn;
extern const char* const LocalMax;
extern const char* const WedgePos;

// One RTP datagram as the device lays it out: byte 0 = version 2, X and CC,
// byte 1 = marker and payload type, a 12-bit fragment index in the sequence
// number, SSRC "QMD ", the kind as two CSRC words, an optional 0xBEDE header
// extension with the image size and the payload.
struct Fragment
{
    std::string kind = StreamOn;
    std::uint16_t index = 0;
    bool marker = false;
    Bytes payload;
    // Image size elements: 0x11 columns, 0x12 rows (the device's nibble order).
    std::optional<std::uint16_t> columns;
    std::optional<std::uint16_t> rows;
    // Upper four bits of the sequence number, which carry no meaning.
    std::uint8_t sequenceHigh = 0;
    std::uint32_t timestamp = 0;
    std::string ssrc = "QMD ";
    std::uint16_t profile = 0xBEDE;
    // Forced values for faulty datagrams; unset means consistent.
    std::optional<std::uint8_t> csrcCount;
    std::optional<std::uint16_t> extensionWords;
    bool extension = false;

    Bytes datagram() const;
};

// An image compressed and cut into fragments of at most 'fragmentSize'
// payload bytes, the marker on the last; every fragment carries the size.
std::vector<Fragment> imageFragments(const Bytes& compressed, std::uint32_t rows, std::uint32_t columns,
                                     std::size_t fragmentSize);

// One measured point of a position packet.
struct PositionPoint
{
    std::uint16_t wedge = 0;
    std::uint16_t rawPosition = 0; // 11 bits
    std::uint32_t signalToNoise = 0; // 18 bits
    std::uint8_t junk = 0; // bits 29 to 31, never evaluated
};

// LOCALMAX fragments of big-endian words (raw position in bits 0 to 10,
// signal-to-noise ratio in bits 11 to 28), then WEDGEPOS fragments of
// big-endian 16-bit indices, the marker on the last WEDGEPOS fragment.
std::vector<Fragment> positionFragments(const std::vector<PositionPoint>& points, std::size_t fragmentSize);

} // namespace QmdSim
