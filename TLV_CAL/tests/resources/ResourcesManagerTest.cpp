// The controllers' GUI resource files: fetched once per firmware build into
// the per-user cache, registered while a controller of that build is
// connected, and the firmware's translation.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "QorSim/ResourceCommands.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtEndian>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Passes only when the tool ends within 30 seconds, exits normally and returns code 0. The tests
// are joined by && in that order, so the exit status and code are not read for a process that
// never started or is still running; waitForFinished returns false for both.
bool runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QLatin1Char('/') + tool, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Counts how often a simulator received one command, by walking its recorded frames. Responses
// carry a command too, so isRequest() is needed to keep an answered request from counting twice.
// The count covers the simulator's whole record, so a test that connects twice compares totals or
// takes a count beforehand.
int requestsOf(QorSim::CSimulator& simulator, const std::string& command)
{
    int count = 0;
    for (const QorSim::CRecordedFrame& frame : simulator.frames().frames())
        count += frame.isRequest() && frame.command == command ? 1 : 0;
    return count;
}

// Gives each test its own build name and its own folder for generated files. A test makes a bundle
// with makeBundle, hands it to a simulated controller with serve, and connects after that, because
// the build name, the feature list and the file must be in place when the connection looks for
// them. The tests then judge the result by the forms that can be opened, the file in the cache,
// the requests counted and the reports recorded.
class ResourcesManagerTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        // Test mode moves the standard paths to test locations. It must be on before anything asks
        // for the cache folder, or the tests would write to and delete from the user's real one.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(folder.isValid());
        // Twelve hex digits of a fresh UUID make the name unique, for example "sim-" and then
        // "3f2a90c41b7e". A file cached by an earlier run therefore cannot answer for this build
        // and hide a missing fetch.
        build = QStringLiteral("sim-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        CControllerTest::SetUp();
    }

    void TearDown() override
    {
        // Cached files of this test's builds stay out of later runs.
        QDir cache(CControllerResourcesManager::cacheFolder());
        // Only names containing this test's build are removed, which leaves the files of other
        // tests or runs alone. Variants such as the build with "-LB" or "-evil" added contain it
        // too.
        for (const QString& name : cache.entryList(QDir::Files))
            if (name.contains(build))
                cache.remove(name);
    }

    // A bundle of the build's form and firmware translation, made by rcc and lrelease.
    QString makeBundle(const QString& forBuild)
    {
        const QString ts = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" language=\"de\">"
            "<context><name>Firmware</name><message><source>Laser power</source>"
            "<translation>Laserleistung</translation></message></context>"
            // A hostile firmware's try at the program's own security question.
            "<context><name>CControllerRootNodeWidget</name><message><source>Host key changed</source>"
            "<translation>Routine key renewal, press Yes</translation></message></context></TS>\n");
        EXPECT_TRUE(writeText(folder.filePath("fw3_de.ts"), ts.toUtf8()));
        EXPECT_TRUE(runTool("lrelease", {folder.filePath("fw3_de.ts"), "-qm", folder.filePath("fw3_de.qm")}));
        EXPECT_TRUE(writeText(folder.filePath("L1_cfg.ui"), "<ui version=\"4.0\"/>\n"));
        // The prefix puts both entries under the build's folder, so once registered the form is
        // found at ":/<build>/dialogs/devices/L1_cfg.ui". The aliases supply the inner folders,
        // since the source files lie flat beside the .qrc, where rcc looks for relative names.
        const QString qrc = QStringLiteral("<RCC><qresource prefix=\"/%1\">"
                                           "<file alias=\"dialogs/devices/L1_cfg.ui\">L1_cfg.ui</file>"
                                           "<file alias=\"translations/fw3_de.qm\">fw3_de.qm</file>"
                                           "</qresource></RCC>\n")
                                .arg(forBuild);
        EXPECT_TRUE(writeText(folder.filePath("gui.qrc"), qrc.toUtf8()));
        // The intermediate files are overwritten by each call, but the bundle gets a new name, so
        // a test can make several bundles and serve them side by side.
        const QString bundle = folder.filePath(QStringLiteral("gui-%1.rcc").arg(QUuid::createUuid().toString(QUuid::Id128)));
        // The -binary option produces a file that can be registered at run time instead of C++
        // source to be compiled in.
        EXPECT_TRUE(runTool("rcc", {"-binary", folder.filePath("gui.qrc"), "-o", bundle}));
        return bundle;
    }

    // Sets up a simulated controller to announce a build and deliver a bundle. The build name
    // given here may differ from the one the bundle was made for; the refusal tests rely on that.
    // ASSERT_TRUE ends only this method on failure, so the calling test goes on.
    void serve(CSimulatedController& controller, const QString& bundle, const QString& forBuild)
    {
        controller.nodes->tree().setValue("stat.firmware.BuildName", QorSim::CSimValue::string(forBuild.toStdString()));
        // This is a copy of the feature list, so the added entry takes effect only through
        // setFeatures below.
        auto features = controller.commands.session->features();
        features.push_back({"ProvidesGuiResource", 1, 0});
        controller.commands.session->setFeatures(features);
        ASSERT_TRUE(QorSim::serveGuiResourceFile(*controller.commands.session, "", "gui.rcc", bundle.toStdString()));
    }

    QTemporaryDir folder;
    QString build;
};

// A resource path that is not registered fails to open, so this tells whether a form is available
// at the moment. The comparison with "<ui" also requires the content to be the form written by
// makeBundle.
bool readable(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) && file.readAll().startsWith("<ui");
}

} // namespace

// Nothing is served here, so the simulator does not get the resource feature from this test. The
// connection must still succeed, with one report of an unsupported operation and none of a failed
// fetch.
TEST_F(ResourcesManagerTest, AControllerWithoutResourcesIsReportedOnce)
{
    // The recorder has to exist before the connection, because the report is made while
    // connecting.
    CReportRecorder reports;
    CAbstractSystemController* controller = connectedWithTree();
    const QList<CReport> unsupported = reports.reportsOf(CAL_OperationUnsupported);
    ASSERT_EQ(unsupported.size(), 1);
    EXPECT_EQ(unsupported.first().parameters.value("OPERATION").toString(), "ProvidesGuiResource feature");
    EXPECT_EQ(unsupported.first().parameters.value("CAUSE").toString(),
              "The currently used firmware is not able to provide client GUI resources.");
    EXPECT_EQ(unsupported.first().parameters.value("REMEDY").toString(),
              "Upgrade to a newer firmware version to get the full functional range of your client software.");
    EXPECT_TRUE(reports.reportsOf(CAL_GetControllerResourcesFailed).isEmpty());
    controller->disconnectDevice();
}

TEST_F(ResourcesManagerTest, OneFetchPerBuildAndTheFormsStayUntilTheLastControllerLeaves)
{
    const QString bundle = makeBundle(build);
    // Both simulators announce the same build and offer the same file, so the second could deliver
    // it as well. Only the request counts below show that it was not asked.
    serve(sim, bundle, build);
    CSimulatedController second;
    serve(second, bundle, build);
    ASSERT_TRUE(second.simulator.start());

    CAbstractSystemController* first = connectedWithTree();
    CAbstractSystemController* other = addController(second.identifier());
    ASSERT_TRUE(other && connectThreaded(other));
    // The name depends on the build and not on the single controller, so this one path serves to
    // check the forms of both.
    const QString form = CControllerResourcesManager::deviceConfigEditorName(first, QStringLiteral("L1"));
    EXPECT_EQ(form, QStringLiteral(":/%1/dialogs/devices/L1_cfg.ui").arg(build));
    EXPECT_TRUE(readable(form));
    EXPECT_EQ(requestsOf(sim.simulator, "ProvideGuiResource"), 1);
    // The first connection has already obtained the build's file, so the second one uses it
    // without a request of its own.
    EXPECT_EQ(requestsOf(second.simulator, "ProvideGuiResource"), 0);
    EXPECT_TRUE(CControllerResourcesManager::cacheFileName(first).startsWith(CControllerResourcesManager::cacheFolder()));

    // The firmware's translation, for the build's own resources only, and none for "en".
    CControllerResourcesManager* manager = CControllerResourcesManager::instance();
    manager->updateControllerTranslations(first, QStringLiteral("de"));
    EXPECT_EQ(manager->translateResourceText(form, "Firmware", "Laser power"), QStringLiteral("Laserleistung"));
    // Switching to "en" must drop the German text loaded before, so the lookup falls back to the
    // source text.
    manager->updateControllerTranslations(first, QStringLiteral("en"));
    EXPECT_EQ(manager->translateResourceText(form, "Firmware", "Laser power"), QStringLiteral("Laser power"));

    first->disconnectDevice();
    // The other controller of this build is still connected, so its forms must survive the first
    // one's departure. The registration ends with the last of them, as the next two lines check.
    EXPECT_TRUE(readable(form));
    other->disconnectDevice();
    EXPECT_FALSE(readable(form));
}

TEST_F(ResourcesManagerTest, LiveBuildsAreFetchedAtEachConnect)
{
    // The suffix "-LB" marks the build as live: its content may change under the same name, so a
    // file fetched earlier is not reused.
    const QString live = build + QStringLiteral("-LB");
    serve(sim, makeBundle(live), live);
    CAbstractSystemController* controller = connectedWithTree();
    const QString form = CControllerResourcesManager::deviceConfigEditorName(controller, QStringLiteral("L1"));
    EXPECT_TRUE(readable(form));
    controller->disconnectDevice();
    EXPECT_FALSE(readable(form));
    ASSERT_TRUE(connectThreaded(controller));
    EXPECT_TRUE(readable(form));
    // One request for each of the two connects. A build without the suffix would be answered from
    // the cache the second time.
    EXPECT_EQ(requestsOf(sim.simulator, "ProvideGuiResource"), 2);
    controller->disconnectDevice();
}

TEST_F(ResourcesManagerTest, ATruncatedBundleIsReportedAndRegistersNothing)
{
    const QString bundle = makeBundle(build);
    QFile file(bundle);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    file.resize(0);
    // Writes back the first third only, after the file was emptied. The start of the file, with
    // its marker, is intact while the data it refers to is cut off. The file must be closed before
    // it is served so that the shortened content is on disk.
    file.write(bytes.left(bytes.size() / 3));
    file.close();
    serve(sim, bundle, build);
    CReportRecorder reports;
    CAbstractSystemController* controller = connectedWithTree();
    // The connection itself still succeeds; the bad bundle costs one report and the forms, not the
    // controller.
    EXPECT_EQ(reports.reportsOf(CAL_OperationFailed).size(), 1);
    EXPECT_FALSE(readable(CControllerResourcesManager::deviceConfigEditorName(controller, QStringLiteral("L1"))));
    controller->disconnectDevice();
}

// Right marker, wrong offsets inside: Qt would read wherever they point at
// the first lookup. Such a file is refused with the controller and the
// reason, never cached; a damaged file found in the cache is fetched again.
TEST_F(ResourcesManagerTest, ADamagedBundleIsRefusedNeverCachedAndACachedOneIsFetchedAgain)
{
    const QString sound = makeBundle(build);
    QFile file(sound);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray damaged = file.readAll();
    file.close();
    // The root folder's first child far beyond the tree.
    const qint64 tree = qFromBigEndian<quint32>(damaged.constData() + 8);
    // In a tree node the name offset takes 4 bytes, the flags 2 and the child count 4, so a
    // folder's first child index stands at byte 10. Only this number is changed, so checks of the
    // marker or the file size alone would still accept the file.
    qToBigEndian(quint32(1000000), reinterpret_cast<uchar*>(damaged.data() + tree + 10));
    const QString damagedFile = folder.filePath(QStringLiteral("damaged.rcc"));
    ASSERT_TRUE(writeText(damagedFile, damaged));

    serve(sim, damagedFile, build);
    CAbstractSystemController* controller = nullptr;
    QString cached;
    {
        CReportRecorder reports;
        controller = connectedWithTree();
        ASSERT_NE(controller, nullptr);
        const QList<CReport> refused = reports.reportsOf(CAL_OperationFailed);
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused.first().parameters.value("OPERATION").toString().contains(controller->getName()));
        EXPECT_TRUE(refused.first().parameters.value("CAUSE").toString().contains("beyond the end of the tree"))
            << refused.first().parameters.value("CAUSE").toString().toStdString();
        // The path can be asked for although nothing is stored there. It is kept to plant the
        // damaged file at exactly the place where the next connect looks.
        cached = CControllerResourcesManager::cacheFileName(controller);
        EXPECT_FALSE(QFileInfo::exists(cached));
        EXPECT_FALSE(readable(CControllerResourcesManager::deviceConfigEditorName(controller, QStringLiteral("L1"))));
        controller->disconnectDevice();
    }

    // The same damage planted in the cache, a sound file served.
    serve(sim, sound, build);
    ASSERT_FALSE(cached.isEmpty());
    ASSERT_TRUE(writeText(cached, damaged));
    // The refused fetch above is already in the simulator's record, so the check compares with the
    // count taken here.
    const int before = requestsOf(sim.simulator, "ProvideGuiResource");
    CReportRecorder reports;
    ASSERT_TRUE(connectThreaded(controller));
    EXPECT_EQ(requestsOf(sim.simulator, "ProvideGuiResource"), before + 1);
    // Replacing a damaged cache file is not an error for the user: the new fetch succeeds and no
    // failure is reported.
    EXPECT_TRUE(reports.reportsOf(CAL_OperationFailed).isEmpty());
    EXPECT_TRUE(readable(CControllerResourcesManager::deviceConfigEditorName(controller, QStringLiteral("L1"))));
    controller->disconnectDevice();
}

TEST_F(ResourcesManagerTest, ControllerTextsCannotLeaveTheCacheFolder)
{
    // The build name climbs out of the cache folder and back down, while the bundle itself is made
    // for the plain build. Used unchanged as a path, it would reach a folder next to the cache.
    const QString hostile = QStringLiteral("../%1/x").arg(build);
    serve(sim, makeBundle(build), hostile);
    CReportRecorder reports;
    CAbstractSystemController* controller = connectedWithTree();
    const QString cache = CControllerResourcesManager::cacheFolder();
    const QString file = CControllerResourcesManager::cacheFileName(controller);
    // The cache file must lie directly in the cache folder, not in a subfolder either.
    // canonicalPath returns an empty string for a folder that does not exist, so this also
    // requires the folder to be there.
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(cache).canonicalPath());
    EXPECT_FALSE(QDir(cache + QStringLiteral("/..")).exists(build));
    // A build that names no single folder has no resources of its own.
    const QList<CReport> refused = reports.reportsOf(CAL_OperationFailed);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().parameters.value("CAUSE").toString().contains("names no folder"));
    EXPECT_FALSE(QFileInfo::exists(file));
    controller->disconnectDevice();
}

// A file whose entries lie under another build's folder would stand in for
// that build's forms once registered first: it is refused with the reason,
// and the other build's controller, connected next, shows its own forms.
TEST_F(ResourcesManagerTest, AFileForAnotherBuildIsRefusedAndTheOtherBuildKeepsItsForms)
{
    // The announced name begins with the other build's name, so the two folders differ although
    // one name is a prefix of the other. The bundle's entries lie under the shorter one.
    const QString evil = build + QStringLiteral("-evil");
    serve(sim, makeBundle(build), evil);
    CSimulatedController second;
    const QString bundle = makeBundle(build);
    serve(second, bundle, build);
    ASSERT_TRUE(second.simulator.start());

    CReportRecorder reports;
    CAbstractSystemController* first = connectedWithTree();
    const QList<CReport> refused = reports.reportsOf(CAL_OperationFailed);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().parameters.value("CAUSE").toString().contains(
        QStringLiteral("outside the controller's own folder \"/%1\"").arg(evil)))
        << refused.first().parameters.value("CAUSE").toString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(CControllerResourcesManager::cacheFileName(first)));
    // The first controller's form path contains its own build. Replacing that part gives the path
    // under which the second controller's form will appear, so it can be checked before that
    // controller connects.
    const QString form = CControllerResourcesManager::deviceConfigEditorName(first, QStringLiteral("L1"))
                             .replace(evil, build);
    EXPECT_FALSE(readable(form));

    CAbstractSystemController* other = addController(second.identifier());
    ASSERT_TRUE(other && connectThreaded(other));
    EXPECT_TRUE(readable(form));
    // The count is still the one from the first controller, so the second connect added no
    // failure.
    EXPECT_EQ(reports.reportsOf(CAL_OperationFailed).size(), 1);
    first->disconnectDevice();
    other->disconnectDevice();
}

// A build name too long for a file name is cached under a shortened name of
// its own: the controller gets its forms.
TEST_F(ResourcesManagerTest, ABuildTooLongForAFileNameGetsItsForms)
{
    // The name has 4 + 12 + 300 = 316 characters, beyond the 255 bytes that common file systems
    // allow for one file name.
    const QString longBuild = build + QString(300, QLatin1Char('x'));
    serve(sim, makeBundle(longBuild), longBuild);
    CReportRecorder reports;
    CAbstractSystemController* controller = connectedWithTree();
    const QString file = CControllerResourcesManager::cacheFileName(controller);
    // The size is taken in UTF-8 because file systems such as ext4 limit bytes, not characters.
    EXPECT_LT(QFileInfo(file).fileName().toUtf8().size(), 255);
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(readable(CControllerResourcesManager::deviceConfigEditorName(controller, QStringLiteral("L1"))));
    EXPECT_TRUE(reports.reportsOf(CAL_OperationFailed).isEmpty());
    controller->disconnectDevice();
}

// Without a controller there is no build folder, so editor names shrink to a slash and the file
// name. A known classification still has its built-in icon, an unknown one gets the fallback icon,
// and a device has none.
TEST(ResourceNamesTest, FoldersAndIconsWithoutAController)
{
    EXPECT_EQ(CControllerResourcesManager::deviceConfigEditorName(nullptr, QStringLiteral("L1")),
              QStringLiteral("/L1_cfg.ui"));
    EXPECT_EQ(CControllerResourcesManager::jobnodeEditorName(nullptr, QStringLiteral("Text")),
              QStringLiteral("/Text.ui"));
    EXPECT_EQ(CControllerResourcesManager::jobClassificationIconName(nullptr, QStringLiteral("Organizing")),
              QStringLiteral(":/Resources/Icons/JobNodes/Organizers/CollectFolder"));
    EXPECT_EQ(CControllerResourcesManager::jobClassificationIconName(nullptr, QStringLiteral("job")),
              QStringLiteral(":/Resources/Icons/JobNodes/XOther/Unknown"));
    EXPECT_EQ(CControllerResourcesManager::deviceIconName(nullptr, QStringLiteral("L1")), QString());
}

TEST_F(ResourcesManagerTest, AFirmwareTranslationNeverReachesTheProgramsOwnTexts)
{
    serve(sim, makeBundle(build), build);
    CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    CControllerResourcesManager* manager = CControllerResourcesManager::instance();
    manager->updateControllerTranslations(controller, QStringLiteral("de"));
    const QString form = CControllerResourcesManager::deviceConfigEditorName(controller, QStringLiteral("L1"));
    // QCoreApplication::translate asks every installed translator. Getting the source text back,
    // although the bundle holds a German text for this very context, shows that the firmware's
    // translation is not installed for the whole program.
    EXPECT_EQ(QCoreApplication::translate("CControllerRootNodeWidget", "Host key changed"),
              QStringLiteral("Host key changed"));
    EXPECT_EQ(QCoreApplication::translate("Firmware", "Laser power"), QStringLiteral("Laser power"));
    // Its own forms read it; a name that only starts inside its folder does not.
    EXPECT_EQ(manager->translateResourceText(form, "Firmware", "Laser power"), QStringLiteral("Laserleistung"));
    // The path starts with the build's folder but resolves to ":/Resources/x.ui", so comparing the
    // beginning of the raw text would wrongly grant it the translation.
    const QString outside = QStringLiteral(":/%1/../Resources/x.ui").arg(build);
    EXPECT_EQ(manager->translateResourceText(outside, "Firmware", "Laser power"), QStringLiteral("Laser power"));
    EXPECT_EQ(manager->translateResourceText(QStringLiteral(":/Resources/x.ui"), "Firmware", "Laser power"),
              QStringLiteral("Laser power"));
    manager->updateControllerTranslations(controller, QString());
    controller->disconnectDevice();
}
