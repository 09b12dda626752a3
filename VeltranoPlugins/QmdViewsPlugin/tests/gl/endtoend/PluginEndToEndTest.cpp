// The real program with the measuring-device plug-in from the plug-in folder
// beside it, under Xvfb, against a simulated controller whose Qmd device is
// the device simulator: the user opens the plug-in's three views from its
// submenu, sees the sent image, the frame rate of a paced stream falling while
// every image is dropped and the view showing images again after a stream it
// cannot read, the middle row and the measured samples, saves an image
// sequence from the B-scan view's menu and closes the program.
#include "Veltrano3/tests/support/ProgramProbe.h"
#include "support/ControllerFixture.h"

#include "QmdSim/Device.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace ProgramProbe;

constexpr std::uint32_t kRows = 512;
constexpr std::uint32_t kColumns = 256;
// The decoder's A-scan row of a 512-row image.
constexpr std::uint32_t kMiddleRow = 255;

const QStringList kObjects{"menu_Plugins",    "FQmdBScanView",       "FQmdAScanView",
                           "FMeasuredDataView", "CvMatViewWidget",   "chw_aScan",
                           "chw_aScan/PlotWidgetContainer",
                           "led_position1",   "led_snRatioValue1",   "led_distanceValue1",
                           "lab_status"};

// A sawtooth along each row, except the middle row, which holds `middle` throughout.
QmdSim::Image pictureWithMiddleRow(std::uint8_t middle)
{
    QmdSim::Image image;
    image.rows = kRows;
    image.columns = kColumns;
    image.pixels.resize(std::size_t(kRows) * kColumns);
    for (std::uint32_t row = 0; row < kRows; ++row)
        for (std::uint32_t column = 0; column < kColumns; ++column)
            image.pixels[std::size_t(row) * kColumns + column] =
                row == kMiddleRow ? middle : std::uint8_t((row / 2 + 3 * column) & 0xFF);
    return image;
}

QJsonObject object(const QJsonObject& report, const char* name)
{
    return report.value("objects").toObject().value(QLatin1String(name)).toObject();
}

bool shown(const QJsonObject& report, const char* name)
{
    return object(report, name).value("visible").toBool();
}

// A number of the B-scan view's status ("Frame rate     : 25.0 fps"); -1 while
// the status does not show it.
double statusValue(const QJsonObject& report, const QString& name)
{
    const QString text = object(report, "lab_status").value("text").toString();
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::escape(name) + QStringLiteral("\\s*: ([0-9.]+)")).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

QPoint entryCentre(const QJsonArray& entries, const QString& text)
{
    for (const QJsonValue& entry : entries)
        if (entry.toObject().value("text").toString() == text)
            return pointOf(entry.toObject().value("centre"));
    return QPoint(-1, -1);
}

QRect rectOf(const QJsonObject& entry)
{
    const QJsonArray size = entry.value("size").toArray();
    return QRect(pointOf(entry.value("topLeft")), QSize(size.at(0).toInt(), size.at(1).toInt()));
}

// The grey values of the image's part that the screen shows inside `area`,
// with the image's top left corner at `origin`; the compared size in `compared`.
bool screenShowsImage(const QImage& screen, const QRect& area, const QPoint& origin, const QmdSim::Image& image,
                      QSize* compared)
{
    const QRect visible = area.intersected(QRect(origin, QSize(int(image.columns), int(image.rows))))
                              .intersected(screen.rect());
    *compared = visible.size();
    if (visible.isEmpty())
        return false;
    for (int y = visible.top(); y <= visible.bottom(); ++y)
        for (int x = visible.left(); x <= visible.right(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            const int value = image.pixels[std::size_t(y - origin.y()) * image.columns + std::size_t(x - origin.x())];
            if (qRed(pixel) != value || qGreen(pixel) != value || qBlue(pixel) != value)
                return false;
        }
    return true;
}

// The pixels of a line that `with` shows inside `area` and `without` does
// not (there the background shows): the rows they lie in and the number of
// columns they cover.
struct Line
{
    int first = -1;
    int last = -1;
    int columns = 0;
};

Line lineOnlyIn(const QImage& with, const QImage& without, const QRect& area, QRgb background)
{
    Line line;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool covered = false;
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (with.pixel(x, y) != background && without.pixel(x, y) == background) {
                line.first = line.first < 0 ? y : std::min(line.first, y);
                line.last = std::max(line.last, y);
                covered = true;
            }
        line.columns += covered ? 1 : 0;
    }
    return line;
}

QRgb mostCommonColour(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    return common;
}

// The 8-bit grey pixels of an image file as ImageMagick reads it.
QByteArray greyPixels(const QString& file)
{
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"), {file, QStringLiteral("-depth"), QStringLiteral("8"),
                                                        QStringLiteral("gray:-")});
    if (!convert.waitForFinished(TestSupport::WaitBoundMs) || convert.exitCode() != 0)
        return QByteArray();
    return convert.readAllStandardOutput();
}

class QmdPluginEndToEnd : public EndToEndTest
{
protected:
    void SetUp() override
    {
        device = std::make_unique<QmdSim::Device>(QorSim::uniqueLoopbackAddress(), 0);
        std::string error;
        ASSERT_TRUE(device->open(error)) << error;
        localAddress = QString::fromStdString(QorSim::uniqueLoopbackAddress());
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(localAddress), 0));
        localPort = probe.localPort();
        probe.close();
        ASSERT_TRUE(device->setTarget(localAddress.toStdString(), localPort));

        QorSim::CNodeTree& tree = controller.nodes->tree();
        tree.setIpEth1(device->address());
        tree.addQmdDevice("qmd1", true, 2.0f, {100.0f, 200.0f, 300.0f, 400.0f});
        ASSERT_TRUE(controller.simulator.start()) << controller.simulator.errorText();

        // The image is shown pixel for pixel.
        QDir().mkpath(documents() + QStringLiteral("Config"));
        QFile settings(settingsFile());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[Settings]\nimageDecoderThreads=1\nfitImageToWindow=false\n"
                                      "[UDPConnection]\nLocalIpAddress=%1\nLocalIpPort=%2\n"
                                      "QmdDataIpAddress=%3\nQmdDataIpPort=%4\n")
                           .arg(localAddress)
                           .arg(localPort)
                           .arg(QString::fromStdString(device->address()))
                           .arg(device->port())
                           .toUtf8());
    }

    QString documents() const { return home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/")); }
    QString settingsFile() const { return documents() + QStringLiteral("Config/QmdPlugins.ini"); }

    // Clicks the object's entry once the report shows it: a popup menu's entry
    // with this text, or the menu bar's entry of a menu object.
    void clickMenuEntry(const QString& text)
    {
        ASSERT_TRUE(waitForReport([&text](const QJsonObject& state) {
            return entryCentre(state.value("popupMenu").toArray(), text).x() >= 0;
        })) << text.toStdString() << ": " << QJsonDocument(report.value("popupMenu").toArray()).toJson().toStdString();
        ASSERT_TRUE(click(entryCentre(report.value("popupMenu").toArray(), text))) << text.toStdString();
    }

    // Plugins > QMD Views Plugin > `entry`, then waits until the view shows.
    void openView(const QString& entry, const char* view)
    {
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
            return object(state, "menu_Plugins").contains("barCentre");
        })) << QJsonDocument(report).toJson().toStdString();
        ASSERT_TRUE(click(pointOf(object(report, "menu_Plugins").value("barCentre"))));
        ASSERT_NO_FATAL_FAILURE(clickMenuEntry(QStringLiteral("QMD Views Plugin")));
        ASSERT_NO_FATAL_FAILURE(clickMenuEntry(entry));
        ASSERT_TRUE(waitForReport([view](const QJsonObject& state) { return shown(state, view); }))
            << view << ": " << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    }

    // The B-scan view's menu at its image, then a click on `entry`.
    void chooseInBScanMenu(const QString& entry)
    {
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return shown(state, "CvMatViewWidget"); }));
        const QRect image = rectOf(object(report, "CvMatViewWidget"));
        const QPoint at = image.topLeft() + QPoint(20, 20);
        ASSERT_TRUE(runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click 3").arg(at.x()).arg(at.y())));
        ASSERT_NO_FATAL_FAILURE(clickMenuEntry(entry));
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !state.contains("popupMenu"); }));
    }

    // Sends the frame until the screen shows it inside the B-scan view's image area.
    // Sends a paced stream of 512 x 256 images from a thread of its own and
    // waits, while it runs, for a status the predicate accepts; true when one
    // came before the stream ended.
    bool statusWhileStreaming(QmdSim::Fault fault, const std::function<bool(const QJsonObject&)>& accepted)
    {
        QmdSim::Device::Run run;
        run.frames = 125;
        run.framesPerSecond = 25;
        run.rows = kRows;
        run.columns = kColumns;
        run.fault = fault;
        std::atomic<bool> streaming{true};
        std::thread sender([&] {
            device->run(run);
            streaming = false;
        });
        const bool seen = waitForReport([&](const QJsonObject& state) { return !streaming || accepted(state); });
        const bool during = streaming;
        sender.join();
        return seen && during;
    }

    ::testing::AssertionResult sendUntilShown(const QmdSim::FrameSpec& frame)
    {
        const QRect area = rectOf(object(report, "CvMatViewWidget"));
        QSize compared;
        for (int attempt = 0; attempt < 60; ++attempt) {
            if (!device->send(QmdSim::frameDatagrams(frame)))
                return ::testing::AssertionFailure() << "the device simulator could not send";
            program.waitForFinished(200);
            const QImage screen(screenshot(QStringLiteral("qmd-bscan.png")));
            // The label sits at the viewport's top left, inside the scroll area's frame.
            for (int frameWidth = 0; frameWidth <= 3; ++frameWidth)
                if (screenShowsImage(screen, area.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth),
                                     area.topLeft() + QPoint(frameWidth, frameWidth), frame.image, &compared))
                    return compared.width() >= 64 && compared.height() >= 64
                               ? ::testing::AssertionSuccess()
                               : ::testing::AssertionFailure() << "only " << compared.width() << " x "
                                                               << compared.height() << " pixels shown";
        }
        return ::testing::AssertionFailure() << "the image never showed in the area " << area.x() << "," << area.y()
                                             << " " << area.width() << " x " << area.height();
    }

    TLV_CAL_Tests::CSimulatedController controller;
    std::unique_ptr<QmdSim::Device> device;
    QString localAddress;
    quint16 localPort = 0;
};

TEST_F(QmdPluginEndToEnd, TheUserOpensTheViewsWatchesTheStreamSavesASequenceAndCloses)
{
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), controller.identifier()}, kObjects));
    // The controller in context: its Qmd device is the one the plug-in follows.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return state.contains("firstRow")
               && !state.value("rows").toArray().at(0).toObject().value("children").toArray().isEmpty();
    })) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(report.value("firstRow"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return state.value("topRows").toArray().at(0).toObject().value("selected").toBool();
    }));

    // The B-scan view shows the sent image pixel for pixel.
    ASSERT_NO_FATAL_FAILURE(openView(QStringLiteral("Show BScan..."), "FQmdBScanView"));
    QmdSim::FrameSpec frame;
    frame.image = pictureWithMiddleRow(60);
    ASSERT_TRUE(sendUntilShown(frame));
    EXPECT_GT(QFile(screenshot(QStringLiteral("qmd-bscan-view.png"))).size(), 0);

    // The status's rate is that of the images shown: a stream of 25 images a
    // second shows about 25, and while the device drops a fragment of every
    // image the rate falls to nothing as the dropped images mount.
    ASSERT_TRUE(statusWhileStreaming(QmdSim::Fault::None, [](const QJsonObject& state) {
        const double rate = statusValue(state, QStringLiteral("Frame rate"));
        return rate >= 20 && rate <= 30;
    })) << object(report, "lab_status").value("text").toString().toStdString();
    const double droppedBefore = statusValue(report, QStringLiteral("Dropped images"));
    ASSERT_TRUE(statusWhileStreaming(QmdSim::Fault::DropFragment, [droppedBefore](const QJsonObject& state) {
        return statusValue(state, QStringLiteral("Frame rate")) == 0
               && statusValue(state, QStringLiteral("Dropped images")) >= droppedBefore + 20;
    })) << object(report, "lab_status").value("text").toString().toStdString();
    // After images whose extension the view cannot read, the next good image
    // shows by itself, without Stop and Start.
    QmdSim::FrameSpec unreadable;
    unreadable.image = pictureWithMiddleRow(90);
    unreadable.fault = QmdSim::Fault::Profile1000;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(device->send(QmdSim::frameDatagrams(unreadable)));
    QmdSim::FrameSpec after;
    after.image = pictureWithMiddleRow(120);
    ASSERT_TRUE(sendUntilShown(after));

    // "Save image sequence" from the B-scan view's menu: one file per frame,
    // each the sent image as ImageMagick reads it.
    const QDir images(documents() + QStringLiteral("QmdImages"));
    const auto files = [&images] { return images.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name); };
    ASSERT_TRUE(files().isEmpty());
    ASSERT_NO_FATAL_FAILURE(chooseInBScanMenu(QStringLiteral("Save image sequence")));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(device->send(QmdSim::frameDatagrams(frame)));
        program.waitForFinished(300);
    }
    QElapsedTimer waited;
    waited.start();
    while (files().size() < 3 && waited.elapsed() < TestSupport::WaitBoundMs)
        program.waitForFinished(100);
    ASSERT_NO_FATAL_FAILURE(chooseInBScanMenu(QStringLiteral("Save image sequence")));
    program.waitForFinished(500);
    const QStringList saved = files();
    EXPECT_EQ(saved.size(), 3) << saved.join(' ').toStdString();
    const QByteArray sentPixels(reinterpret_cast<const char*>(frame.image.pixels.data()),
                                int(frame.image.pixels.size()));
    for (const QString& name : saved)
        EXPECT_TRUE(greyPixels(images.filePath(name)) == sentPixels) << name.toStdString();

    // The A-scan view draws the middle row: a row of 60 and a row of 200 each
    // show as a thin level line across the plot at their height (the plot
    // spans 0 to 255 from bottom to top), where the other frame shows none.
    ASSERT_NO_FATAL_FAILURE(openView(QStringLiteral("Show AScan..."), "FQmdAScanView"));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return shown(state, "chw_aScan/PlotWidgetContainer"); }));
    const QRect plot = rectOf(object(report, "chw_aScan/PlotWidgetContainer"));
    ASSERT_GT(plot.width(), 50);
    ASSERT_GT(plot.height(), 50);
    // The chart after a few frames with the middle row at `middle`.
    const auto chartWith = [&](std::uint8_t middle, const char* name) {
        QmdSim::FrameSpec sent;
        sent.image = pictureWithMiddleRow(middle);
        for (int i = 0; i < 5; ++i) {
            device->send(QmdSim::frameDatagrams(sent));
            program.waitForFinished(200);
        }
        return QImage(screenshot(QLatin1String(name)));
    };
    const auto rowOf = [&plot](int value) {
        return plot.top() + int(std::lround((255.0 - value) / 255.0 * (plot.height() - 1)));
    };
    const auto levelLineAt = [&](const Line& line, int value) {
        return line.columns >= plot.width() * 9 / 10 && std::abs(line.first - rowOf(value)) <= 3
               && std::abs(line.last - rowOf(value)) <= 3;
    };
    Line low;
    Line high;
    for (int attempt = 0; attempt < 10 && !(levelLineAt(low, 60) && levelLineAt(high, 200)); ++attempt) {
        const QImage at60 = chartWith(60, "qmd-ascan-60.png");
        const QImage at200 = chartWith(200, "qmd-ascan-200.png");
        const QRgb background = mostCommonColour(at200, plot);
        low = lineOnlyIn(at60, at200, plot, background);
        high = lineOnlyIn(at200, at60, plot, background);
    }
    EXPECT_TRUE(levelLineAt(low, 60)) << "60: rows " << low.first << " to " << low.last << " over " << low.columns
                                      << " columns; expected row " << rowOf(60) << " over " << plot.width();
    EXPECT_TRUE(levelLineAt(high, 200)) << "200: rows " << high.first << " to " << high.last << " over "
                                        << high.columns << " columns; expected row " << rowOf(200);
    // The view floats where it opened, over the main window's menu bar.
    ASSERT_TRUE(runTool(QStringLiteral("xdotool search --name 'QMD AScan' windowmove 0 560")));

    // The measured-data view plots the position samples; its fields show those at its sliders.
    ASSERT_NO_FATAL_FAILURE(openView(QStringLiteral("Show measured data..."), "FMeasuredDataView"));
    QmdSim::FrameSpec points;
    points.image = QmdSim::makeImage(QmdSim::Pattern::Constant, 2, 4);
    points.points.push_back({0, 0, 1, 0});
    for (int i = 0; i < 150; ++i)
        points.points.push_back({0, 100, 5, 0});
    bool filled = false;
    for (int attempt = 0; attempt < 60 && !filled; ++attempt) {
        device->send(QmdSim::frameDatagrams(points));
        filled = waitForReport(
            [](const QJsonObject& state) {
                return !object(state, "led_distanceValue1").value("text").toString().isEmpty();
            },
            500);
    }
    ASSERT_TRUE(filled) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    EXPECT_EQ(object(report, "led_snRatioValue1").value("text").toString(), QStringLiteral("5.000000"));
    // 100 raw steps of 2 plus the first wedge's offset of 100.
    EXPECT_EQ(object(report, "led_distanceValue1").value("text").toString(), QStringLiteral("300.000000"));
    EXPECT_FALSE(object(report, "led_position1").value("text").toString().isEmpty());
    EXPECT_GT(QFile(screenshot(QStringLiteral("qmd-three-views.png"))).size(), 0);

    // Closing the program writes the plug-in's settings and closes its views,
    // which delete themselves when closed: as the program quits, none is left.
    ASSERT_TRUE(stopProgram()) << program.readAll().toStdString();
    const QJsonObject last = readReport(reportFile);
    for (const char* view : {"FQmdBScanView", "FQmdAScanView", "FMeasuredDataView"})
        EXPECT_TRUE(object(last, view).isEmpty())
            << view << ": " << QJsonDocument(object(last, view)).toJson().toStdString();
    const QString written = QString::fromUtf8([this] {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    EXPECT_TRUE(written.contains(QStringLiteral("maximumSampleCount="))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("fitImageToWindow=false"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("QmdDataIpAddress=%1").arg(QString::fromStdString(device->address()))))
        << written.toStdString();
}

} // namespace
