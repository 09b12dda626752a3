// Starting the vector editor's line-order animation on a job of 10^4
// job-line nodes (100 groups of 100 elements, each a short polyline): the
// time from the start request until the animation group is built and
// running, in one-pass and in loop mode (twice the animations). Target:
// 100 ms. Each node holds its geometry and material (about 80 kB), so the
// scene takes some 800 MB. Runs on the offscreen platform.
#include "ProgramEnvironment.h"

#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/scene/GraphicSceneNode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSequentialAnimationGroup>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int Groups = 100;
constexpr int NodesPerGroup = 100;
constexpr int VerticesPerNode = 8;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_LineOrderAnimationStart";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir home;
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

QByteArray polyline(float x, float y)
{
    std::vector<uint16_t> words;
    for (int i = 0; i < VerticesPerNode; ++i) {
        const float vx = x + 0.1f * float(i);
        const float vy = y + 0.05f * float(i % 2);
        uint32_t bx;
        uint32_t by;
        std::memcpy(&bx, &vx, 4);
        std::memcpy(&by, &vy, 4);
        words.insert(words.end(), {uint16_t(i == 0 ? 0x5416 : 0x5417), uint16_t(bx >> 16), uint16_t(bx & 0xFFFF),
                                   uint16_t(by >> 16), uint16_t(by & 0xFFFF)});
    }
    return QByteArray(reinterpret_cast<const char*>(words.data()), int(2 * words.size()));
}

CVectorEditorViewWidget& jobView()
{
    application();
    static CVectorEditorViewWidget* view = [] {
        auto* built = new CVectorEditorViewWidget();
        CVectorEditorLayer* layer = built->layerById(QStringLiteral("JobLines"));
        for (int g = 0; g < Groups; ++g) {
            auto* group = new CVectorEditorSceneNode(layer, built);
            for (int n = 0; n < NodesPerGroup; ++n) {
                auto* node = new CGraphicSceneNode(group, built);
                node->addJobLinesPacket(0, 1, 1, polyline(float(n), float(g)));
            }
        }
        return built;
    }();
    return *view;
}

void StartLineOrderAnimation(benchmark::State& state)
{
    CVectorEditorViewWidget& view = jobView();
    view.setLineOrderLoopMode(int(state.range(0)));
    int animations = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        view.startAnimation();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        QSequentialAnimationGroup* group = view.lineOrderAnimation();
        if (!group || !view.isAnimationRunning()) {
            state.SkipWithError("the animation did not start");
            break;
        }
        animations = group->animationCount();
        view.stopAnimation();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["animations"] = animations;
}

} // namespace

BENCHMARK(StartLineOrderAnimation)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
