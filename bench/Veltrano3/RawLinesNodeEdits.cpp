// The raw-lines node of a simulated controller's job of 100,000 elements:
// the time from an edit of the model to the redrawn geometry (the commit
// serialises, decodes and pushes its undo command), the bytes an undo step
// holds, and the selection writes (count and bytes sent) while a selection
// frame sweeps over 10,000 vertices.
#include "ProgramWithController.h"

#include "QorSim/FrameLog.h"
#include "Vectane/document/RawLines.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/RawLinesSceneNode.h"

#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"

#include <QElapsedTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const char* const SelectionPath = "usr.job.Lines..opt.selectedOpcodeIndices";

void appendCommand(std::vector<uint8_t>& bytes, uint16_t command, float x, float y)
{
    auto word = [&bytes](uint16_t value) {
        bytes.push_back(uint8_t(value >> 8));
        bytes.push_back(uint8_t(value & 0xFF));
    };
    word(command);
    for (float value : {x, y, 0.0f}) {
        quint32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        word(uint16_t(bits >> 16));
        word(uint16_t(bits & 0xFFFF));
    }
}

// Paths of 100 vertices; vertex i at x = i.
std::vector<uint8_t> elements(int count)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        appendCommand(bytes, i % 100 == 0 ? 0x7426 : 0x7427, float(i), float(i % 2));
    return bytes;
}

CProgramWithController& program()
{
    static CProgramWithController* instance = new CProgramWithController(
        [](QorSim::CSimulator&, QorSim::CDefaultCommands&, QorSim::CNodeTree& tree) {
            tree.loadRawLinesJobFixture(elements(100000));
            tree.add("usr.job.Lines.", "exec", "VAR:STRING", QorSim::CSimValue::string("Run"));
            tree.addRawLinesOptionSet("usr.job.Lines", true);
        });
    return *instance;
}

std::unique_ptr<CRawLinesSceneNode> openNode(benchmark::State& state)
{
    CProgramWithController& p = program();
    if (!p.controller) {
        state.SkipWithError("no simulated controller");
        return nullptr;
    }
    CSelectionNodeCreationGuard::setKey(QStringLiteral("bench_RawLinesNodeEdits-%1").arg(QCoreApplication::applicationPid()));
    auto* job = qobject_cast<TLV_CAL::CAbstractJobNode*>(p.controller->getNode(QStringLiteral("usr.job.Lines")));
    if (!job) {
        state.SkipWithError("no raw-lines job");
        return nullptr;
    }
    auto node = std::make_unique<CRawLinesSceneNode>(nullptr, nullptr);
    node->setJobNode(job);
    node->sceneNodeAdded(0);
    node->setEditing(true);
    return node;
}

void CommitEditOnLargeModel(benchmark::State& state)
{
    std::unique_ptr<CRawLinesSceneNode> node = openNode(state);
    if (!node)
        return;
    QUndoStack* stack = CVeltranoLifetimeManager::getUndoStack();
    auto* data = qobject_cast<TLV_CAL::CBinVariableNode*>(
        program().controller->getNode(QStringLiteral("usr.job.Lines..data")));
    // The command keeps the value before and after the edit; a move keeps the size.
    const double undoBytes = data ? 2.0 * double(data->getValue().size()) : 0.0;
    double lastMs = 0.0;
    for (auto _ : state) {
        const uint before = node->geometryComponent()->vertexCount();
        QElapsedTimer wall;
        wall.start();
        // Moving one vertex: the whole stream is written and drawn again.
        node->rawLines()->setPosition(50, Vectane::TPoint(1.0f, 2.0f, 0.0f));
        node->commitRawLines(QStringLiteral("move"));
        lastMs = double(wall.nsecsElapsed()) / 1e6;
        state.SetIterationTime(lastMs / 1e3);
        if (node->geometryComponent()->vertexCount() != before)
            state.SkipWithError("geometry not redrawn");
        BenchSupport::runUntil([] { return true; });
    }
    if (stack)
        stack->clear();
    state.counters["edit_to_redrawn_ms"] = lastMs;
    state.counters["undo_step_bytes"] = undoBytes;
}
BENCHMARK(CommitEditOnLargeModel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void SelectionFrameSweep(benchmark::State& state)
{
    std::unique_ptr<CRawLinesSceneNode> node = openNode(state);
    if (!node || !node->selectedOpcodeIndexVariable()) {
        if (node)
            state.SkipWithError("no selection variable");
        return;
    }
    const int steps = 100;
    double writes = 0.0;
    double bytes = 0.0;
    for (auto _ : state) {
        const size_t start = program().simulator.frames().frames().size();
        // The band grows by 100 vertices per mouse move, up to 10,000.
        for (int step = 1; step <= steps; ++step)
            node->selectInRect(QRectF(-0.5, -0.5, step * 100.0, 2.0));
        BenchSupport::runUntil([] { return true; });
        const auto frames = program().simulator.frames().frames();
        writes = 0.0;
        bytes = 0.0;
        for (size_t i = start; i < frames.size(); ++i) {
            if (frames[i].command != "ND_Set" || !frames[i].isRequest())
                continue;
            writes += 1.0;
            bytes += 2.0 * double(frames[i].words.size());
        }
        node->deselectAll();
    }
    state.counters["selection_writes"] = writes;
    state.counters["bytes_sent"] = bytes;
}
BENCHMARK(SelectionFrameSweep)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
