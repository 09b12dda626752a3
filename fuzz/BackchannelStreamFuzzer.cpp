// The subframe controller's back channel as the recorder writes it: a
// signal-stream block (as the data callback hands it over) for the back
// channel's writer, which encrypts each sample or CSV line into its record.
// The first byte picks CSV or binary files (bit 7) and whether it is the
// stream's last block (bit 6); the rest is the block.
#include "ThreadEnd.h"

#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "Veltrano3/signalstreams/TssSubframeBackchannelStreamWriter.h"

#include "FuzzApplication.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {


QTemporaryDir& workFolder()
{
    static QTemporaryDir* folder =
        new QTemporaryDir(QDir::tempPath() + QStringLiteral("/BackchannelStreamFuzzer.XXXXXX"));
    return *folder;
}

void emptyWorkFolder()
{
    QDir folder(workFolder().path());
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QApplication* application = [] {
        // Qt's own event dispatcher for the writer's thread, as for the
        // other recorder writers (see ProgramFilesFuzzer).
        QApplication* made = FuzzApplication::ensure("BackchannelStreamFuzzer", true);
        if (!workFolder().isValid())
            std::abort();
        return made;
    }();
    (void)application;
    if (size < 1)
        return 0;
    emptyWorkFolder();
    // Any handle but "none": the writer only hands it back to the library.
    auto writer = std::make_unique<CTssSubframeBackchannelStreamWriter>(1, "backchannel", "none", 4096);
    const pid_t workerThread = threadIdOf(writer.get());
    writer->m_fileFormat = data[0] & 0x80 ? 1 : 0;
    writer->setDataPath(workFolder().path());
    TLV_CAL::CTssPacketInfo info(7, QStringLiteral("subframeBackchannelSample"), QString(), 1, data[0] & 0x40 ? 1 : 0,
                                 0, 1, 32000000000ull, 64000000000ull, 1.0, 2.0, 1000);
    const QByteArray block(reinterpret_cast<const char*>(data + 1), int(size - 1));
    writer->processPackage(info, block);
    info.blockNumber = 2;
    writer->processPackage(info, block);
    writer->finish();
    writer.reset();
    waitForThreadEnd(workerThread);
    return 0;
}
