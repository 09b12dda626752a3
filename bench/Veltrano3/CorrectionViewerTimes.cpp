// The correction viewer against the simulator on loopback with a 65 x 65 x 17
// grid of 4 values per sample (about 1.15 MB):
// - from setDataSource to the first captured frame of the 3D window (target
//   below 1.5 s under llvmpipe);
// - from an arrow key to the next captured frame (target below 100 ms);
// - the CSV export of the grid including its fetch (target below 0.5 s).
// FrameWithoutChange is the capture's own round trip, for comparison.
// Needs an OpenGL 3.2 core display; run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" bench/bench_CorrectionViewerTimes
#include "GLApplication.h"
#include "../TLV_CAL/BenchApplication.h"

#include "QorSim/CorrectionGridFixture.h"
#include "QorSim/DataCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionExport.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionFramegraph.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWidget.h"

#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSurfaceSelector>

#include <QApplication>
#include <QSaveFile>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

// Measures the correction window and the CSV export against one simulator and one connected
// controller, which gridController() creates on first use and all benchmarks share. That setup
// happens before the timed loops, and a null controller makes a benchmark stop with an error. The
// window benchmarks hang a capture node into the window's frame graph and treat a returned image
// as the sign that a frame was rendered. keyToFrame serves two benchmarks, so that the cost of the
// capture alone can be set against the cost of a key press. The export needs no window and goes
// through the controller's handle directly.
QApplication* application() { return glApplication("bench_CorrectionViewerTimes"); }

// The simulator serving the grid and the program's controller, connected.
struct GridController
{
    // The commands and the grid are installed before the simulator starts, and the controller is
    // added only once the address and port can be asked for. If the start or the connection fails,
    // controller is null when the constructor ends, which is what the benchmarks test.
    GridController() : simulator(BenchSupport::CBenchController::options())
    {
        QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
        QorSim::installNodeTreeCommands(simulator);
        QorSim::CCorrectionGridShape shape;
        shape.xCount = 65;
        shape.yCount = 65;
        shape.zCount = 17;
        shape.valuesPerSample = 4;
        shape.ranges = {-60.0f, -60.0f, -10.0f, 60.0f, 60.0f, 10.0f};
        // Each product with a comparison switches one term on, so k = 0 varies with x, k = 1 with
        // y, k = 2 with z and x * y, and k = 3 is 0. Along x the values run from -1056000000 at 0
        // through 0 at 32 to 1056000000 at 64. The product is formed in int before the
        // subtraction: 64 * 33000000 = 2112000000 still fits, but an index of 66 would overflow.
        QorSim::setCorrectionGrid(*commands.data, shape, [](int x, int y, int z, int k) {
            return int32_t((x * 33000000 - 1056000000) * (k == 0) + (y * 33000000 - 1056000000) * (k == 1) +
                           (z * 1000000 + x * y * 1000) * (k == 2));
        });
        if (!simulator.start())
            return;
        list.add(QStringLiteral("QOR#%1:%2")
                     .arg(QString::fromStdString(simulator.address()))
                     .arg(simulator.discoveryPort()));
        controller = list.last();
        controller->connectDevice(false);
        if (!BenchSupport::runUntil([this] { return controller->getConnectionState() == TLV_CAL::Connected; }))
            controller = nullptr;
    }

    QorSim::CSimulator simulator;
    TLV_CAL::CSystemControllerList list;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

GridController& gridController()
{
    // The application object has to exist before the controller is created and events are
    // processed to connect it.
    application();
    // Never deleted, so neither the simulator nor the controller is torn down during static
    // destruction.
    static GridController* instance = new GridController();
    return *instance;
}

// A capture after every pass of the window's frame graph.
Qt3DRender::QRenderCapture* attachCapture(CScanfieldCorrectionWidget& window)
{
    // The capture becomes the last child of the surface selector, and Qt3D visits the branches in
    // order, so it sees the result of the passes before it. It belongs to the selector and is
    // valid only as long as the window's frame graph.
    auto* selector = window.framegraph()->findChild<Qt3DRender::QRenderSurfaceSelector*>();
    auto* capture = new Qt3DRender::QRenderCapture(selector);
    // A branch without a filter would draw the whole scene once more. This one accepts only a
    // layer that no entity carries, so it draws nothing and just captures.
    auto* nothing = new Qt3DRender::QLayerFilter(capture);
    nothing->addLayer(new Qt3DRender::QLayer(nothing));
    return capture;
}

void LoadToFirstFrame(benchmark::State& state)
{
    GridController& rig = gridController();
    if (!rig.controller) {
        state.SkipWithError("the controller did not connect");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<CScanfieldCorrectionWidget>();
        Qt3DRender::QRenderCapture* capture = attachCapture(*window);
        window->resize(640, 640);
        window->show();
        // One frame is captured while the timer is paused, so exposing the window and the first
        // rendering are not charged to loading the grid.
        if (!QTest::qWaitForWindowExposed(window.get()) || TestSupport::captureFrame(capture).isNull()) {
            state.SkipWithError("no frame");
            return;
        }
        state.ResumeTiming();
        // The timed part is only this call and the capture that follows it.
        window->setDataSource(rig.controller->getControllerHandle());
        const QImage frame = TestSupport::captureFrame(capture);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        // An image alone does not prove that the grid arrived, as the empty window gave one too;
        // the 17 planes must match the zCount served by the simulator.
        if (window->zPlaneCount() != 17 || frame.isNull()) {
            state.SkipWithError("the grid was not shown");
            return;
        }
        // The capture goes with the window, so a new one is attached on the next pass.
        window.reset();
        state.ResumeTiming();
    }
}
// A fixed count, as each iteration creates and destroys a whole window outside the timed part.
BENCHMARK(LoadToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// With `keys`, an arrow key before each captured frame; without, the
// capture's own round trip for comparison.
void keyToFrame(benchmark::State& state, bool keys)
{
    GridController& rig = gridController();
    if (!rig.controller) {
        state.SkipWithError("the controller did not connect");
        return;
    }
    CScanfieldCorrectionWidget window;
    Qt3DRender::QRenderCapture* capture = attachCapture(window);
    window.resize(640, 640);
    window.show();
    // The grid is loaded once, before the loop, and the same window then serves all iterations.
    window.setDataSource(rig.controller->getControllerHandle());
    if (!QTest::qWaitForWindowExposed(&window) || TestSupport::captureFrame(capture).isNull()) {
        state.SkipWithError("no frame");
        return;
    }
    for (auto _ : state) {
        // Right is sent only while the selected column is below 60, short of the grid's last
        // column 64; from 60 on the key is Escape.
        if (keys)
            QTest::keyClick(&window, window.selectedX() < 60 ? Qt::Key_Right : Qt::Key_Escape);
        const QImage frame = TestSupport::captureFrame(capture);
        benchmark::DoNotOptimize(frame);
    }
}

void ArrowKeyToFrame(benchmark::State& state)
{
    keyToFrame(state, true);
}
BENCHMARK(ArrowKeyToFrame)->Unit(benchmark::kMillisecond);

void FrameWithoutChange(benchmark::State& state)
{
    keyToFrame(state, false);
}
BENCHMARK(FrameWithoutChange)->Unit(benchmark::kMillisecond);

void CsvExportWithFetch(benchmark::State& state)
{
    GridController& rig = gridController();
    if (!rig.controller) {
        state.SkipWithError("the controller did not connect");
        return;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("grid.csv"));
    ScanfieldCorrectionExport::CsvHeader header{QStringLiteral("Lens"), QStringLiteral("3D cartesian field correction"),
                                                QStringLiteral("14 mm"), QDate::currentDate()};
    for (auto _ : state) {
        TLV_CORRECTIONGRID grid;
        std::memset(&grid, 0, sizeof grid);
        if (GetCorrectionGrid(rig.controller->getControllerHandle(), &grid) != 0) {
            state.SkipWithError("the fetch failed");
            return;
        }
        // The kind goes into the header and also selects how the tables are written, so both parts
        // take it from the same object.
        const QString text = ScanfieldCorrectionExport::csvHeader(header, grid) +
                             ScanfieldCorrectionExport::csvTables(header.kind, grid);
        // Only after both parts of the text are built, since they read the grid; the text itself
        // no longer needs it.
        FreeCorrectionGridData(&grid);
        // QSaveFile writes to a temporary file and puts it in place of grid.csv on commit, so each
        // pass replaces the file of the last one and the commit is part of the measured time.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text) || out.write(text.toLocal8Bit()) < 0 || !out.commit()) {
            state.SkipWithError("the file was not written");
            return;
        }
        state.counters["bytes"] = double(text.size());
    }
}
BENCHMARK(CsvExportWithFetch)->Unit(benchmark::kMillisecond);

} // namespace
