// A binary recording a user converts to CSV may be cut short, damaged or not
// a recording at all: the converter reads it in chunks and writes text of a
// size bounded by a multiple of the recording's.
#include "FuzzCheck.h"

#include "Veltrano3/signalstreams/BinaryToCsvConverter.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)prepared;
    QByteArray recording(reinterpret_cast<const char*>(data), int(size));
    QBuffer input(&recording);
    FUZZ_CHECK(input.open(QIODevice::ReadOnly));
    QByteArray text;
    QBuffer output(&text);
    FUZZ_CHECK(output.open(QIODevice::WriteOnly));
    // Small chunks, so that short inputs pass several of them.
    const CBinaryToCsvConverter converter(2, 3);
    converter.convert(input, output);
    // The longest line (a q-payload record of 26 bytes) is far shorter than
    // this; the column header line comes once.
    FUZZ_CHECK(text.size() <= 64 * qint64(size) + 256);
    return 0;
}
