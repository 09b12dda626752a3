// The raw-lines table model on a connected controller. Targets at 10^5
// points: one cell edit blocks the GUI thread under 100 ms; the notification
// of the model's own write is handled under 50 ms; painting a screen of rows
// costs the same at any scroll position and data size. Also reported: the
// memory that 100 undo entries of cell edits hold, the time and resident
// growth of undoing 100 cell edits at 10^6 points (goals 10 s and 200 MB),
// and the resident growth over ten imports of 10^6 then 10^4 points (goal
// 50 MB between the first cycle and the last).
#include "BenchSession.h"

#include "QorSim/NodeSetCommands.h"
#include "QorWidgets/commands/SetNodeBinValueCommand.h"
#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "QorWidgets/helpers/NodeValueHelpers.h"
#include "QorWidgets/interfaces/UndoStack.h"
#include "QorWidgets/tables/QorRawLinesTableModel.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>

namespace {

class BenchHost : public QObject, public IUndoStack
{
    Q_OBJECT
    Q_INTERFACES(IUndoStack)

public:
    QUndoStack* getUndoStack() override { return &stack; }
    QUndoStack stack;
};

// Paths of 100 3D points each, big-endian words.
std::vector<uint8_t> lineData(int points)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(points) * 14);
    auto word = [&](uint16_t w) {
        bytes.push_back(uint8_t(w >> 8));
        bytes.push_back(uint8_t(w & 0xFF));
    };
    auto number = [&](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        word(uint16_t(bits >> 16));
        word(uint16_t(bits & 0xFFFF));
    };
    for (int i = 0; i < points; ++i) {
        word(i % 100 == 0 ? 0x7426 : 0x7427);
        number(float(i % 100));
        number(float(i / 100));
        number(0.0f);
    }
    return bytes;
}

long residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// A controller whose raw-lines job holds `points` points, and the model bound to it.
struct RawLinesSession
{
    QorWidgetsBench::Session session;
    std::shared_ptr<QorSim::CNodeTree> tree;
    BenchHost host;
    QorRawLinesTableModel model;
    HNodeObject data = -1;

    bool start(int points)
    {
        QorWidgetsBench::application();
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        session.simulator = std::make_unique<QorSim::CSimulator>(options);
        tree = std::make_shared<QorSim::CNodeTree>();
        tree->loadFixture();
        tree->loadRawLinesJobFixture({});
        if (!session.simulator->start())
            return false;
        QorSim::installDefaultCommands(*session.simulator);
        session.nodes = QorSim::installNodeTreeCommands(*session.simulator, tree);
        auto writes = QorSim::installNodeSetCommands(*session.simulator);
        writes->setValueStore(tree);
        writes->setEchoNodeModified(true);
        session.ctrl = DetectRemoteController(session.simulator->address().c_str(), session.simulator->discoveryPort());
        if (session.ctrl <= 0 || EnableVariableCache(session.ctrl) != 0)
            return false;
        for (int i = 0; i < 3000 && data == -1; ++i) {
            data = GetNodeFromCache(session.ctrl, "usr.job.Lines..data");
            QThread::msleep(10);
        }
        // The points go to the node as a write, as an import would send them.
        const std::vector<uint8_t> bytes = lineData(points);
        QByteArray hostOrder(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        CRawLinesHelper::convertFromControllerEndianess(CRawLinesHelper::controllerByteOrder(), hostOrder);
        if (!setBinaryNodeValue(session.ctrl, data, hostOrder))
            return false;
        host.stack.setUndoLimit(100);
        model.setWidgetHost(&host);
        model.setNodeHandles(session.ctrl, data);
        return model.rowCount() == points;
    }
    // Writes `points` points to the node as an import does and lets the table
    // follow, as the node's change notification would.
    bool import(int points)
    {
        const std::vector<uint8_t> bytes = lineData(points);
        QByteArray hostOrder(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        CRawLinesHelper::convertFromControllerEndianess(CRawLinesHelper::controllerByteOrder(), hostOrder);
        if (!setBinaryNodeValue(session.ctrl, data, hostOrder) || !waitForWrites())
            return false;
        model.setNodeHandles(session.ctrl, data);
        return model.rowCount() == points;
    }
    bool waitForWrites()
    {
        const bool idle = CControllerTaskQueue::waitForIdle(session.ctrl, 120000);
        // The simulator stands in for the controller, a process of its own:
        // the frames it logs for tests do not count as the program's memory.
        session.simulator->frames().clear();
        return idle;
    }
    // 100 cell edits of one column spread over the table, written in groups
    // of ten as a user types them.
    void editHundredCells(int column, double firstValue)
    {
        for (int i = 0; i < 100; ++i) {
            model.setData(model.index(i * 7919 % model.rowCount(), column), firstValue + i);
            if (i % 10 == 9)
                waitForWrites();
        }
        waitForWrites();
    }
};

// One connected session per data size for the whole program: connecting and
// reading millions of points again for every run would dwarf the figures.
RawLinesSession* sessionFor(int points)
{
    static std::map<int, RawLinesSession*> sessions;
    RawLinesSession*& s = sessions[points];
    if (!s) {
        s = new RawLinesSession; // lives until the program ends
        if (!s->start(points))
            return nullptr;
    }
    s->host.stack.clear();
    return s->model.rowCount() == points ? s : nullptr;
}

void BM_RawLinesCellEdit(benchmark::State& state)
{
    RawLinesSession* session = sessionFor(int(state.range(0)));
    if (!session) {
        state.SkipWithError("no controller or data");
        return;
    }
    RawLinesSession& s = *session;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer blocked;
        blocked.start();
        s.model.setData(s.model.index(round * 997 % s.model.rowCount(), 3), 0.5 + round);
        state.SetIterationTime(double(blocked.nsecsElapsed()) / 1e9);
        ++round;
        // The writes themselves run off the GUI thread: not part of the figure.
        if (!s.waitForWrites()) {
            state.SkipWithError("writes did not finish");
            break;
        }
    }
}
BENCHMARK(BM_RawLinesCellEdit)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_RawLinesOwnWriteNotification(benchmark::State& state)
{
    RawLinesSession* session = sessionFor(int(state.range(0)));
    if (!session) {
        state.SkipWithError("no controller or data");
        return;
    }
    RawLinesSession& s = *session;
    s.model.setData(s.model.index(1, 4), 42.0);
    s.waitForWrites();
    for (auto _ : state)
        s.model.setNodeHandles(s.session.ctrl, s.data); // the echo of the own write: no reload
}
BENCHMARK(BM_RawLinesOwnWriteNotification)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RawLinesPaintScreenAtRandomScroll(benchmark::State& state)
{
    RawLinesSession* session = sessionFor(int(state.range(0)));
    if (!session) {
        state.SkipWithError("no controller or data");
        return;
    }
    RawLinesSession& s = *session;
    std::mt19937 random(7);
    const int screen = 40;
    std::uniform_int_distribution<int> top(0, s.model.rowCount() - screen);
    for (auto _ : state) {
        const int first = top(random);
        for (int row = first; row < first + screen; ++row)
            for (int column = 0; column < QorRawLinesTableModel::ColumnCount; ++column) {
                const QModelIndex index = s.model.index(row, column);
                for (int role : {Qt::DisplayRole, Qt::DecorationRole, Qt::TextAlignmentRole, Qt::ToolTipRole})
                    benchmark::DoNotOptimize(s.model.data(index, role));
            }
    }
    state.counters["rows"] = benchmark::Counter(double(state.iterations()) * screen, benchmark::Counter::kIsRate |
                                                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawLinesPaintScreenAtRandomScroll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_RawLinesUndoMemoryOfHundredEdits(benchmark::State& state)
{
    RawLinesSession* session = sessionFor(int(state.range(0)));
    if (!session) {
        state.SkipWithError("no controller or data");
        return;
    }
    RawLinesSession& s = *session;
    for (auto _ : state) {
        const long before = residentKilobytes();
        // Column 3: a Z other than 0 turns a 2D point into a longer 3D one
        // and shifts the rest of the stream, which no piece can share.
        s.editHundredCells(3, 1000.0);
        QSet<const char*> seen;
        qint64 held = 0;
        for (int i = 0; i < s.host.stack.count(); ++i)
            held += static_cast<const CSetNodeBinValueCommand*>(s.host.stack.command(i))->heldBytes(seen);
        state.counters["undo_MB"] = double(held) / (1024.0 * 1024.0);
        state.counters["resident_growth_MB"] = double(residentKilobytes() - before) / 1024.0;
    }
    state.counters["goal_resident_growth_MB"] = 200;
}
BENCHMARK(BM_RawLinesUndoMemoryOfHundredEdits)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100 cell edits, then all of them undone as a user would: each undo writes
// the node, whose notification reloads the table. Resident growth counts
// from before the edits.
void BM_RawLinesUndoHundredEdits(benchmark::State& state)
{
    RawLinesSession* session = sessionFor(int(state.range(0)));
    if (!session) {
        state.SkipWithError("no controller or data");
        return;
    }
    RawLinesSession& s = *session;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = residentKilobytes();
        s.editHundredCells(5, 2000.0);
        state.ResumeTiming();
        QElapsedTimer undoing;
        undoing.start();
        while (s.host.stack.canUndo()) {
            s.host.stack.undo();
            if (!s.waitForWrites()) {
                state.SkipWithError("writes did not finish");
                break;
            }
            s.model.setNodeHandles(s.session.ctrl, s.data); // the notification of the write
        }
        state.counters["undo_s"] = double(undoing.nsecsElapsed()) / 1e9;
        state.counters["resident_growth_MB"] = double(residentKilobytes() - before) / 1024.0;
    }
    state.counters["goal_undo_s"] = 10;
    state.counters["goal_resident_growth_MB"] = 200;
}
BENCHMARK(BM_RawLinesUndoHundredEdits)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Ten imports of 10^6 points, each followed by one of 10^4, as a user tries
// files one after the other: what the process holds after the last cycle
// beside what it held after the first. Goal: within 50 MB.
void BM_RawLinesImportCycles(benchmark::State& state)
{
    RawLinesSession* session = sessionFor(10000);
    if (!session) {
        state.SkipWithError("no controller or data");
        return;
    }
    RawLinesSession& s = *session;
    constexpr int Cycles = 10;
    for (auto _ : state) {
        long afterFirst = 0;
        long afterLast = 0;
        QElapsedTimer cycles;
        cycles.start();
        for (int cycle = 0; cycle < Cycles; ++cycle) {
            if (!s.import(1000000) || !s.import(10000)) {
                state.SkipWithError("import did not arrive");
                return;
            }
            (cycle == 0 ? afterFirst : afterLast) = residentKilobytes();
        }
        state.counters["cycle_s"] = double(cycles.nsecsElapsed()) / 1e9 / Cycles;
        state.counters["resident_after_first_MB"] = double(afterFirst) / 1024.0;
        state.counters["growth_over_cycles_MB"] = double(afterLast - afterFirst) / 1024.0;
    }
    state.counters["goal_growth_over_cycles_MB"] = 50;
}
BENCHMARK(BM_RawLinesImportCycles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

#include "RawLinesTableModel.moc"
