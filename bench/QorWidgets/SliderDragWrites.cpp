// A float slider with tracking on, dragged across 100 positions against the
// simulator: every position is written from the GUI thread, so the time per
// write is what the mouse waits for (expected well below 10 ms on loopback).
#include "QorWidgets/classic/QorFloatHorizontalSlider.h"
#include "QorWidgets/proxies/QorFrameProxy.h"

#include "BenchSession.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSlider>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace QorWidgetsBench;

// Waits while the event loop runs, so queued notifications still reach the widgets; a plain sleep
// would block the very thread that handles them.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_TrackingDragAcrossOneHundredPositions(benchmark::State& state)
{
    application();
    Session session;
    if (!session.start(0)) {
        state.SkipWithError("simulator");
        return;
    }
    session.nodes->tree().loadNumericWidgetFixture();
    // The nodes are added after the session has started, so they have to be announced, parent
    // first. The loop below then allows about 2 s, 100 rounds of 20 ms, for the cache to learn of
    // them.
    session.nodes->notifyCreated({"usr.var", "usr.var.real"});
    for (int i = 0; i < 100 && GetNodeFromCache(session.ctrl, "usr.var.real") == -1; ++i)
        settle(20);
    // Declared after the session and so destroyed before it, together with the slider it owns.
    CQorFrameProxy proxy;
    auto* slider = new QorFloatHorizontalSlider(&proxy);
    slider->set_qor_node_name(QStringLiteral("usr.var.real"));
    slider->setSliderTracking(true);
    proxy.connectExternalController(session.ctrl);
    settle(100);
    if (!slider->get_slider()->isEnabled()) {
        state.SkipWithError("slider not connected");
        return;
    }
    QSlider* handle = slider->get_slider();
    int written = 0;
    QObject::connect(slider, &QorNumericSliderBase::value_changed_by_user, [&written]() { ++written; });
    for (auto _ : state) {
        written = 0;
        QElapsedTimer timer;
        timer.start();
        // Holding the slider down makes the position changes count as a drag by the user, as with
        // a pressed mouse button.
        handle->setSliderDown(true);
        for (int position = 0; position <= 100; ++position)
            handle->setSliderPosition(state.iterations() % 2 ? 100 - position : position);
        handle->setSliderDown(false);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["writes"] = written;
        // Divides by the signals counted, not by the positions set, since setting a position
        // already held reports no change. With 100 signals in 0.2 s the result is 2 ms; with none
        // it is 0 instead of a division by zero.
        state.counters["ms_per_write"] = written ? 1000.0 * seconds / written : 0.0;
    }
    proxy.disconnectExternalController(session.ctrl);
}
BENCHMARK(BM_TrackingDragAcrossOneHundredPositions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
