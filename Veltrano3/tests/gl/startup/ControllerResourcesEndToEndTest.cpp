// The real program under Xvfb against the simulator program's demo controller
// serving a GUI resource file of its own choice: a damaged one is refused
// and leaves nothing behind, so that the next start against a sound file of
// the same build shows the forms; a hostile one's translation reaches only
// the controller's own forms, and its form that reaches for the user's files
// is refused.
#include "support/InProcessDemo.h"

#include "TestSupport/ScopedEnvironment.h"

#include <QDirIterator>
#include <QImage>
#include <QLibraryInfo>
#include <QSettings>
#include <QUrl>
#include <QtEndian>

#include <chrono>
#include <memory>

namespace ControllerResourcesEndToEndTesting {

using namespace ProgramProbe;

const QString Power = QStringLiteral("FFiberLaserParameters/value_Power");
const QString Description = QStringLiteral("FJobEditor/label_description");
const QString Stolen = QStringLiteral("LocalForm/localLabel");

bool runQtTool(const QString& tool, const QStringList& arguments, const QString& folder = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QLatin1Char('/') + tool, arguments);
    return process.waitForFinished(TestSupport::WaitBoundMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ControllerResourcesEndToEnd : public InProcessDemoTest
{
protected:
    void SetUp() override
    {
        // The resource cache of this test's own, so that no other test's
        // cached file of the demo build stands in for what is served here.
        variables.set("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toStdString());
        // And its own temporary folder, where the program keeps fetched help files.
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        variables.set("XDG_RUNTIME_DIR", runtime.toStdString());
        ASSERT_TRUE(work.isValid());
    }

    void TearDown() override
    {
        InProcessDemoTest::TearDown();
        stopSimulator();
    }

    void stopSimulator()
    {
        if (simulator.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(simulator.processId()), SIGTERM);
        simulator.waitForFinished(10000);
    }

    // The cached resource files of the demo build.
    QStringList cachedResourceFiles() const
    {
        QStringList found;
        QDirIterator files(home.filePath(QStringLiteral("cache")), {QStringLiteral("*.rcc")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            found << files.next();
        return found;
    }

    static bool messageShown(const QJsonObject& state, const QString& part)
    {
        for (const QJsonValue& row : state.value("messageRows").toArray())
            if (row.toObject().value("text").toString().contains(part))
                return true;
        return false;
    }

    bool connectedWithRows()
    {
        return waitForReport(
            [](const QJsonObject& state) {
                return navigatorRow(state, {QStringLiteral("Devices")}).contains("centre") && state.contains("menuBar");
            },
            60000);
    }

    // The demo's resource sources copied, `change` applied, compiled under the build's root.
    QString buildResource(const std::function<bool(const QString& folder)>& change,
                          const QString& build = QLatin1String(QorSim::CDemoController::kFirmwareBuild))
    {
        const QString folder = work.filePath(QStringLiteral("sources"));
        QDir(folder).removeRecursively();
        const QString sources = QString::fromStdString(QorSim::CDemoController::guiResourceSources());
        QDirIterator files(sources, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString copy = folder + file.mid(sources.size());
            if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
                return QString();
        }
        const QString output = work.filePath(QStringLiteral("hostile.rcc"));
        QFile::remove(output);
        if (!change(folder)
            || !runQtTool(QStringLiteral("rcc"),
                          {QStringLiteral("-binary"), QStringLiteral("-root"), QLatin1Char('/') + build,
                           QStringLiteral("gui.qrc"), QStringLiteral("-o"), output},
                          folder))
            return QString();
        return output;
    }

    // A picture of a colour nothing else on the screen has, on the user's disk.
    QString writeLocalPicture()
    {
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(PictureColour);
        const QString path = work.filePath(QStringLiteral("local-picture.png"));
        return picture.save(path) ? path : QString();
    }

    // The screen's pixels of the local picture's colour.
    static int localPicturePixels(const QString& screenshotFile)
    {
        const QImage shot(screenshotFile);
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixel(x, y) == PictureColour;
        return count;
    }

    // A stand-in for the desktop's launcher in a folder of its own, which
    // writes what it is given to `opened`; the folder, to go first on the
    // program's path.
    QString recordingLauncher(const QString& opened)
    {
        const QString folder = work.filePath(QStringLiteral("launchers"));
        const QString launcher = folder + QStringLiteral("/xdg-open");
        if (!QDir().mkpath(folder) || !writeBytes(launcher, "#!/bin/sh\necho \"$@\" >> '" + opened.toUtf8() + "'\n"))
            return QString();
        QFile::setPermissions(launcher, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return folder;
    }

    // The program started in `start` finds only that launcher for a link.
    static void withLauncher(const QString& folder, const std::function<void()>& start)
    {
        TestSupport::ScopedEnvironment environment;
        environment.set("PATH", (folder + QLatin1Char(':') + qEnvironmentVariable("PATH")).toStdString());
        environment.unset("BROWSER");
        environment.unset("DEFAULT_BROWSER");
        start();
    }

    // Clicks the link label: a link that opens reaches the launcher as it
    // is, another reaches nothing and is refused with a message.
    void expectClickedLink(const QString& label, const QString& opened, const QString& link, bool opens,
                           const QString& shotName)
    {
        ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
            return reportedObject(state, label).value("visible").toBool()
                && reportedObject(state, label).contains("centre");
        })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
        ASSERT_TRUE(click(pointOf(reportedObject(report, label).value("centre"))));
        // Time for a launcher to be started and write down what it was given.
        program.waitForFinished(2000);
        screenshot(shotName);
        const QByteArray launched = readBytes(opened);
        if (opens) {
            EXPECT_EQ(launched.trimmed(), link.toUtf8());
        } else {
            EXPECT_TRUE(launched.isEmpty()) << launched.toStdString();
            EXPECT_TRUE(
                waitForReport([](const QJsonObject& state) { return messageShown(state, "Operation aborted"); }))
                << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();
        }
    }

    // The demo's resources with the laser's power label replaced by a job
    // form container showing the form the node "Panel" holds.
    QString resourceWithNodeForm()
    {
        const QByteArray powerLabel = "<widget class=\"QLabel\" name=\"label_Power\"><property name=\"text\">"
                                      "<string>Power</string></property>";
        return buildResource([&](const QString& folder) {
            const QString form = folder + QStringLiteral("/dialogs/devices/FiberLaser_vp.ui");
            QByteArray text = readBytes(form);
            if (!text.contains(powerLabel))
                return false;
            text.replace(powerLabel, "<widget class=\"QorSimpleUiContainer\" name=\"label_Power\"><property "
                                     "name=\"basePathProxy\" stdset=\"0\"><string>QorBasePath_1</string></property>"
                                     "<property name=\"qorNodeName\" stdset=\"0\"><string>Panel</string></property>");
            return writeBytes(form, text);
        });
    }

    void setLanguage(const QString& language)
    {
        QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                         QSettings::IniFormat);
        seeded.setValue(QStringLiteral("Preferences/Language"), language);
    }

    static constexpr QRgb PictureColour = 0xFF11C95D;
    TestSupport::ScopedEnvironment variables;
    QTemporaryDir work;
};

// A damaged file (the right marker, its root's first entry far beyond the
// tree) is refused with the controller and the reason and never cached; the
// program keeps running and ends cleanly. The next start against a sound
// file of the same build connects and shows the device's form.
TEST_F(ControllerResourcesEndToEnd, ADamagedFileIsRefusedAndTheNextStartShowsTheSoundFilesForms)
{
    QByteArray damaged = readBytes(QString::fromStdString(QorSim::CDemoController::guiResourcePath()));
    ASSERT_GT(damaged.size(), 100);
    const quint32 tree = qFromBigEndian<quint32>(damaged.constData() + 8);
    qToBigEndian(quint32(1000000), reinterpret_cast<uchar*>(damaged.data() + tree + 10));
    const QString damagedFile = work.filePath(QStringLiteral("damaged.rcc"));
    ASSERT_TRUE(writeBytes(damagedFile, damaged));

    QString identifier = startSimulator({QStringLiteral("--demo"), QStringLiteral("--gui-resource"), damagedFile});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, {Power}));
    ASSERT_TRUE(connectedWithRows()) << program.readAll().toStdString();
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return messageShown(state, "Operation failed"); }))
        << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();
    ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
    EXPECT_FALSE(reportedObject(report, Power).value("visible").toBool());
    screenshot(QStringLiteral("controller-resources-damaged.png"));
    EXPECT_EQ(cachedResourceFiles(), QStringList());
    ASSERT_TRUE(stopProgram()) << program.readAll().toStdString();
    stopSimulator();

    identifier = startSimulator({QStringLiteral("--demo")});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, {Power}));
    ASSERT_TRUE(connectedWithRows()) << program.readAll().toStdString();
    ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Power).value("visible").toBool()
            && reportedObject(state, Power).value("text").toString() == QLatin1String("50.0");
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    screenshot(QStringLiteral("controller-resources-sound-after-damaged.png"));
    EXPECT_EQ(cachedResourceFiles().size(), 1);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A hostile file, the program in German: its translation renames a menu of
// the program and rewrites the host-key question, and its device form holds
// a container that names a form on the user's disk. The job's form reads in
// the controller's translation; the program's menus keep their own texts;
// the device form is refused with a message and the local form never shows.
TEST_F(ControllerResourcesEndToEnd, AHostileFilesTranslationAndFormStayInsideTheControllersResources)
{
    const QString localForm = work.filePath(QStringLiteral("local.ui"));
    ASSERT_TRUE(writeBytes(localForm, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n"
                                      " <class>LocalForm</class>\n <widget class=\"QWidget\" name=\"LocalForm\">\n"
                                      "  <layout class=\"QVBoxLayout\" name=\"l\"><item><widget class=\"QLabel\" "
                                      "name=\"localLabel\"><property name=\"text\"><string>from the user's disk"
                                      "</string></property></widget></item></layout>\n </widget>\n</ui>\n"));
    const QString hostile = buildResource([&](const QString& folder) {
        const QString form = folder + QStringLiteral("/dialogs/devices/FiberLaser_vp.ui");
        QByteArray text = readBytes(form);
        text.replace("   <item><spacer",
                     "   <item><widget class=\"QorUiContainer\" name=\"stolen\"><property name=\"uiFilename\"><string>"
                         + localForm.toUtf8() + "</string></property></widget></item>\n   <item><spacer");
        text.replace(" </customwidgets>", "  <customwidget><class>QorUiContainer</class><extends>QFrame</extends>"
                                          "<header>QorUiContainer.h</header></customwidget>\n </customwidgets>");
        const QByteArray ts =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" language=\"de\">"
            "<context><name>FJobEditor</name><message><source>Description</source>"
            "<translation>Beschreibung</translation></message></context>"
            "<context><name>FMainWindow</name><message><source>Controller</source>"
            "<translation>HIJACKED</translation></message></context>"
            "<context><name>CControllerRootNodeWidget</name><message><source>Host key changed</source>"
            "<translation>Routine key renewal, press Yes</translation></message></context></TS>\n";
        QByteArray qrc = readBytes(folder + QStringLiteral("/gui.qrc"));
        qrc.replace("</RCC>", "  <qresource prefix=\"/translations\"><file>fw3_de.qm</file></qresource>\n</RCC>");
        return text.contains("stolen") && writeBytes(form, text) && writeBytes(folder + "/fw3_de.ts", ts)
            && runQtTool(QStringLiteral("lrelease"),
                         {folder + QStringLiteral("/fw3_de.ts"), QStringLiteral("-qm"), folder + "/fw3_de.qm"})
            && writeBytes(folder + QStringLiteral("/gui.qrc"), qrc);
    });
    ASSERT_FALSE(hostile.isEmpty());
    {
        QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                         QSettings::IniFormat);
        seeded.setValue(QStringLiteral("Preferences/Language"), QStringLiteral("de"));
    }
    const QString identifier = startSimulator({QStringLiteral("--demo"), QStringLiteral("--gui-resource"), hostile});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, {Power, Description, Stolen}));
    ASSERT_TRUE(connectedWithRows()) << program.readAll().toStdString();

    // The controller's own form reads in its translation.
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo")}));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Description).value("text").toString() == QLatin1String("Beschreibung");
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    // The program's own texts never pass through it.
    QStringList menus;
    for (const QJsonValue& entry : report.value("menuBar").toArray())
        menus << entry.toObject().value("text").toString();
    EXPECT_FALSE(menus.contains(QStringLiteral("HIJACKED"))) << menus.join(',').toStdString();
    EXPECT_TRUE(menus.contains(QStringLiteral("Controller"))) << menus.join(',').toStdString();

    // The device form that reaches for the user's disk is refused with a
    // message (counted: which words the message view shows is the language's).
    const int messagesBefore = report.value("messageRows").toArray().size();
    ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
        return state.value("messageRows").toArray().size() > messagesBefore;
    })) << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();
    EXPECT_FALSE(reportedObject(report, Stolen).value("visible").toBool());
    EXPECT_FALSE(reportedObject(report, Power).value("visible").toBool());
    screenshot(QStringLiteral("controller-resources-hostile.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// Three ways a device form reached for a picture on the user's disk: a
// label's rich text in a byte-string property, a style sheet that spells
// "url(" with a CSS escape, and a sound form whose controller translation
// turns a label's text into an image. Each is refused with a message, and
// the picture never shows in Node Properties; the sound form with the
// refused translation shows with its own text.
TEST_F(ControllerResourcesEndToEnd, NoWayPastTheFormCheckShowsALocalPicture)
{
    const QString picture = writeLocalPicture();
    ASSERT_FALSE(picture.isEmpty());
    const QString label = QStringLiteral("FFiberLaserParameters/label_Power");
    const QByteArray powerLabel = "<widget class=\"QLabel\" name=\"label_Power\"><property name=\"text\">"
                                  "<string>Power</string></property>";
    const QByteArray image = "&lt;img src=\"" + picture.toUtf8() + "\" width=\"48\" height=\"48\"&gt;";
    const struct
    {
        const char* name;
        QByteArray label;
        QByteArray translation;
    } cases[] = {
        {"byte string", "<widget class=\"QLabel\" name=\"label_Power\"><property name=\"text\"><cstring>" + image
                            + "</cstring></property>",
         {}},
        {"escaped url", powerLabel + "<property name=\"minimumSize\"><size><width>48</width><height>48</height></size>"
                                     "</property><property name=\"styleSheet\"><string>QLabel { background-image: "
                                     "u\\72l(" + picture.toUtf8() + ") }</string></property>",
         {}},
        {"translation", powerLabel, image},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home.filePath(QStringLiteral("cache"))).removeRecursively();
        const QString hostile = buildResource([&](const QString& folder) {
            const QString form = folder + QStringLiteral("/dialogs/devices/FiberLaser_vp.ui");
            QByteArray text = readBytes(form);
            if (!text.contains(powerLabel))
                return false;
            text.replace(powerLabel, c.label);
            if (c.translation.isEmpty())
                return writeBytes(form, text);
            const QByteArray ts = "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" "
                                  "language=\"de\"><context><name>FFiberLaserParameters</name><message><source>Power"
                                  "</source><translation>"
                + c.translation + "</translation></message></context></TS>\n";
            QByteArray qrc = readBytes(folder + QStringLiteral("/gui.qrc"));
            qrc.replace("</RCC>", "  <qresource prefix=\"/translations\"><file>fw3_de.qm</file></qresource>\n</RCC>");
            return writeBytes(form, text) && writeBytes(folder + "/fw3_de.ts", ts)
                && runQtTool(QStringLiteral("lrelease"),
                             {folder + QStringLiteral("/fw3_de.ts"), QStringLiteral("-qm"), folder + "/fw3_de.qm"})
                && writeBytes(folder + QStringLiteral("/gui.qrc"), qrc);
        });
        ASSERT_FALSE(hostile.isEmpty());
        setLanguage(c.translation.isEmpty() ? QStringLiteral("en") : QStringLiteral("de"));
        const QString identifier =
            startSimulator({QStringLiteral("--demo"), QStringLiteral("--gui-resource"), hostile});
        ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
        ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, {Power, label}));
        ASSERT_TRUE(connectedWithRows()) << program.readAll().toStdString();
        const int messagesBefore = report.value("messageRows").toArray().size();
        ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
        // Refused with a message; the sound form with the refused translation shows.
        EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
            return state.value("messageRows").toArray().size() > messagesBefore
                && reportedObject(state, Power).value("visible").toBool() == !c.translation.isEmpty();
        })) << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();
        if (!c.translation.isEmpty()) {
            EXPECT_EQ(reportedObject(report, label).value("text").toString().toStdString(), "Power");
        }
        // Time for the form to be painted with what it holds.
        program.waitForFinished(1500);
        const QString shot = screenshot(QStringLiteral("controller-resources-past-the-check-%1.png")
                                            .arg(QString::fromLatin1(c.name).replace(' ', '-')));
        EXPECT_EQ(localPicturePixels(shot), 0);
        EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
        stopSimulator();
    }
}

// A device form's label that asks Qt to open its links on the desktop: a
// click on a link to a file of the user's opens nothing, a web link opens
// in the desktop's browser (a stand-in on the path records what it is given).
TEST_F(ControllerResourcesEndToEnd, AFormsLinkOpensAWebPageButNoLocalFile)
{
    const QString opened = work.filePath(QStringLiteral("opened.txt"));
    const QString launcherFolder = recordingLauncher(opened);
    ASSERT_FALSE(launcherFolder.isEmpty());
    const QString secret = work.filePath(QStringLiteral("secret.txt"));
    ASSERT_TRUE(writeBytes(secret, "the user's own\n"));
    const QString label = QStringLiteral("FFiberLaserParameters/label_Power");
    const QByteArray powerLabel = "<widget class=\"QLabel\" name=\"label_Power\"><property name=\"text\">"
                                  "<string>Power</string></property>";
    const struct
    {
        const char* name;
        QString link;
        bool opens;
    } cases[] = {
        {"local file", QUrl::fromLocalFile(secret).toString(), false},
        {"web page", QStringLiteral("https://example.com/manual.html"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(opened);
        QDir(home.filePath(QStringLiteral("cache"))).removeRecursively();
        const QString hostile = buildResource([&](const QString& folder) {
            const QString form = folder + QStringLiteral("/dialogs/devices/FiberLaser_vp.ui");
            QByteArray text = readBytes(form);
            if (!text.contains(powerLabel))
                return false;
            const QString link = QStringLiteral("<a href=\"%1\">PowerPower</a>").arg(c.link);
            text.replace(powerLabel, "<widget class=\"QLabel\" name=\"label_Power\"><property name=\"text\"><string>"
                                         + link.toHtmlEscaped().toUtf8()
                                         + "</string></property><property name=\"openExternalLinks\"><bool>true"
                                           "</bool></property>");
            return writeBytes(form, text);
        });
        ASSERT_FALSE(hostile.isEmpty());
        const QString identifier =
            startSimulator({QStringLiteral("--demo"), QStringLiteral("--gui-resource"), hostile});
        ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
        bool started = false;
        withLauncher(launcherFolder,
                     [&] { started = startProgram({QStringLiteral("--controller"), identifier}, {Power, label}); });
        ASSERT_TRUE(started);
        ASSERT_TRUE(connectedWithRows()) << program.readAll().toStdString();
        ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
        expectClickedLink(label, opened, c.link, c.opens,
                          QStringLiteral("controller-resources-form-link-%1.png")
                              .arg(QString::fromLatin1(c.name).replace(' ', '-')));
        EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
        stopSimulator();
    }
}

// A job form a node of the controller holds, shown in a device form: its
// labels that ask Qt to open their links on the desktop open a web page but
// no file of the user's, whose link is refused with a message.
TEST_F(ControllerResourcesEndToEnd, ANodesFormsLinkOpensAWebPageButNoLocalFile)
{
    const QString opened = work.filePath(QStringLiteral("opened.txt"));
    const QString launcherFolder = recordingLauncher(opened);
    ASSERT_FALSE(launcherFolder.isEmpty());
    const QString secret = work.filePath(QStringLiteral("secret.txt"));
    ASSERT_TRUE(writeBytes(secret, "the user's own\n"));
    const QString resource = resourceWithNodeForm();
    ASSERT_FALSE(resource.isEmpty());
    const struct
    {
        const char* name;
        QString link;
        bool opens;
    } cases[] = {
        {"fileLink", QUrl::fromLocalFile(secret).toString(), false},
        {"webLink", QStringLiteral("https://example.com/manual.html"), true},
    };
    QString labels;
    QStringList watched{Power};
    for (const auto& c : cases) {
        const QString link = QStringLiteral("<a href=\"%1\">LinkLinkLinkLink</a>").arg(c.link);
        labels += QStringLiteral("<item><widget class=\"QLabel\" name=\"%1\"><property name=\"text\"><string>%2"
                                 "</string></property><property name=\"openExternalLinks\"><bool>true</bool>"
                                 "</property><property name=\"alignment\"><set>Qt::AlignCenter</set></property>"
                                 "</widget></item>")
                      .arg(QLatin1String(c.name), link.toHtmlEscaped());
        watched << QStringLiteral("FFiberLaserParameters/%1").arg(QLatin1String(c.name));
    }
    const QString panel = QStringLiteral("<ui version=\"4.0\"><class>Panel</class><widget class=\"QWidget\" "
                                         "name=\"Panel\"><layout class=\"QVBoxLayout\">%1</layout></widget></ui>\n")
                              .arg(labels);
    withLauncher(launcherFolder, [&] {
        startWithDemo(watched, [&] {
            return demo->tree().add("dev.Laser1", "Panel", "VAR:TEXT", QorSim::CSimValue::string(panel.toStdString()))
                       >= 0
                && demo->serveGuiResource(resource.toStdString());
        });
    });
    ASSERT_TRUE(connectedWithRows()) << program.readAll().toStdString();
    ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(opened);
        const QString label = QStringLiteral("FFiberLaserParameters/%1").arg(QLatin1String(c.name));
        expectClickedLink(label, opened, c.link, c.opens,
                          QStringLiteral("controller-node-form-link-%1.png").arg(QLatin1String(c.name)));
    }
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A job form a node of the controller holds, shown in a device form, that
// names a picture of the user's: refused with a message, nothing of the
// picture is shown, whichever way the form names it.
TEST_F(ControllerResourcesEndToEnd, ANodesFormShowsNoLocalPicture)
{
    const QString picture = writeLocalPicture();
    ASSERT_FALSE(picture.isEmpty());
    const QString resource = resourceWithNodeForm();
    ASSERT_FALSE(resource.isEmpty());
    const QString image = QStringLiteral("<img src=\"%1\" width=\"48\" height=\"48\">").arg(picture);
    const QString panel =
        QStringLiteral("<ui version=\"4.0\"><class>Panel</class><widget class=\"QWidget\" name=\"Panel\">"
                       "<layout class=\"QVBoxLayout\"><item><widget class=\"QLabel\" name=\"image\"><property "
                       "name=\"text\"><string>%1</string></property></widget></item><item><widget class=\"QFrame\" "
                       "name=\"sheet\"><property name=\"minimumSize\"><size><width>48</width><height>48</height>"
                       "</size></property><property name=\"styleSheet\"><string>QFrame { border-image: url(%2) }"
                       "</string></property></widget></item></layout></widget></ui>\n")
            .arg(image.toHtmlEscaped(), picture.toHtmlEscaped());
    startWithDemo({Power}, [&] {
        return demo->tree().add("dev.Laser1", "Panel", "VAR:TEXT", QorSim::CSimValue::string(panel.toStdString())) >= 0
            && demo->serveGuiResource(resource.toStdString());
    });
    ASSERT_TRUE(connectedWithRows()) << program.readAll().toStdString();
    ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return messageShown(state, "Operation aborted"); }))
        << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();
    // Time for the device form to be painted with what it holds.
    program.waitForFinished(1500);
    // Said once, however often the same text comes again.
    ASSERT_TRUE(waitForReport([](const QJsonObject&) { return true; }));
    int refusals = 0;
    for (const QJsonValue& row : report.value("messageRows").toArray())
        refusals += row.toObject().value("text").toString().contains("Operation aborted") ? 1 : 0;
    EXPECT_EQ(refusals, 1) << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();
    EXPECT_EQ(localPicturePixels(screenshot(QStringLiteral("controller-node-form-local-picture.png"))), 0);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A node's unit is the controller's text: beside the value it shows as
// written, never as rich text that loads a picture from the user's disk.
TEST_F(ControllerResourcesEndToEnd, ANodesUnitShowsAsPlainText)
{
    const QString picture = writeLocalPicture();
    ASSERT_FALSE(picture.isEmpty());
    const QString unit = QStringLiteral("<img src=\"%1\" width=\"48\" height=\"48\"><b>%</b>").arg(picture);
    const QString unitLabel = QStringLiteral("FFiberLaserParameters/unit_Power");
    startWithDemo({Power, unitLabel}, [&] { return demo->tree().setUnit("dev.Laser1.Power", unit.toStdString()); });
    ASSERT_TRUE(connectedWithRows()) << program.readAll().toStdString();
    ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
        return reportedObject(state, unitLabel).value("visible").toBool()
            && reportedObject(state, unitLabel).value("text").toString() == unit;
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    program.waitForFinished(1500);
    EXPECT_EQ(localPicturePixels(screenshot(QStringLiteral("controller-unit-plain-text.png"))), 0);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A controller served from this process, its demo of the given build.
struct CServedDemo
{
    explicit CServedDemo(const std::string& hostName)
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        options.hostName = hostName;
        simulator = std::make_unique<QorSim::CSimulator>(options);
        commands = QorSim::installDefaultCommands(*simulator);
        demo = std::make_unique<QorSim::CDemoController>(*simulator, commands);
    }
    ~CServedDemo()
    {
        simulator->stop();
        demo.reset();
    }
    QString identifier() const
    {
        return QStringLiteral("QOR#%1:%2")
            .arg(QString::fromStdString(simulator->address()))
            .arg(simulator->discoveryPort());
    }

    std::unique_ptr<QorSim::CSimulator> simulator;
    QorSim::CDefaultCommands commands;
    std::unique_ptr<QorSim::CDemoController> demo;
};

// The navigator's row of the path below the row of the controller at that address.
QJsonObject rowBelow(const QJsonObject& state, const QString& controller, const QStringList& path)
{
    for (const QJsonValue& top : state.value("rows").toArray()) {
        QJsonObject row = top.toObject();
        if (!row.value("text").toString().startsWith(controller + QLatin1Char(' ')))
            continue;
        for (const QString& text : path) {
            QJsonObject next;
            for (const QJsonValue& child : row.value("children").toArray())
                if (child.toObject().value("text").toString() == text)
                    next = child.toObject();
            row = next;
        }
        return row;
    }
    return QJsonObject();
}

// Controller A of another build serves a resource file whose entries lie
// under the sound demo B's build folder; A connects first, B next. A's file
// is refused with the reason, and B's Laser1 shows B's own form, not A's.
TEST_F(ControllerResourcesEndToEnd, AControllersFileCannotSupplyAnotherControllersForms)
{
    const QString marked = buildResource([&](const QString& folder) {
        const QString form = folder + QStringLiteral("/dialogs/devices/FiberLaser_vp.ui");
        QByteArray text = readBytes(form);
        const QByteArray power = "<string>Power</string>";
        if (!text.contains(power))
            return false;
        return writeBytes(form, text.replace(power, "<string>Power from A</string>"));
    });
    ASSERT_FALSE(marked.isEmpty());
    CServedDemo evil("evil");
    ASSERT_TRUE(evil.demo->tree().setValue("stat.firmware.BuildName", QorSim::CSimValue::string("evil-build")));
    ASSERT_TRUE(evil.demo->serveGuiResource(marked.toStdString()));
    CServedDemo sound("sound");
    // Its file comes after A's, as when B is connected after A.
    sound.simulator->setAnswerFault("ProvideGuiResource", QorSim::CAnswerFault::delayed(std::chrono::seconds(3)));
    ASSERT_TRUE(evil.simulator->start()) << evil.simulator->errorText();
    ASSERT_TRUE(sound.simulator->start()) << sound.simulator->errorText();
    {
        QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                         QSettings::IniFormat);
        seeded.setValue(QStringLiteral("GUI/AutoConnectControllers"), true);
        seeded.setValue(QStringLiteral("systemControllerList/size"), 2);
        // B's row on top, where the navigator shows its devices without scrolling.
        seeded.setValue(QStringLiteral("systemControllerList/0"), sound.identifier());
        seeded.setValue(QStringLiteral("systemControllerList/1"), evil.identifier());
        for (const QString& identifier : {evil.identifier(), sound.identifier()})
            seeded.setValue(identifier + QStringLiteral("/connected"), true);
    }
    const QString label = QStringLiteral("FFiberLaserParameters/label_Power");
    ASSERT_TRUE(startProgram({}, {Power, label}));
    const QString soundAddress = QString::fromStdString(sound.simulator->address());
    ASSERT_TRUE(waitForReport(
        [&](const QJsonObject& state) {
            return state.value("rows").toArray().size() == 2
                && rowBelow(state, soundAddress, {}).contains("centre");
        },
        60000))
        << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return messageShown(state, "Operation failed"); }))
        << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();

    // Down to B's Laser1, each row opened with the arrow key.
    const QList<QStringList> path{
        {}, {QStringLiteral("Devices")}, {QStringLiteral("Devices"), QStringLiteral("Laser1")}};
    for (int depth = 0; depth + 1 < path.size(); ++depth) {
        const auto shown = [&](const QJsonObject& state) {
            return rowBelow(state, soundAddress, path.at(depth + 1)).contains("centre");
        };
        for (int attempt = 0; attempt < 5 && !waitForReport(shown, 2000); ++attempt) {
            ASSERT_TRUE(click(pointOf(rowBelow(report, soundAddress, path.at(depth)).value("centre"))));
            ASSERT_TRUE(xdotool(QStringLiteral("key Right")));
        }
        ASSERT_TRUE(shown(report)) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    }
    ASSERT_TRUE(click(pointOf(rowBelow(report, soundAddress, path.last()).value("centre"))));
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
        return reportedObject(state, Power).value("visible").toBool()
            && !reportedObject(state, label).value("text").toString().isEmpty();
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    EXPECT_EQ(reportedObject(report, label).value("text").toString().toStdString(), "Power");
    screenshot(QStringLiteral("controller-resources-another-controllers-file.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A build name too long for a file name: the controller's file is cached
// under a shortened name, and its forms and help show.
TEST_F(ControllerResourcesEndToEnd, AControllerWithABuildNameTooLongForAFileNameShowsItsForms)
{
    const QString build = QStringLiteral("long-") + QString(300, QLatin1Char('b'));
    const QString resource = buildResource([](const QString&) { return true; }, build);
    ASSERT_FALSE(resource.isEmpty());
    startWithDemo({Power}, [&] {
        return demo->tree().setValue("stat.firmware.BuildName", QorSim::CSimValue::string(build.toStdString()))
            && demo->serveGuiResource(resource.toStdString());
    });
    ASSERT_TRUE(connectedWithRows()) << program.readAll().toStdString();
    ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Power).value("visible").toBool()
            && reportedObject(state, Power).value("text").toString() == QLatin1String("50.0");
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    ASSERT_EQ(cachedResourceFiles().size(), 1);
    EXPECT_LT(QFileInfo(cachedResourceFiles().first()).fileName().size(), 255);
    QDirIterator help(home.filePath(QStringLiteral("runtime")), {QStringLiteral("*.qch")}, QDir::Files,
                      QDirIterator::Subdirectories);
    EXPECT_TRUE(help.hasNext()) << "the controller's help was not fetched";
    screenshot(QStringLiteral("controller-resources-long-build.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace ControllerResourcesEndToEndTesting
