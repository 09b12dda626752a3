// Raw-lines nodes from files. Targets: loading a 1 MB raw-lines file into a
// controller's job node takes under 1 s end to end on loopback (until the
// controller holds the bytes); a CSV file of 50,000 subpaths imports in under 2 s.
#include "BenchSession.h"

#include "QorSim/NodeSetCommands.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/options/ApplicationOptions.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Builds a stream of 14-byte points, each a command word and three floats, high byte first. The
// size is tested before each point, so the result ends on a whole point just past 1 MiB: 74,899
// points, or 1,048,586 bytes. The shift changes the content but not the length.
QByteArray pylFile(float shift)
{
    QByteArray bytes;
    auto word = [&](unsigned short w) {
        bytes.append(char(w >> 8));
        bytes.append(char(w & 0xFF));
    };
    // The float's bits are copied rather than cast, which keeps clear of aliasing rules, and the
    // high word goes first: 0.5 is 0x3F000000 and becomes the words 0x3F00 and 0x0000.
    auto number = [&](float value) {
        quint32 bits = 0;
        std::memcpy(&bits, &value, 4);
        word(static_cast<unsigned short>(bits >> 16));
        word(static_cast<unsigned short>(bits & 0xFFFF));
    };
    for (int i = 0; bytes.size() < 1024 * 1024; ++i) {
        word(i == 0 ? 0x7426 : 0x7427);
        number(float(i % 1000) + shift);
        number(float(i / 1000));
        number(0.0f);
    }
    return bytes;
}

// A short write counts as failure too. The file closes when the function returns, so callers can
// hand the path straight to a reader.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void BM_LoadOneMegabytePylIntoNode(benchmark::State& state)
{
    QorWidgetsBench::application();
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    auto tree = std::make_shared<QorSim::CNodeTree>();
    tree->loadFixture();
    tree->loadRawLinesJobFixture({0x74, 0x26});
    if (!simulator.start()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    QorSim::installDefaultCommands(simulator);
    auto nodes = QorSim::installNodeTreeCommands(simulator, tree);
    // The written values go to the same tree that the timed loop reads, which is how the benchmark
    // sees a file arrive.
    QorSim::installNodeSetCommands(simulator)->setValueStore(tree);
    const HController ctrl = DetectRemoteController(simulator.address().c_str(), simulator.discoveryPort());
    if (ctrl <= 0 || EnableVariableCache(ctrl) != 0) {
        state.SkipWithError("no controller");
        return;
    }
    QTemporaryDir folder;
    // The two files have equal size but different x values. Loading them in turn means the node
    // still holds the other file's bytes when a round starts, so the comparison cannot succeed on
    // leftovers of the round before.
    const QByteArray files[] = {pylFile(0.0f), pylFile(0.5f)};
    const QString paths[] = {folder.filePath("a.pyl"), folder.filePath("b.pyl")};
    TLV_Common::CApplicationOptions appOptions(folder.filePath("options.ini"));
    appOptions.createFloatOption("VectorImportParameters", "Flatness", 0.05);
    appOptions.createBooleanOption("VectorImportParameters", "RunOptimize", true);
    if (!writeFile(paths[0], files[0]) || !writeFile(paths[1], files[1])) {
        state.SkipWithError("cannot write the files");
        return;
    }
    HNodeObject job = -1;
    // Up to 500 tries 10 ms apart, about 5 s, for the node to appear in the cache; -1 means it is
    // not there yet.
    for (int i = 0; i < 500 && job == -1; ++i) {
        job = GetNodeFromCache(ctrl, "usr.job.Lines");
        QThread::msleep(10);
    }
    int round = 0;
    for (auto _ : state) {
        const int which = round++ % 2;
        if (!CRawLinesHelper::loadRawLinesFromFile(ctrl, job, paths[which], &appOptions, nullptr)) {
            state.SkipWithError("load failed");
            break;
        }
        // End to end: until the controller holds the file's bytes.
        for (;;) {
            std::string type;
            QorSim::CSimValue value;
            tree->nodeInfo("usr.job.Lines..data", type, value);
            // The sizes are compared first so that memcmp never reads past the shorter buffer.
            if (value.bytes.size() == size_t(files[which].size()) &&
                std::memcmp(value.bytes.data(), files[which].constData(), value.bytes.size()) == 0)
                break;
            QThread::usleep(200);
        }
    }
    DisconnectController(ctrl);
}
// Real time is needed because the load is partly waited for in sleeps, which CPU time would leave
// out. Six iterations load each file three times.
BENCHMARK(BM_LoadOneMegabytePylIntoNode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

// Each subpath is one M row and two L rows, 150,000 rows in all. Decimals use a comma, so the
// semicolon separates the fields: i = 501 gives x = 2,5 and y = 1,25.
void BM_ImportCsvOfFiftyThousandSubpaths(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("large.csv");
    QByteArray text;
    for (int i = 0; i < 50000; ++i) {
        const QByteArray x = QByteArray::number((i % 500) * 2) + ",5";
        const QByteArray y = QByteArray::number(i / 500) + ",25";
        text += "M;" + x + ";" + y + ";0;1\nL;" + x + ";" + y + ";1,5;1\nL;" + y + ";" + x + ";0;2\n";
    }
    if (!writeFile(path, text)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : state) {
        QByteArray data;
        QStringList messages;
        QString format;
        CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, 0.05, data, messages, format);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_ImportCsvOfFiftyThousandSubpaths)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
