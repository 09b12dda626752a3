// Scanning a plug-in folder of 50 files: two plug-ins and 48 other files of a
// few MB each. The lifetime manager starts once (its options name the
// folder); each iteration creates a plug-in manager, which scans and loads.
#include "ProgramEnvironment.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Copies the two plug-ins and writes the 48 data files, stopping at the first failure. The folder
// must exist and be fresh, since QFile::copy does not overwrite a file.
bool fillFolder(const QString& folder)
{
    for (const char* plugin : {"RecordingBasePlugin", "NavigatorFilterPlugin"}) {
        const QString name = QStringLiteral("lib%1.so").arg(QLatin1String(plugin));
        if (!QFile::copy(QStringLiteral(VELTRANO_TEST_PLUGINS "/") + name, folder + QLatin1Char('/') + name))
            return false;
    }
    QByteArray content(3 * 1024 * 1024, '\0');
    // The bytes follow a repeating pattern: index 0 gives 0, index 1 gives 131 >> 3 = 16, index 2
    // gives 262 >> 3 = 32. The largest product is about 412 million, which still fits an int.
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 131) >> 3);
    for (int i = 0; i < 48; ++i) {
        QFile file(folder + QStringLiteral("/data%1.bin").arg(i));
        // A short write, for example on a full disk, counts as a failure too; the files need 48 *
        // 3 = 144 MiB.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    return true;
}

void BM_PluginFolderScan(benchmark::State& state)
{
    QTemporaryDir home;
    prepareProgramEnvironment(home, "offscreen");
    static int argc = 1;
    static char name[] = "bench_PluginFolderScan";
    static char* argv[] = {name, nullptr};
    // A local object here, so the lifetime manager has to be deleted before this function returns.
    // The home folder is declared earlier and therefore removed later.
    QApplication application(argc, argv);
    nameProgram();

    const QString folder = home.filePath(QStringLiteral("plugins"));
    // The path contains the organisation name, so nameProgram() must have run before it is put
    // together.
    const QString config = home.path() + QStringLiteral("/Documents/") + QCoreApplication::organizationName()
        + QStringLiteral("/Veltrano/Config");
    if (!QDir().mkpath(folder) || !QDir().mkpath(config) || !fillFolder(folder)) {
        state.SkipWithError("the plug-in folder could not be filled");
        return;
    }
    // The temporary QSettings object writes the file when it is destroyed at the end of this
    // statement, so the setting is on disk before the manager starts.
    QSettings(config + QStringLiteral("/Veltrano.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Plugins/Path"), QStringList {folder});

    CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance();
    manager->setResourceFolders(home.path() + QStringLiteral("/Messages"),
                                home.path() + QStringLiteral("/Translations"));
    manager->initPrepare();
    // A count of exactly 2 shows that the folder setting was picked up and that none of the data
    // files was taken for a plug-in.
    if (!CVeltranoLifetimeManager::getPluginManager()
        || CVeltranoLifetimeManager::getPluginManager()->getPluginCount() != 2) {
        state.SkipWithError("the plug-ins were not loaded");
        return;
    }
    // The manager is local to the loop body, so its destruction is timed along with the scan.
    for (auto _ : state) {
        CPluginManager scan;
        benchmark::DoNotOptimize(scan.getPluginCount());
    }
    manager->process_mainWindowDestroying(manager->getMainWindow());
    delete manager;
}

} // namespace

BENCHMARK(BM_PluginFolderScan)->Unit(benchmark::kMillisecond);
