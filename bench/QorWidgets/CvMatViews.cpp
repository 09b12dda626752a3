// Frames of 512 x 2048 8-bit grey through the two matrix views, fitted and
// at their own size. The label view's figure is copy + resize + pixmap per
// frame; the GL view's is copy + texture upload + draw + read-back (it needs
// a GL context: run under Xvfb with QT_QPA_PLATFORM=xcb).
#include "BenchSession.h"

#include "QorWidgets/images/CvMatGLPainter.h"
#include "QorWidgets/images/CvMatViewWidget.h"

#include <QOpenGLContext>

#include <opencv2/core.hpp>

#include <benchmark/benchmark.h>

namespace {

std::vector<cv::Mat> frames()
{
    std::vector<cv::Mat> out;
    cv::RNG random(7);
    for (int i = 0; i < 4; ++i) {
        cv::Mat frame(2048, 512, CV_8UC1);
        random.fill(frame, cv::RNG::UNIFORM, 0, 256);
        out.push_back(frame);
    }
    return out;
}

void BM_LabelView(benchmark::State& state)
{
    QorWidgetsBench::application();
    const std::vector<cv::Mat> input = frames();
    CCvMatViewWidget view;
    view.resize(800, 600);
    view.setFitToWindow(state.range(0) != 0);
    view.show();
    QApplication::processEvents();
    size_t i = 0;
    for (auto _ : state)
        view.setFrame(input[i++ % input.size()]);
    state.SetLabel(state.range(0) ? "fit" : "own size");
}
BENCHMARK(BM_LabelView)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_GLView(benchmark::State& state)
{
    QorWidgetsBench::application();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb under Xvfb");
        return;
    }
    const std::vector<cv::Mat> input = frames();
    CCvMatGLPainter painter;
    painter.setFitToWindow(state.range(0) != 0);
    painter.resize(800, 600);
    painter.show();
    QApplication::processEvents();
    size_t i = 0;
    for (auto _ : state) {
        painter.setFrame(input[i++ % input.size()]);
        benchmark::DoNotOptimize(painter.grabFramebuffer());
    }
    state.SetLabel(state.range(0) ? "fit" : "own size");
}
BENCHMARK(BM_GLView)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
