#pragma once

#include "support/TssFixture.h"

#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace StreamWriterTests {

constexpr quint64 TicksPerMillisecond = 32000000ULL;

// A packet description as the controller layer makes it.
TLV_CAL::CTssPacketInfo packet(int block, quint64 start, quint64 end, int samplesPerSecond = 1000,
                               int totalBlockCount = 0, int integerTimeStamps = 1);
// Samples of the simulator's generator, in the layout the controller layer
// hands over (host-order words).
QByteArray generated(const QString& type, int firstSample, int count, quint64 ticksPerSample = TicksPerMillisecond,
                     quint64 startTick = 0);
// Big-endian wire bytes in the layout the controller layer hands over.
QByteArray fromWire(const std::vector<uint8_t>& wire);

// Every whole sample's 32-bit fields, one after the other, little-endian
// (a lone last byte belongs to no word).
QByteArray littleEndianFields(const QByteArray& payload, int bytesPerSample);

QByteArray readFile(const QString& path);
quint64 little64(const QByteArray& bytes, int offset);
// The folder's file names, sorted.
QStringList filesIn(const QString& folder);

// The rows that the Python reference prints for one packet.
QByteArray pythonRows(const QString& type, int samplesPerSecond, quint64 start, const QByteArray& payload);

// The writers' messages among the debug lines captured so far (the
// controller layer traces on its own threads meanwhile).
QStringList writerMessages();

// The column header of a type's CSV files.
QByteArray csvHeader(const QString& type);

// Stream type of every writer type, and a channel of the simulated
// controller of that type with the same name.
const QStringList& streamTypes();

// A controller connected to the simulator, whose channels include one per
// stream type (named after it), the digital 16-bit channel "X" and the
// cartesian channel "CommandedScannerPositionXYZ"; and a temporary folder.
class CStreamWriterTest : public TLV_CAL_Tests::CTssTest
{
protected:
    void SetUp() override;

    // A writer of the type's class, made through its meta-object as the
    // recorder makes it, with the folder as data path, its connection open.
    std::unique_ptr<CTssGenericStreamWriter> makeWriter(const QString& channel, const QString& type, int format,
                                                        qint64 maxFileSize = 268435456, const QString& path = {});

    // The connected controller's.
    HController handle() const;

    QTemporaryDir folder;
};

} // namespace StreamWriterTests
