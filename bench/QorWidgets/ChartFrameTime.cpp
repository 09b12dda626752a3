// Frame time of a chart plot with 10^5 visible samples: a line layer, a
// circle-symbol layer and a fast layer, against an empty plot. Each iteration
// waits for one rendered frame read back through a render capture, so the
// empty plot's time is the capture's own cost. Needs an OpenGL 3.2 core
// display; run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" bench/bench_ChartFrameTime
#include "QorWidgets/charts/ChartPlotFrameGraph.h"
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/ChartPlotMaterial.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartSlidersContainer.h"
#include "QorWidgets/charts/ChartSlidersMaterial.h"
#include "QorWidgets/charts/ExtendedChartMaterialProperties.h"
#include "TestSupport/Qt3DCaptureWindow.h"

#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSettings>
#include <Qt3DRender/QRenderStateSet>

#include <QApplication>
#include <QSurfaceFormat>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int SampleCount = 100000;

QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_ChartFrameTime";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        // What the program asks for.
        QSurfaceFormat format;
        format.setVersion(3, 2);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        QSurfaceFormat::setDefaultFormat(format);
        return new QApplication(argc, argv);
    }();
    return instance;
}

enum Layer { LineLayer, CircleLayer, FastLayer, NoLayer };

void BM_ChartFrame(benchmark::State& state)
{
    application();
    const Layer kind = Layer(state.range(0));
    CChartPlotWidget plot;
    plot.resize(800, 600);
    plot.setBackgroundColor(Qt::white);
    auto* lastPass = plot.frameGraph()->findChild<Qt3DRender::QRenderStateSet*>();
    auto* capture = new Qt3DRender::QRenderCapture(lastPass);
    plot.renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::Always);

    int layer = 0;
    if (kind == FastLayer) {
        plot.appendFastDataLayer();
        layer = 1;
    }
    if (kind == CircleLayer) {
        auto* material = qobject_cast<IExtendedChartMaterialProperties*>(static_cast<QObject*>(plot.material(0)));
        material->setChannel1Style(CChartPlotMaterial::Circle);
    }
    if (kind != NoLayer) {
        CChartPlotGeometry* geometry = plot.geometry(layer);
        geometry->setMaxSampleCount(SampleCount);
        QVector<QVector4D> samples(SampleCount);
        for (int i = 0; i < SampleCount; ++i)
            samples[i] = QVector4D(float(i), std::sin(float(i) * 0.001f), 0.0f, 0.0f);
        geometry->appendCustomVertices(samples);
        QMetaObject::invokeMethod(geometry, "onTimer", Qt::DirectConnection);
    }
    plot.zoomTo(QVector2D(0.0f, -1.5f), QVector2D(float(SampleCount), 1.5f));
    plot.show();
    if (!QTest::qWaitForWindowExposed(&plot)) {
        state.SkipWithError("no window: run under Xvfb with GLX");
        return;
    }
    // The first frames build the pipelines.
    for (int i = 0; i < 3; ++i)
        TestSupport::captureFrame(capture);
    for (auto _ : state) {
        if (TestSupport::captureFrame(capture).isNull()) {
            state.SkipWithError("no frame");
            break;
        }
    }
    state.counters["samples"] = kind == NoLayer ? 0 : SampleCount;
}
BENCHMARK(BM_ChartFrame)
    ->ArgName("layer")
    ->Arg(LineLayer)
    ->Arg(CircleLayer)
    ->Arg(FastLayer)
    ->Arg(NoLayer)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
