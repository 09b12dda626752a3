// Loading a layout of 8 numbered docks with their views into a dock host
// inside a main window: read, close the old docks, create and place the new.
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_LayoutLoad";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BM_LoadLayoutOfEightDocks(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("eight.lay3"));
    QMainWindow window;
    auto* host = new QMainWindow(&window);
    window.setCentralWidget(host);
    window.resize(1200, 800);
    window.show();
    CDockManager manager;
    manager.setDockHost(host);
    for (int i = 0; i < 8; ++i) {
        QDockWidget* dock = manager.createDockWidget(
            i % 2 ? CInspectorDockWidget::staticMetaObject : CNodePropertiesDockWidget::staticMetaObject, -1);
        manager.addDockWidget(Qt::TopDockWidgetArea, dock);
        if (i == 7)
            dock->setFloating(true);
    }
    manager.saveLayout(fileName);
    for (auto _ : state) {
        const bool loaded = manager.loadLayout(fileName);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(loaded);
    }
    if (manager.getDockWidgetCount() != 8)
        state.SkipWithError("the layout did not restore eight docks");
}
BENCHMARK(BM_LoadLayoutOfEightDocks)->Unit(benchmark::kMillisecond);

} // namespace
