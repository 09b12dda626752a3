// The job inspector walking a job of 1,000 nodes from the simulator (variable
// cache on), and the message log appending 10,000 messages with at most 1,000
// lines kept.
#include "QorWidgets/jobs/QorJobSelector.h"
#include "QorWidgets/text/QorLogger.h"
#include "QorWidgets/text/TlvTextEdit.h"

#include "BenchSession.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace QorWidgetsBench;

// One job, 9 sets and 9 × 110 = 990 variables.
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
    // Gathers each path as its node is added, parents before children, so that one notification
    // can announce them all.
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
    // The selection is set after the job has been announced, and the value is in the tree before
    // its change is reported.
    tree.setValue("stat.job.SelectedNode", QorSim::CSimValue::string("usr.job.Big"));
    session.nodes->notifyModified("stat.job.SelectedNode");
    // Kovlink's cache takes both notifications on its own thread.
    const HNodeObject last = [&]() {
        // Up to 500 tries 10 ms apart, about 5 s. The last variable created stands for the whole
        // job, and the selection must have a non-empty value as well, because the two
        // notifications are separate. On a timeout the result is -1.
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
        // Looked up again after each call, so that no pointer from an earlier inspection is kept.
        // It is null if there is no inspector.
        shown = selector.inspector() ? selector.inspector()->findChild<QTreeWidget*>() : nullptr;
    }
    int items = 0;
    if (shown) {
        // The iterator walks all levels of the tree, so the job, its sets and their variables are
        // each counted once.
        for (QTreeWidgetItemIterator it(shown); *it; ++it)
            ++items;
    }
    // A walk that showed only part of the job would look fast, so any other count turns the result
    // into an error.
    if (items != kJobNodes)
        state.SkipWithError("the inspector did not show the whole job");
    state.SetItemsProcessed(int64_t(state.iterations()) * kJobNodes);
}
BENCHMARK(BM_InspectJobOf1000Nodes)->Unit(benchmark::kMillisecond);

// From the first message to the last line shown: the text, its layout (done
// in the next pass of the event loop), the view scrolled to the end and
// painted. Beside it the floor: the same 1,000 kept lines put into the same
// view at once, shown the same way.
void BM_LoggerAppend10000Messages(benchmark::State& state)
{
    application();
    constexpr int kMessages = 10000;
    constexpr int kKept = 1000;
    // Asking for the document size makes the layout finish, and repaint draws at once where update
    // would only queue it. Both therefore fall inside the time returned, in milliseconds.
    const auto shownAfter = [](QorLogger& logger, const QElapsedTimer& timer) {
        QCoreApplication::processEvents();
        TlvTextEdit* edit = logger.get_edit_box();
        benchmark::DoNotOptimize(edit->document()->documentLayout()->documentSize());
        edit->viewport()->repaint();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> shown;
    std::vector<double> floor;
    for (auto _ : state) {
        QorLogger logger;
        logger.set_max_lines(kKept);
        logger.resize(600, 400);
        logger.show();
        // The window's first show and paint are dealt with before the clock starts.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kMessages; ++i)
            logger.insert_message("%s message %d", "controller", i);
        shown.push_back(shownAfter(logger, timer));
        // Only this interval counts as the iteration's time; the checks and the floor run below do
        // not.
        state.SetIterationTime(shown.back() / 1e3);
        TlvTextEdit* edit = logger.get_edit_box();
        const QScrollBar* bar = edit->verticalScrollBar();
        // Exactly the limit must remain, and the newest message must be the last one; otherwise
        // the time would belong to a log that lost or kept too much.
        if (edit->document()->blockCount() != kKept || !edit->toPlainText().endsWith("controller message 9999")) {
            state.SkipWithError("the log did not keep its last 1,000 lines");
            break;
        }
        const QAbstractTextDocumentLayout* layout = edit->document()->documentLayout();
        // Turns the last line's bottom edge into a position in the view. With the bottom at 16,000
        // and the bar at 15,640 it lies at 360, which passes in a view 380 high.
        if (layout->blockBoundingRect(edit->document()->lastBlock()).bottom() - bar->value()
            > edit->viewport()->height()) {
            state.SkipWithError("the log did not follow its end");
            break;
        }

        const QString kept = edit->toPlainText();
        QorLogger once;
        once.resize(600, 400);
        once.show();
        QCoreApplication::processEvents();
        timer.restart();
        once.get_edit_box()->setPlainText(kept);
        // Setting the text leaves the view at the top; moving the cursor to the end scrolls it
        // down, so both cases paint the same last lines.
        once.get_edit_box()->moveCursor(QTextCursor::End);
        floor.push_back(shownAfter(once, timer));
    }
    std::sort(shown.begin(), shown.end());
    std::sort(floor.begin(), floor.end());
    // A failed check leaves shown one entry longer than floor, and then no medians are given. With
    // five passes the median is the third value in order.
    if (!shown.empty() && floor.size() == shown.size()) {
        state.counters["median_ms"] = shown[shown.size() / 2];
        state.counters["floor_all_at_once_ms"] = floor[floor.size() / 2];
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
    state.counters["goal_ms"] = 50;
}
BENCHMARK(BM_LoggerAppend10000Messages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
