// The real program loads the measuring-device plug-in at each start; OpenCV's
// image codecs and the libraries behind them, which made every start slower,
// are opened only by the plug-in's first save.
#include "Veltrano3/tests/support/ProgramProbe.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace ProgramProbe;

class ImageCodecsAtStart : public EndToEndTest
{
protected:
    QString mappedFiles() const
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
    }
};

} // namespace

TEST_F(ImageCodecsAtStart, TheProgramShowsItsWindowWithThePluginLoadedAndWithoutTheImageCodecs)
{
    ASSERT_TRUE(startProgram({}, {QStringLiteral("menu_Plugins")}));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return state.value("objects").toObject().value("menu_Plugins").toObject().contains("barCentre");
    })) << QJsonDocument(report).toJson().toStdString();
    const QLatin1String plugin("/plugins/libQmdViewsPlugin.so");
    QString mapped = mappedFiles();
    QElapsedTimer waited;
    waited.start();
    while (!mapped.contains(plugin) && waited.elapsed() < TestSupport::WaitBoundMs) {
        program.waitForFinished(100);
        mapped = mappedFiles();
    }
    ASSERT_TRUE(mapped.contains(plugin)) << mapped.toStdString();
    EXPECT_TRUE(mapped.contains(QLatin1String("libopencv_core")));
    EXPECT_FALSE(mapped.contains(QLatin1String("libopencv_imgcodecs")));
    EXPECT_FALSE(mapped.contains(QLatin1String("libQmdImageEncoder")));
}
