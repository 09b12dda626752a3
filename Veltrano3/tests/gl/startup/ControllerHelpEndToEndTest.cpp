// The real program under Xvfb against the simulator program's demo serving a
// help of its own choice: a page that names pictures on the user's disk, by
// an absolute name and by a file address, shows without them.
#include "support/DemoWalk.h"

#include "QorSim/DemoController.h"
#include "TestSupport/ScopedEnvironment.h"

#include <QDirIterator>
#include <QImage>
#include <QLibraryInfo>

namespace ControllerHelpEndToEndTesting {

using namespace ProgramProbe;

constexpr QRgb PictureColour = 0xFF11C95D;

class ControllerHelpEndToEnd : public EndToEndTest
{
protected:
    void SetUp() override
    {
        // A temporary folder of this test's own: the program keeps a build's
        // fetched help there, and another test's file of the demo build
        // would stand in for the one served here.
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        variables.set("XDG_RUNTIME_DIR", runtime.toStdString());
    }

    // The demo's help sources with the user's picture named on the first
    // page, built by Qt's help generator into `folder`.
    bool buildHelp(const QString& folder, const QString& picture)
    {
        const QString sources = QString::fromStdString(QorSim::CDemoController::guiResourceSources()) + "/help";
        QDirIterator files(sources, QDir::Files);
        while (files.hasNext()) {
            const QString file = files.next();
            if (!QFile::copy(file, folder + QLatin1Char('/') + QFileInfo(file).fileName()))
                return false;
        }
        QFile index(folder + QStringLiteral("/index.html"));
        if (!index.open(QIODevice::ReadWrite))
            return false;
        QByteArray page = index.readAll();
        const QByteArray images = "<p><img src=\"" + picture.toUtf8() + "\" width=\"48\" height=\"48\"><img src=\""
            + QUrl::fromLocalFile(picture).toEncoded() + "\" width=\"48\" height=\"48\"></p>";
        page.replace("</h1>", "</h1>" + images);
        index.seek(0);
        if (index.write(page) != page.size())
            return false;
        index.close();
        QProcess generator;
        generator.setWorkingDirectory(folder);
        generator.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/qhelpgenerator"),
                        {QStringLiteral("-s"), QStringLiteral("demo.qhcp"), QStringLiteral("-o"),
                         QStringLiteral("demo.qhc")});
        return generator.waitForFinished(TestSupport::WaitBoundMs) && generator.exitCode() == 0
            && QFileInfo::exists(folder + QStringLiteral("/demo.qch"));
    }

    TestSupport::ScopedEnvironment variables;

    // Opens the help view and shows the demo's first page.
    bool showDemoPage()
    {
        const auto menuShown = [](const QJsonObject& state) {
            return demoObject(state, "menu_Manuals").contains("barCentre");
        };
        if (!waitForReport(menuShown)
            || !click(pointOf(demoObject(report, "menu_Manuals").value("barCentre")))
            || !waitForReport([](const QJsonObject& state) {
                   return !menuEntry(state.value("popupMenu").toArray(), QStringLiteral("Online Manuals")).isEmpty();
               })
            || !click(pointOf(
                menuEntry(report.value("popupMenu").toArray(), QStringLiteral("Online Manuals")).value("centre"))))
            return false;
        const auto demoRow = [](const QJsonObject& state) {
            for (const QJsonValue& row : demoObject(state, "QHelpContentWidget").value("rows").toArray())
                if (row.toObject().value("text").toString() == QLatin1String("Demo controller")
                    && row.toObject().contains("centre"))
                    return row.toObject();
            return QJsonObject();
        };
        return waitForReport([&](const QJsonObject& state) { return !demoRow(state).isEmpty(); })
            && click(pointOf(demoRow(report).value("centre")))
            && waitForReport([](const QJsonObject& state) {
                   return demoObject(state, "ed_Url").value("text").toString()
                       == QLatin1String("qthelp://qorsim.demo/DemoController/index.html");
               });
    }
};

TEST_F(ControllerHelpEndToEnd, AHelpPageShowsNoPictureFromTheUsersDisk)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(PictureColour);
    const QString picturePath = work.filePath(QStringLiteral("local-picture.png"));
    ASSERT_TRUE(picture.save(picturePath));
    const QString help = work.filePath(QStringLiteral("help"));
    ASSERT_TRUE(QDir().mkpath(help));
    ASSERT_TRUE(buildHelp(help, picturePath));

    const QString identifier = startSimulator({QStringLiteral("--demo"), QStringLiteral("--help-folder"), help});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier},
                             {QStringLiteral("menu_Manuals"), QStringLiteral("QHelpContentWidget"),
                              QStringLiteral("ed_Url"), QStringLiteral("helpBrowser")}));
    ASSERT_TRUE(showDemoPage()) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    // Time for the page to be painted with what it names.
    program.waitForFinished(1500);
    const QImage shot(screenshot(QStringLiteral("controller-help-no-local-picture.png")));
    int pictured = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            pictured += shot.pixel(x, y) == PictureColour;
    EXPECT_EQ(pictured, 0);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace ControllerHelpEndToEndTesting
