// The program's readers of signal-stream blocks and of the correction
// wizard's files. The first byte picks the reader, the rest is its input:
//   0     a signal-stream block (as the data callback hands it over: 16-bit
//         words in host order) for one recorder writer; the next byte picks
//         the writer (low four bits), CSV or binary files (bit 7) and whether
//         it is the stream's last block (bit 6)
//   1     a correction file the import page scans for its subframes
//   2, 3  the focus measurement and Z mapping texts of the wizard
#include "FuzzCheck.h"
#include "ThreadEnd.h"

#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "Veltrano3/signalstreams/TssActuatorPemgStreamWriter.h"
#include "Veltrano3/signalstreams/TssActuatorPositionStreamWriter.h"
#include "Veltrano3/signalstreams/TssDigital16BitStreamWriter.h"
#include "Veltrano3/signalstreams/TssDigital32BitStreamWriter.h"
#include "Veltrano3/signalstreams/TssMmCartesianLineStreamWriter.h"
#include "Veltrano3/signalstreams/TssMmCartesianSampleStreamWriter.h"
#include "Veltrano3/signalstreams/TssPyrometerTempStreamWriter.h"
#include "Veltrano3/signalstreams/TssQmdPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssSmPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssTextStreamWriter.h"
#include "Veltrano3/wizard/Focus2DMeasureTableModel.h"
#include "Veltrano3/wizard/ImportPage.h"
#include "Veltrano3/wizard/ZMappingTableModel.h"

#include "FuzzApplication.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {


QTemporaryDir& workFolder()
{
    static QTemporaryDir* folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/ProgramFilesFuzzer.XXXXXX"));
    return *folder;
}

void emptyWorkFolder()
{
    QDir folder(workFolder().path());
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
}

// A writer of the recorder for each channel type it records.
std::unique_ptr<CTssGenericStreamWriter> makeWriter(int kind)
{
    // Any handle but "none": the writers only hand it back to the library.
    const HController handle = 1;
    const qint64 maximumFileSize = 4096; // small, so that inputs roll over files
    switch (kind) {
    case 0: return std::make_unique<CTssMmCartesianSampleStreamWriter>(handle, "samples", "mm", maximumFileSize);
    case 1: return std::make_unique<CTssDigital16BitStreamWriter>(handle, "digital16", "none", maximumFileSize);
    case 2: return std::make_unique<CTssDigital32BitStreamWriter>(handle, "digital32", "none", maximumFileSize);
    case 3: return std::make_unique<CTssSmPayloadStreamWriter>(handle, "payload", "none", maximumFileSize);
    case 4: return std::make_unique<CTssQmdPayloadStreamWriter>(handle, "qmd", "none", maximumFileSize);
    case 5: return std::make_unique<CTssTextStreamWriter>(handle, "text", "none", maximumFileSize);
    case 6: return std::make_unique<CTssActuatorPositionStreamWriter>(handle, "actuator", "deg", maximumFileSize);
    case 7: return std::make_unique<CTssActuatorPemgStreamWriter>(handle, "pemg", "deg", maximumFileSize);
    case 8: return std::make_unique<CTssMmCartesianLineStreamWriter>(handle, "lines", "mm", maximumFileSize);
    case 9: return std::make_unique<CTssPyrometerTempStreamWriter>(handle, "pyrometer", "none", maximumFileSize);
    default: return nullptr;
    }
}

void streamBlock(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    std::unique_ptr<CTssGenericStreamWriter> writer = makeWriter(data[0] & 15);
    if (!writer)
        return;
    const pid_t workerThread = threadIdOf(writer.get());
    writer->m_fileFormat = data[0] & 0x80 ? 1 : 0;
    writer->setDataPath(workFolder().path());
    TLV_CAL::CTssPacketInfo info(7, QStringLiteral("channel"), QString(), 1, data[0] & 0x40 ? 1 : 0, 0, 1,
                                 32000000000ull, 64000000000ull, 1.0, 2.0, 1000);
    const QByteArray block(reinterpret_cast<const char*>(data + 1), int(size - 1));
    writer->processPackage(info, block);
    info.blockNumber = 2;
    writer->processPackage(info, block);
    writer->finish();
    writer.reset();
    waitForThreadEnd(workerThread);
}

void correctionFile(const uint8_t* data, size_t size)
{
    const QString path = workFolder().filePath(QStringLiteral("correction.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    CImportPage::scanSubframes(path);
}

template <class Model>
void measureText(const uint8_t* data, size_t size)
{
    Model model;
    model.fromText(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    const QString written = model.toText();
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column), Qt::DisplayRole);
}

} // namespace

// Fontconfig reads the system's font set once, the first time a text is laid
// out (a message box), and keeps it where the leak check does not look.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so.1\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QApplication* application = [] {
        // Qt's own event dispatcher for the writers' threads, as for the
        // stream handler's (see QmdStreamFuzzer).
        QApplication* made = FuzzApplication::ensure("ProgramFilesFuzzer", true);
        if (!workFolder().isValid())
            std::abort();
        // The wizard's readers tell of a malformed text in a message box: it
        // is answered as soon as its own event loop runs.
        auto* answer = new QTimer(made);
        answer->setInterval(0);
        QObject::connect(answer, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        answer->start();
        return made;
    }();
    (void)application;
    if (size < 1)
        return 0;
    emptyWorkFolder();
    switch (data[0]) {
    case 0: streamBlock(data + 1, size - 1); break;
    case 1: correctionFile(data + 1, size - 1); break;
    case 2: measureText<CFocus2DMeasureTableModel>(data + 1, size - 1); break;
    case 3: measureText<CZMappingTableModel>(data + 1, size - 1); break;
    default: break;
    }
    return 0;
}
