// The job inspector walking a job of 1,000 nodes from the simulator (variable
// cache on), and the message log appending 10,000 messages with at most 1,000
// lines kept.
#include "QorWidgets/jobs/QorJobSelector.h"
#include "QorWidgets/text/QorLogger.h"
#include "QorWidgets/text/TlvTextEdit.h"

#include "BenchSession.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTextDocument>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace QorWidgetsBench;

constexpr int kJobNodes = 1000;

void BM_InspectJobOf1000Nodes(benchmark::State& state)
{
    application();
    Session session;
    if (!session.start(0)) {
        state.SkipWithError("simulator");
        return;
    }
    // The job, nine sets of 110 variables: 1,000 nodes with the job itself.
    QorSim::CNodeTree& tree = session.nodes->tree();
    std::vector<std::string> created{"usr.job.Big"};
    tree.add("usr.job", "Big", "JOB:Job");
    for (int set = 0; set < 9; ++set) {
        const std::string group = "usr.job.Big.S" + std::to_string(set);
        tree.add("usr.job.Big", "S" + std::to_string(set), "VAR:SET");
        created.push_back(group);
        for (int i = 0; i < 110; ++i) {
            tree.add(group, "V" + std::to_string(i), "VAR:INT32", QorSim::CSimValue::int32(i));
            created.push_back(group + ".V" + std::to_string(i));
        }
    }
    session.nodes->notifyCreated(created);
    tree.setValue("stat.job.SelectedNode", QorSim::CSimValue::string("usr.job.Big"));
    session.nodes->notifyModified("stat.job.SelectedNode");
    // Kovlink's cache takes both notifications on its own thread.
    const HNodeObject last = [&]() {
        for (int attempt = 0; attempt < 500; ++attempt) {
            const HNodeObject node = GetNodeFromCache(session.ctrl, "usr.job.Big.S8.V109");
            const HNodeObject selected = GetNodeFromCache(session.ctrl, "stat.job.SelectedNode");
            if (node != -1 && GetNodeValueStringLen(session.ctrl, selected) > 0)
                return node;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return HNodeObject(-1);
    }();
    if (last == -1) {
        state.SkipWithError("the job did not reach the cache");
        return;
    }

    QorJobSelector selector;
    selector.process_connectionStateChanged(session.ctrl);
    QTreeWidget* shown = nullptr;
    for (auto _ : state) {
        selector.inspect_job();
        shown = selector.inspector() ? selector.inspector()->findChild<QTreeWidget*>() : nullptr;
    }
    int items = 0;
    if (shown) {
        for (QTreeWidgetItemIterator it(shown); *it; ++it)
            ++items;
    }
    if (items != kJobNodes)
        state.SkipWithError("the inspector did not show the whole job");
    state.SetItemsProcessed(int64_t(state.iterations()) * kJobNodes);
}
BENCHMARK(BM_InspectJobOf1000Nodes)->Unit(benchmark::kMillisecond);

void BM_LoggerAppend10000Messages(benchmark::State& state)
{
    application();
    constexpr int kMessages = 10000;
    for (auto _ : state) {
        QorLogger logger;
        logger.set_max_lines(1000);
        logger.resize(600, 400);
        logger.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < kMessages; ++i)
            logger.insert_message("%s message %d", "controller", i);
        // The burst is done once its lines are laid out and shown.
        QCoreApplication::processEvents();
        logger.get_edit_box()->viewport()->repaint();
        if (logger.get_edit_box()->document()->blockCount() != 1000)
            state.SkipWithError("the log did not keep its last 1,000 lines");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
    state.counters["goal_ms"] = 100;
}
BENCHMARK(BM_LoggerAppend10000Messages)->Unit(benchmark::kMillisecond);

} // namespace
