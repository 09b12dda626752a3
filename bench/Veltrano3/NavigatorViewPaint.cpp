// The navigator view over an in-process simulator holding 20,000 bulk job
// elements, with the job of 10,000 elements expanded and a viewport 500 rows
// high: one frame is a scroll by half a page and the repaint of both columns
// (names and the state column's icons). Frames must stay under 16 ms.
#include "ProgramEnvironment.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "../TLV_CAL/BenchApplication.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using BenchSupport::runUntil;
using TLV_CAL::CAbstractSystemController;

namespace {

// As the statics live until the process ends, the temporary home folder outlasts every run of the
// benchmark.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_NavigatorViewPaint";
    static char* argv[] = {name, nullptr};
    // The controller's resources are cached below the home folder.
    static QTemporaryDir home;
    // The variables only take effect if they are set before the application object is constructed.
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Compares the edit text of the direct children in column 0 and returns the first match, or an
// invalid index. An invalid parent stands for the model's root, so a failed lookup passed on as
// the parent makes the next call search the top-level rows instead of failing at once.
QModelIndex childNamed(const QAbstractItemModel& model, const QModelIndex& parent, const QString& name)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (child.data(Qt::EditRole).toString() == name)
            return child;
    }
    return QModelIndex();
}

void ScrollAndPaint(benchmark::State& state)
{
    application();
    BenchSupport::CBenchController bench(
        [](QorSim::CNodeTree& tree) { tree.addBulkJobNodes(20000); });
    CAbstractSystemController* controller = bench.started ? bench.controller : nullptr;
    if (!controller) {
        state.SkipWithError("no simulated controller");
        return;
    }
    CNavigatorViewWidget view(&bench.list, false);
    controller->connectDevice(false);
    QModelIndex big;
    // The indexes are looked up again on every poll, because a plain QModelIndex must not be kept
    // while the model is still inserting rows. The lambda leaves its last result in big, which is
    // used once the wait has succeeded.
    const bool mirrored = runUntil([&] {
        if (controller->getConnectionState() != TLV_CAL::Connected || !controller->createNodeTreeIsFinished())
            return false;
        const QModelIndex jobs = childNamed(*view.model(), view.model()->index(0, 0), QStringLiteral("Jobs"));
        big = childNamed(*view.model(), jobs, QStringLiteral("Big"));
        // Finding the job is not enough: its rows may still be arriving, and the scroll range
        // below depends on the full count.
        return big.isValid() && view.model()->rowCount(big) == 10000;
    });
    if (!mirrored) {
        state.SkipWithError("the big job was not mirrored");
        return;
    }
    // Expanded from the outside in: controller, job list, job. The job only has a visual rectangle
    // when its ancestors are open, and the row height is read from that rectangle.
    view.expand(big.parent().parent());
    view.expand(big.parent());
    view.expand(big);
    view.show();
    const int rowHeight = view.visualRect(big).height();
    const int visibleRows = int(state.range(0));
    // The header and both frame edges are added so that the viewport itself gets the wanted
    // height. With rows of 20 pixels, 500 rows need 10,000 pixels plus these extras.
    view.resize(400, visibleRows * rowHeight + view.header()->height() + 2 * view.frameWidth());
    // Pending layout and resize events are handled here, so that the image below is created with
    // the viewport's current size.
    QApplication::processEvents();

    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const int rows = view.model()->rowCount(big);
    int top = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Half a page is 250 rows and the range is 10000 - 500 = 9500, so top runs 250, 500, ...
        // 9250 and is back at 0 after 38 frames. Staying below the range keeps a full page under
        // the top row; the job must have more rows than the viewport shows, or the modulus would
        // not be positive.
        top = (top + visibleRows / 2) % (rows - visibleRows);
        view.scrollTo(view.model()->index(top, 0, big), QAbstractItemView::PositionAtTop);
        view.viewport()->render(&frame);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        slowest = std::max(slowest, seconds);
        // The benchmark is registered with manual time, so each pass must report its own duration,
        // in seconds.
        state.SetIterationTime(seconds);
    }
    // Derived from the viewport height with an integer division, so a partly visible last row is
    // not counted.
    state.counters["rows_painted"] = double(view.viewport()->height() / rowHeight);
    state.counters["slowest_ms"] = slowest * 1e3;
    controller->disconnectDevice();
    runUntil([controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; });
}
BENCHMARK(ScrollAndPaint)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
