// A dock over a view of 2,000 widgets with an empty white list, so that the
// dock watches every widget: installing the filters, and dispatching events
// that are neither presses nor focus changes with and without the dock.
#include "Veltrano3/docks/ExtendedDockWidget.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

const int WidgetCount = 2000;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_DockEventFilters";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A view whose widgets sit in 40 rows of containers.
QWidget* createView()
{
    auto* view = new QWidget;
    QWidget* row = nullptr;
    for (int i = 0; i < WidgetCount - 1; ++i) {
        if (i % 50 == 0) {
            row = new QWidget(view);
            continue;
        }
        new QLabel(QStringLiteral("%1").arg(i), row);
    }
    return view;
}

void BM_InstallFilters(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        CExtendedDockWidget dock;
        QWidget* view = createView();
        view->setParent(&dock);
        state.ResumeTiming();
        dock.setView(view);
        benchmark::DoNotOptimize(dock.getFilteredObjectCount());
        state.PauseTiming();
        dock.setView(nullptr);
        delete view;
        state.ResumeTiming();
    }
}

// 10^6 events spread over the view's widgets.
void dispatch(const QList<QWidget*>& widgets)
{
    QEvent event(QEvent::Enter);
    const int count = widgets.size();
    for (int i = 0; i < 1000000; ++i)
        QCoreApplication::sendEvent(widgets.at(i % count), &event);
}

void BM_DispatchWithoutDock(benchmark::State& state)
{
    application();
    std::unique_ptr<QWidget> view(createView());
    const QList<QWidget*> widgets = view->findChildren<QWidget*>();
    for (auto _ : state)
        dispatch(widgets);
}

void BM_DispatchThroughDock(benchmark::State& state)
{
    application();
    CExtendedDockWidget dock;
    QWidget* view = createView();
    dock.setView(view);
    const QList<QWidget*> widgets = view->findChildren<QWidget*>();
    for (auto _ : state)
        dispatch(widgets);
}

} // namespace

BENCHMARK(BM_InstallFilters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchWithoutDock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchThroughDock)->Unit(benchmark::kMillisecond);
