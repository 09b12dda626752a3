// Start-up settings (controllers, most-recently-used files), their writing at
// exit, and file loading into a controller served by the simulator.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/FrameLog.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/helpers/MRUNameStack.h"
#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/CommonMessageIds.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "TestSupport/WaitBounds.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using Manager = CVeltranoLifetimeManager;
using StartupScenario::documents;
using StartupScenario::shutDown;
using StartupScenario::text;

namespace {

QString optionFile(const QString& home)
{
    return documents(home) + QStringLiteral("Config/Veltrano.ini");
}

// The names come in list order, so index 0 is the entry shown first in the menu actions.
QStringList recentNames()
{
    QStringList names;
    const TLV_Common::CMRUNameStack* list = Manager::instance()->getMostRecentlyUsedList();
    for (int i = 0; i < list->count(); ++i)
        names << list->at(i);
    return names;
}

// Returns the group as sorted "key=value" texts, which makes two states of the file comparable
// with one ==. The "size" key counts as well: two stored controllers give three texts.
QStringList storedControllers(const QString& file)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("systemControllerList"));
    QStringList values;
    for (const QString& key : settings.allKeys())
        values << key + QLatin1Char('=') + settings.value(key).toString();
    values.sort();
    return values;
}

const QString g_StoredA = QStringLiteral("QOR#127.0.0.9:1611");
const QString g_StoredB = QStringLiteral("QOR#127.0.0.10:1611");

} // namespace

// ------------------------------------------------------------ folders

STARTUP_SCENARIO(FolderChecks)
{
    // The missing folders that the option checks report at start.
    QStringList missing;
    // Context object of the connection. It is declared after the list the lambda fills and so is
    // destroyed before it, which cuts the connection while the list is still alive.
    QObject receiver;
    // The connection has to exist before initPrepare(), because the folder checks report during
    // that call. Being direct, it fills the list at once, without an event loop having to deliver
    // anything.
    QObject::connect(TLV_Common::CCommonMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage,
                     &receiver,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString,
                         TLV_Common::TMessageParameters parameters) {
                         if (identifier == TLV_Common::WCL_OptionsPathNotFound)
                             missing << parameters.value(QStringLiteral("PATH")).toString();
                     },
                     Qt::DirectConnection);
    Manager::instance()->initPrepare();
    // The whole list is compared, so a report about one of the program's own folders fails the
    // check just as a missing report about the user's folder does.
    EXPECT_EQ(missing, QStringList{QString::fromLocal8Bit(qgetenv("MISSING_FOLDER"))});
    const QString home = QDir::homePath();
    for (const char* folder : {"Plugins", "Fonts", "Pens"})
        EXPECT_TRUE(QFileInfo(documents(home) + QLatin1String(folder)).isDir()) << folder;
    shutDown();
}

// The test seeds the options and the scenario FolderChecks does the checking in the started
// program, so the exit code carries the verdict back and the output explains a failure.
TEST(LifetimeManagerSettings, AFirstStartCreatesTheProgramsFoldersAndReportsOnlyAFolderTheUserSet)
{
    QTemporaryDir home;
    // Neither "gone" nor "gone/fonts" is ever created, so this path is missing when the program
    // starts.
    const QString userFonts = home.filePath(QStringLiteral("gone/fonts"));
    {
        QSettings seeded(optionFile(home.path()), QSettings::IniFormat);
        // Both font folders are missing in the new home. The first is the program's own, which the
        // start creates silently; the second is the user's, which must be reported and is the one
        // entry expected in the scenario's list.
        seeded.setValue(QStringLiteral("Fonts/Path"),
                        QStringList{documents(home.path()) + QStringLiteral("Fonts/"), userFonts});
    }
    // The scenario reads the expected path from its environment. The variable has to be set before
    // the run, and it is removed afterwards so that later tests do not inherit it.
    qputenv("MISSING_FOLDER", userFonts.toLocal8Bit());
    const auto result = StartupScenario::run("FolderChecks", home.path());
    qunsetenv("MISSING_FOLDER");
    EXPECT_EQ(result.exitCode, 0) << text(result.output);
}

// ------------------------------------------------ most-recently-used files

STARTUP_SCENARIO(RecentFiles)
{
    // One scenario serves two tests: with --controller on the command line it checks the start
    // with a named controller, otherwise the seeded recent files and stored controllers.
    Manager* manager = Manager::instance();
    manager->initPrepare();
    const QString folder = QString::fromLocal8Bit(qgetenv("RECENT_FOLDER"));
    const QList<QAction*>& actions = manager->getMostRecentlyUsedActions();
    ASSERT_EQ(actions.size(), 4);
    // The test for this branch seeds a recent list of size 0, so the list is empty and all four
    // actions stay hidden.
    if (QCoreApplication::arguments().contains(QStringLiteral("--controller"))) {
        EXPECT_TRUE(recentNames().isEmpty());
        for (QAction* action : actions)
            EXPECT_FALSE(action->isVisible()) << text(action->objectName());
        // An identifier the factory refuses leaves the list empty.
        const QString named = QCoreApplication::arguments().last();
        // The test passes the identifier as the last argument. "XYZ#1" is refused and leaves 0
        // controllers; the QOR identifier gives exactly 1, although two are stored in the options.
        const bool refused = named.startsWith(QLatin1String("XYZ"));
        ASSERT_EQ(Manager::getSystemControllerList()->size(), refused ? 0 : 1);
        // at(0) may be asked just when a controller was accepted, since the list is empty after a
        // refusal.
        if (!refused) {
            EXPECT_EQ(Manager::getSystemControllerList()->at(0)->getFriendlyHardwareId(), named);
        }
        shutDown();
        // The checks further down rely on recent files and stored controllers that this branch's
        // test does not provide in that form.
        return;
    }
    // The options hold size 3 with the keys 0 and 2 but no key 1. The gap is closed on reading, so
    // a.jobx and c.penx stand at the indexes 0 and 1.
    EXPECT_EQ(recentNames(), (QStringList{folder + QStringLiteral("/a.jobx"), folder + QStringLiteral("/c.penx")}));
    EXPECT_TRUE(actions.at(0)->isVisible());
    // An action shows the bare file name behind three blanks and keeps the full path in its tool
    // tip.
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("   a.jobx"));
    EXPECT_EQ(actions.at(0)->toolTip(), folder + QStringLiteral("/a.jobx"));
    EXPECT_EQ(actions.at(1)->text(), QStringLiteral("   c.penx"));
    // There are four actions for two names, so the last two, at indexes 2 and 3, must be hidden.
    for (int i = 2; i < 4; ++i)
        EXPECT_FALSE(actions.at(i)->isVisible()) << i;
    // The stored controllers are read when none is named on the command line.
    ASSERT_EQ(Manager::getSystemControllerList()->size(), 2);
    EXPECT_EQ(Manager::getSystemControllerList()->at(1)->getFriendlyHardwareId(), g_StoredB);

    // An empty place is counted but gets no key.
    *manager->getMostRecentlyUsedList() << QString();
    shutDown();
}

// Covers the round trip: the seeded options are read at start, changed by the scenario, and
// written at exit. The file is opened again after the run to see the result.
TEST(LifetimeManagerSettings, RecentFilesAreReadInOrderShownAndWrittenBack)
{
    QTemporaryDir home;
    const QString file = optionFile(home.path());
    {
        QSettings seeded(file, QSettings::IniFormat);
        seeded.beginGroup(QStringLiteral("MostRecentlyUsedFileNames"));
        // The size counts places, not keys: place 1 is left out on purpose to show that a gap
        // neither ends the reading nor yields an empty name.
        seeded.setValue(QStringLiteral("size"), 3);
        seeded.setValue(QStringLiteral("0"), home.filePath(QStringLiteral("a.jobx")));
        seeded.setValue(QStringLiteral("2"), home.filePath(QStringLiteral("c.penx")));
        seeded.endGroup();
        // The controllers are seeded too, because the scenario also checks that the stored list is
        // read when the command line names none.
        seeded.setValue(QStringLiteral("systemControllerList/size"), 2);
        seeded.setValue(QStringLiteral("systemControllerList/0"), g_StoredA);
        seeded.setValue(QStringLiteral("systemControllerList/1"), g_StoredB);
    }
    qputenv("RECENT_FOLDER", home.path().toLocal8Bit());
    const auto result = StartupScenario::run("RecentFiles", home.path());
    qunsetenv("RECENT_FOLDER");
    ASSERT_EQ(result.exitCode, 0) << text(result.output);

    QSettings written(file, QSettings::IniFormat);
    written.beginGroup(QStringLiteral("MostRecentlyUsedFileNames"));
    QStringList keys = written.childKeys();
    keys.sort();
    // The seeded key 0 must be gone, since place 0 now holds the empty name. A writer that only
    // added keys would leave the old 0 behind. The key "show" was not seeded; the program writes
    // it.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("show"), QStringLiteral("size")}));
    // Two keys but a size of 3, because the empty place is counted.
    EXPECT_EQ(written.value(QStringLiteral("size")).toInt(), 3);
    EXPECT_EQ(written.value(QStringLiteral("1")).toString(), home.filePath(QStringLiteral("a.jobx")));
    EXPECT_EQ(written.value(QStringLiteral("2")).toString(), home.filePath(QStringLiteral("c.penx")));
    // The size key and the two controllers make three entries, so the exit kept the stored list
    // complete.
    EXPECT_EQ(storedControllers(file).size(), 3);
}

// A controller named on the command line holds for that start alone. Its list of one, or of none
// after a refusal, must not replace the two stored controllers at exit.
TEST(LifetimeManagerSettings, ControllerOnTheCommandLineLeavesTheStoredListAlone)
{
    QTemporaryDir home;
    const QString file = optionFile(home.path());
    {
        QSettings seeded(file, QSettings::IniFormat);
        seeded.setValue(QStringLiteral("MostRecentlyUsedFileNames/size"), 0);
        seeded.setValue(QStringLiteral("systemControllerList/size"), 2);
        seeded.setValue(QStringLiteral("systemControllerList/0"), g_StoredA);
        seeded.setValue(QStringLiteral("systemControllerList/1"), g_StoredB);
    }
    // Taken before the first run as the reference for both runs.
    const QStringList before = storedControllers(file);
    // Both runs share one home, so the second starts with whatever the first wrote. The
    // identifiers cover an accepted and a refused controller.
    for (const char* identifier : {"QOR#127.0.0.7:1611", "XYZ#1"}) {
        const auto result = StartupScenario::run(
            "RecentFiles", home.path(),
            StartupScenario::withArguments({QStringLiteral("--controller"), QString::fromLatin1(identifier)}));
        ASSERT_EQ(result.exitCode, 0) << text(result.output);
        EXPECT_EQ(storedControllers(file), before) << identifier;
    }
}

// ---------------------------------------------- restoring the connections

STARTUP_SCENARIO(AutoConnect)
{
    // The simulator runs inside the scenario, beside the program under test, and has to be started
    // before the start-up tries to connect to it.
    TLV_CAL_Tests::CSimulatedController sim;
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    const QString home = QDir::homePath();
    {
        // The options are seeded here and not in the test, because the identifier of the simulated
        // controller is known only inside the scenario. The block must end before initPrepare() so
        // that the values are in the file when they are read.
        QSettings seeded(optionFile(home), QSettings::IniFormat);
        seeded.setValue(QStringLiteral("GUI/AutoConnectControllers"), true);
        seeded.setValue(QStringLiteral("Preferences/VersionCheck"), true);
        seeded.setValue(QStringLiteral("systemControllerList/size"), 1);
        seeded.setValue(QStringLiteral("systemControllerList/0"), sim.identifier());
        // The connected state is kept in a group named after the controller, separate from the
        // entry in systemControllerList. Both are needed for a controller that is to be connected
        // again.
        seeded.setValue(sim.identifier() + QStringLiteral("/connected"), true);
    }
    Manager* manager = Manager::instance();
    manager->initPrepare();
    // Nothing in the scenario calls connectDevice(), so the connection awaited below can come only
    // from the start-up itself.
    manager->initComplete();
    // Waits for the frame on the simulator's side, which shows that the check was really sent. The
    // assertion that follows guards the access to its content.
    const auto version = sim.simulator.frames().waitForCommand("CheckVersionNumber", std::chrono::seconds(20));
    ASSERT_TRUE(version.has_value());
    // The children 1 to 4 of the command carry the integers and child 5 the comment, so the loop
    // starts at 1 and leaves child 0 out.
    std::vector<int32_t> numbers;
    for (int i = 1; i <= 4; ++i)
        numbers.push_back(TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_INT32>(version->child(i))->value);
    EXPECT_EQ(numbers, (std::vector<int32_t>{5, 0, 1, 65}));
    const auto* comment = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(version->child(5));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->text(), "");
    TLV_CAL::CAbstractSystemController* controller = Manager::getSystemControllerList()->at(0);
    // The version check may be seen before the connection is complete, hence a separate wait for
    // the state.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([controller] { return controller->getConnectionState() == TLV_CAL::Connected; },
                                         TestSupport::WaitBoundMs));
    shutDown();
}

// All checks are made in the scenario, which seeds its own options, so the home starts empty here.
TEST(LifetimeManagerSettings, ControllerSavedAsConnectedIsConnectedAgainWithTheVersionCheck)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("AutoConnect", home.path());
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
}

// ------------------------------------------------------------ file loading

namespace {

// Returns the full path of the new file. The file is closed when the function returns, so a load
// can open it at once. The content is plain text and no valid document of any kind.
QString writeFile(const QDir& folder, const QString& name)
{
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("content");
    return file.fileName();
}

// Takes over a text the library allocated: it is copied into a QString first and then released
// with CLFree, so the pointer must not be used after the call. A null pointer gives an empty
// string.
QString takeKovlinkText(char* text)
{
    const QString result = QString::fromUtf8(text ? text : "");
    CLFree(text);
    return result;
}

} // namespace

// The steps build on one another: the loads by kind fill the recent list, the correction files
// extend it, and the last step starts an entry from it. Moving a step changes the lists the later
// ones expect.
STARTUP_SCENARIO(Loads)
{
    TLV_CAL_Tests::CSimulatedController sim;
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager* manager = Manager::instance();
    manager->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->add(sim.identifier());
    ASSERT_EQ(list->size(), 1);
    TLV_CAL::CAbstractSystemController* controller = list->at(0);
    QorSim::CNodeTree& tree = sim.nodes->tree();
    // A parent has to exist before its child is added, and nodes the simulator already brings
    // along are kept.
    if (!tree.exists("dev"))
        tree.add("", "dev", "VAR:SET");
    if (!tree.exists("dev.dist_xy"))
        tree.add("dev", "dist_xy", "VAR:SET");
    // The variable the correction files below assign. There is no "unknown" beside it, which is
    // what makes partly.dstx fail.
    tree.add("dev.dist_xy", "known", "VAR:INT32", QorSim::CSimValue::int32(0));
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    // The recent-file action at the end names no controller; it loads into this context
    // controller.
    Manager::getContextManager()->setControllerContext(controller);

    // What loading by kind reported, as "identifier: cause".
    QStringList loadReports;
    QObject reports;
    // Filtering by caller keeps messages from other parts of the program out of the list, so a
    // refused load can be expected to give exactly one entry, such as "VT_OperationFailed: The
    // file does not exist."
    QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &reports,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                         TLV_Common::TMessageParameters parameters) {
                         if (caller == QLatin1String("CVeltranoLifetimeManager::loadFile()")
                             || caller == QLatin1String("CVeltranoLifetimeManager::loadDistortionFile()"))
                             loadReports << identifier + QStringLiteral(": ")
                                                + parameters.value(QStringLiteral("CAUSE")).toString();
                     },
                     Qt::DirectConnection);

    QTemporaryDir root;
    QDir folder(root.path());
    folder.mkpath(QStringLiteral("pens"));
    const QString pen = writeFile(QDir(folder.filePath(QStringLiteral("pens"))), QStringLiteral("usr.penx"));
    const QString job = writeFile(folder, QStringLiteral("JOB.JOBX"));
    const QString font = writeFile(folder, QStringLiteral("f.fdt"));
    const QString other = writeFile(folder, QStringLiteral("notes.txt"));
    const QString legacy = writeFile(folder, QStringLiteral("old.dst"));
    // Dialogs offer the folder used last.
    Manager::getOptions()->getPreferencesDataPathMode()->setValue(CVeltranoEnvironment::LastUsedPathPerKind);
    // Two folders per option, because further down the controller must return them joined by a
    // semicolon.
    Manager::getOptions()->getPensPath()->setValue({QStringLiteral("/p1"), QStringLiteral("/p2")});
    Manager::getOptions()->getFontsPath()->setValue({QStringLiteral("/f1"), QStringLiteral("/f2")});

    // Argument 1 of the signal is checked as a nonzero number and argument 2 as the handle of the
    // target node.
    QSignalSpy started(manager, &Manager::loadFileOperationStarted);
    struct LoadCase
    {
        QString path;
        const char* node; // null: nothing is loaded
        QString report;   // what a file that is not loaded reports
    };
    // The beginning of the report for a file of unknown kind. The following row for notes.txt
    // checks the end of the same report, which is why the loop accepts a match at either end.
    const QString kinds = QStringLiteral("VT_OperationFailed: Load file opens only Job files (*.jobx), Pen files "
                                         "(*.penx), Font files (*.fdt");
    // The pen file is loaded twice in a row to show that a repeated load moves its entry to the
    // front and does not add a second one. JOB.JOBX shows that the extension is matched regardless
    // of case.
    const LoadCase cases[] = {
        {pen, "usr.pens", {}},
        {pen, "usr.pens", {}},
        {job, "usr.job", {}},
        {font, "usr.data.fonts", {}},
        {other, nullptr, kinds},
        {folder.filePath(QStringLiteral("notes.txt")), nullptr, QStringLiteral("Distortion files (*.dstx); this file is none of them.")},
        {folder.filePath(QStringLiteral("missing.penx")), nullptr,
         QStringLiteral("VT_OperationFailed: The file does not exist.")},
        // The viewer's export is an old correction format, refused with its reason.
        {legacy, nullptr, QStringLiteral("VT_DeprecatedFileFormat: ")},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(text(c.path));
        // The spy and the reports collect over all rows, so both are emptied for the counts to
        // belong to this row alone.
        started.clear();
        loadReports.clear();
        const QStringList before = recentNames();
        manager->loadFile(controller, c.path);
        // A refused file must start no operation, leave the recent list as it was, and say why
        // exactly once.
        if (!c.node) {
            EXPECT_EQ(started.count(), 0);
            EXPECT_EQ(recentNames(), before);
            ASSERT_EQ(loadReports.size(), 1);
            EXPECT_TRUE(loadReports.first().startsWith(c.report) || loadReports.first().endsWith(c.report))
                << text(loadReports.first());
            continue;
        }
        EXPECT_EQ(loadReports, QStringList());
        ASSERT_EQ(started.count(), 1);
        EXPECT_NE(started.first().at(1).toUInt(), 0u);
        // The simulator's tree has no font folder: then no handle is named.
        TLV_CAL::CAbstractNode* node = controller->getNode(QString::fromLatin1(c.node));
        // Where the target node is absent from the tree the signal must carry the invalid handle.
        // That is allowed for the font folder alone; the check below demands the other nodes, so a
        // null lookup cannot hide a wrong handle there.
        EXPECT_EQ(started.first().at(2).value<HNodeObject>(), node ? node->getNodeHandle() : TLV_INVALID_HANDLE_VALUE);
        if (QLatin1String(c.node) != QLatin1String("usr.data.fonts")) {
            EXPECT_NE(node, nullptr);
        }
        // The entry is there directly after loadFile(), with no wait for the controller.
        // Correction files differ, as shown further down.
        EXPECT_EQ(recentNames().first(), c.path);
        EXPECT_EQ(recentNames().count(c.path), 1);
    }
    // Loading usr.penx made its folder the one used last, so the environment names "pens" in
    // native form with a closing separator, and not /p1 or /p2.
    EXPECT_EQ(Manager::getEnvironment()->getPensPath(), QDir::toNativeSeparators(folder.filePath(QStringLiteral("pens")))
                                                            + QDir::separator());
    // The controller side still has the folders from the options: using another folder in a load
    // must not change its search path.
    EXPECT_EQ(takeKovlinkText(GetPenPath(controller->getControllerHandle())), QStringLiteral("/p1;/p2"));
    EXPECT_EQ(takeKovlinkText(GetFontPath(controller->getControllerHandle())), QStringLiteral("/f1;/f2"));

    // The old correction format is refused before anything is sent.
    QStringList formats;
    QObject context;
    QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &context,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                         TLV_Common::TMessageParameters parameters) {
                         if (identifier == QLatin1String("VT_DeprecatedFileFormat")
                             && caller == QLatin1String("CVeltranoLifetimeManager::loadDistortionFile()"))
                             formats << parameters.value(QStringLiteral("FORMAT")).toString();
                     },
                     Qt::DirectConnection);
    // The earlier loads run on; wait until the controller is quiet.
    size_t framesBefore = 0;
    // Compares the frame count before and after a pause of 300 ms and repeats until no frame was
    // added. Otherwise late frames of the earlier loads would be blamed on the refused file below.
    do {
        framesBefore = sim.simulator.frames().size();
        QTest::qWait(300);
    } while (sim.simulator.frames().size() != framesBefore);
    const QStringList before = recentNames();
    manager->loadDistortionFile(controller, legacy);
    // The format is reported without a dot and exactly once.
    EXPECT_EQ(formats, QStringList{QStringLiteral("dst")});
    EXPECT_EQ(recentNames(), before);
    // Gives a wrongly sent frame 200 ms to arrive; comparing the counts at once could miss it.
    QTest::qWait(200);
    EXPECT_EQ(sim.simulator.frames().size(), framesBefore);

    // A correction file enters the recent list only once the controller took it.
    {
        // The extension is right but the content is no XML, so this file gets past the choice by
        // kind and fails later.
        const QString refused = writeFile(folder, QStringLiteral("garbage.dstx"));
        const QString taken = folder.filePath(QStringLiteral("taken.dstx"));
        const QString partly = folder.filePath(QStringLiteral("partly.dstx"));
        // The node and the root element are left open here. Both files add their closing tags when
        // written, and partly.dstx puts one more variable in between.
        const QByteArray head = "<?xml version=\"1.0\"?>\n<DISTORTION>\n <node name=\"dev.dist_xy\">\n"
                                "  <var name=\"known\" type=\"INT32\">1</var>\n";
        for (const auto& [path, content] : {std::pair<QString, QByteArray>{taken, head},
                                            {partly, head + "  <var name=\"unknown\" type=\"INT32\">1</var>\n"}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content + " </node>\n</DISTORTION>\n");
        }
        // Argument 1 of operationFinished tells whether the operation succeeded.
        QSignalSpy finished(controller, &TLV_CAL::CAbstractSystemController::operationFinished);
        const QStringList earlier = recentNames();
        // A file naming a variable this controller lacks would load in part: refused.
        for (const QString& path : {refused, partly}) {
            SCOPED_TRACE(text(path));
            finished.clear();
            manager->loadDistortionFile(controller, path);
            // QSignalSpy::wait() returns true just for a signal that arrives while it waits. The
            // result must therefore be reported through the event loop, not from within
            // loadDistortionFile().
            ASSERT_TRUE(finished.wait(TestSupport::WaitBoundMs));
            EXPECT_FALSE(finished.first().at(1).toBool());
            // Checked after the operation has ended, so an entry added too early and left in place
            // would show up here.
            EXPECT_EQ(recentNames(), earlier);
        }
        finished.clear();
        manager->loadDistortionFile(controller, taken);
        ASSERT_TRUE(finished.wait(TestSupport::WaitBoundMs));
        EXPECT_TRUE(finished.first().at(1).toBool());
        // The accepted file stands in front and the earlier entries keep their order behind it.
        EXPECT_EQ(recentNames(), QStringList{taken} + earlier);
    }

    // The second recent entry goes to the context controller.
    started.clear();
    // At this point the list is taken.dstx, f.fdt, JOB.JOBX, usr.penx, so the second entry is the
    // font file. Its action must start one load and move the name to the front.
    const QString second = recentNames().at(1);
    manager->getMostRecentlyUsedActions().at(1)->trigger();
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(recentNames().first(), second);
    shutDown();
}

// The temporary home keeps the options written by shutDown() away from the user's own and gives
// the scenario an empty recent list to begin with.
TEST(LifetimeManagerLoads, LoadsFilesByKindIntoTheControllerAndKeepsTheRecentList)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("Loads", home.path());
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
}
