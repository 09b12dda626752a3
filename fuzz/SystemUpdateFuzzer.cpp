// A system update package as the maintenance page unpacks it: the input is
// the ZIP file the user chose, whose root-filesystem, FPGA and firmware
// entries are unpacked into temporary files (at most 1 MiB in all here).
#include "FuzzCheck.h"

#include "TLV_CAL/packages/ZipArchiveReader.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/maintenance/MaintenanceEnvironment.h"
#include "Veltrano3/maintenance/SystemUpdate.h"

#include "FuzzApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {


QTemporaryDir& workFolder()
{
    static QTemporaryDir* folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/SystemUpdateFuzzer.XXXXXX"));
    return *folder;
}

// The page, made once: the extraction uses only its update.
CControllerRootNodeWidget& page()
{
    static CControllerRootNodeWidget* made = [] {
        CMaintenanceEnvironment environment;
        environment.logFolder = workFolder().path();
        environment.configurationFolder = workFolder().path();
        auto* widget = new CControllerRootNodeWidget(nullptr, environment);
        widget->systemUpdate()->setExtractionLimit(1024 * 1024);
        return widget;
    }();
    return *made;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The size of the last entry of a kind, -1 when the package has none.
template <class Matches>
int64_t lastSize(const TLV_CAL::CZipArchiveReader& reader, Matches matches)
{
    int64_t size = -1;
    for (const auto& entry : reader.entries())
        if (matches(entry.name))
            size = int64_t(entry.size);
    return size;
}

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so.1\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QApplication* application = [] {
        QApplication* made = FuzzApplication::ensure("SystemUpdateFuzzer");
        if (!workFolder().isValid())
            std::abort();
        return made;
    }();
    (void)application;

    const QString path = workFolder().filePath(QStringLiteral("update.zip"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    TLV_CAL::CZipArchiveReader reader(path.toStdString());
    reader.listEntries();
    CSystemUpdate* update = page().systemUpdate();
    QString failure;
    if (!update->extractUpdateFiles(reader, &failure)) {
        FUZZ_CHECK(!failure.isEmpty());
        return 0;
    }
    // Each kind's file holds its last entry whole, as the package declares it.
    const struct
    {
        int64_t expected;
        QTemporaryFile* file;
    } kinds[] = {
        {lastSize(reader, [](const std::string& entry) { return endsWith(entry, ".swu") && startsWith(entry, "QOR4_rootfs"); }),
         update->buildrootUpdateFile()},
        {lastSize(reader,
                  [](const std::string& entry) {
                      return endsWith(entry, ".swu") && startsWith(entry, "QOR") &&
                             entry.find("FPGA") != std::string::npos;
                  }),
         update->fpgaUpdateFile()},
        {lastSize(reader, [](const std::string& entry) { return endsWith(entry, ".swu") && startsWith(entry, "fw"); }),
         update->firmwareUpdateFile()},
    };
    for (const auto& kind : kinds) {
        if (kind.expected < 0)
            continue;
        FUZZ_CHECK(kind.file);
        FUZZ_CHECK(QFileInfo(kind.file->fileName()).size() == kind.expected);
    }
    return 0;
}
