// Loading, acceptance and notification of plug-ins, each scenario a start-up
// of the program in a child process (see support/StartupScenario.h) with the
// test plug-ins of plugins/fixtures in its plug-in folders.
#include "support/ManualContexts.h"
#include "support/PluginHome.h"
#include "support/StartupScenario.h"

#include "support/ControllerFixture.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "TLV_Common/options/PathListOption.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/INavigatorFilter.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginDialog.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QMutex>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <memory>

using StartupScenario::documents;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

using Manager = CVeltranoLifetimeManager;

// Kept as text because it is put into the expected call strings, such as
// setActiveController(4294967295) while no controller is connected.
const QString NoHandle = QStringLiteral("4294967295");

using StartupScenario::shutDown;
using StartupScenario::text;

// Standard strings let a failed comparison print readable text, which the test library does not do
// for QString by itself.
std::vector<std::string> texts(const QStringList& values)
{
    std::vector<std::string> result;
    for (const QString& value : values)
        result.push_back(value.toStdString());
    return result;
}

// One message, reduced to what the scenarios compare. The sender is only compared as a pointer and
// never followed. File and reason stay empty when the message has no such parameter.
struct Report
{
    QString identifier;
    QObject* sender;
    QString caller;
    QString file;
    QString reason;
};

// Collects what the program's message handler reports.
class ManagerReports
{
public:
    // Create it before initPrepare(): plug-ins are loaded in there, and their refusals would
    // otherwise be missed. The direct connection runs the lambda in the reporting thread before
    // the report returns, so a scenario can look at once without an event loop, and the mutex
    // covers reports from other threads.
    ManagerReports()
    {
        QObject::connect(
            CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &m_Context,
            [this](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                   TLV_Common::TMessageParameters parameters) {
                QMutexLocker locker(&m_Mutex);
                m_All.append(Report {identifier, sender, caller, parameters.value(QStringLiteral("FILE")).toString(),
                                     parameters.value(QStringLiteral("REASON")).toString()});
            },
            Qt::DirectConnection);
    }
    // A null file, the default, matches every file. An empty string that is not null would match
    // only the reports without a file name.
    QList<Report> find(const QString& identifier, const QString& file = QString()) const
    {
        QMutexLocker locker(&m_Mutex);
        QList<Report> found;
        for (const Report& report : m_All)
            if (report.identifier == identifier && (file.isNull() || report.file == file))
                found.append(report);
        return found;
    }
    // Start-up reports exceptions of its own (a missing OpenGL driver): the
    // place tells them apart.
    QList<Report> exceptionsAt(const QString& callerPrefix) const
    {
        // find() has released the lock and returned a copy, so this loop needs no lock of its own.
        QList<Report> found;
        for (const Report& report : find(QStringLiteral("VT_Exception")))
            if (report.caller.startsWith(callerPrefix))
                found.append(report);
        return found;
    }

private:
    QObject m_Context;
    // Mutable so that the const find() can lock it.
    mutable QMutex m_Mutex;
    QList<Report> m_All;
};

CPluginManager* plugins()
{
    return Manager::getPluginManager();
}

// The accepted root objects of a class, in loading order.
QList<QObject*> rootsOf(const char* className)
{
    // Compares class names because the fixture classes live in the plug-ins and their types are
    // not known here. Objects of two copies of one plug-in both match, which the filter scenario
    // relies on.
    QList<QObject*> found;
    for (QObject* root : plugins()->getPlugins())
        if (qstrcmp(root->metaObject()->className(), className) == 0)
            found.append(root);
    return found;
}

// Gives the first match in loading order, or null when the plug-in was not accepted, so scenarios
// assert the pointer before using it.
QObject* rootOf(const char* className)
{
    const QList<QObject*> found = rootsOf(className);
    return found.isEmpty() ? nullptr : found.first();
}

// The fixture plug-ins record their calls in this property. A null root gives an empty list, so a
// missing plug-in shows up as a failed comparison and not as a crash.
QStringList calls(QObject* root)
{
    return root ? root->property("calls").toStringList() : QStringList();
}

// There are two records: one per root object, and one on the application object that keeps the
// order across plug-ins. Both are emptied, so that the next comparison sees only the calls of the
// step under test.
void forgetCalls()
{
    for (QObject* root : plugins()->getPlugins())
        root->setProperty("calls", QStringList());
    qApp->setProperty("pluginCalls", QStringList());
}

// The pattern may match anywhere in a call, so callers anchor it with ^, and with $ where the
// whole call matters.
QStringList callsMatching(QObject* root, const QString& pattern)
{
    return calls(root).filter(QRegularExpression(pattern));
}

QStringList pluginFolders()
{
    return Manager::getOptions()->getPluginsPath()->getValue();
}

void expectPassed(const StartupScenario::Result& result, const char* label = "")
{
    // A failed assertion leaves only this helper, and the calling test goes on. The exit code is
    // looked at only for a child that finished; its output is attached because the child's own
    // failures are printed there.
    ASSERT_TRUE(result.finished) << label;
    EXPECT_EQ(result.exitCode, 0) << label << text(result.output);
}

} // namespace

// ------------------------------------------------------------------ loading

static void checkInformationDialog(const QString& baseFolder);

// Runs in the child process on the files laid out by LogsAcceptedPluginsAndReportsEveryOtherFile.
// Folder 0 holds the mixed files, folder 1 is the one open to every user, and folder 2 holds the
// plain plug-in.
STARTUP_SCENARIO(PluginLoading)
{
    ManagerReports reports;
    Manager::instance()->initPrepare();
    ASSERT_TRUE(plugins());
    const QStringList folders = pluginFolders();
    // These are the three folders added by the test. The folder beside the program, which the log
    // names first, is not part of this option.
    ASSERT_EQ(folders.size(), 3);

    // Foreign identifier: the interface report, then the general one.
    const QList<Report> gif = reports.find(QStringLiteral("VT_PluginLoadError"), QStringLiteral("libqgif.so"));
    ASSERT_EQ(gif.size(), 2);
    EXPECT_EQ(gif.at(0).reason,
              QStringLiteral("This version of Veltrano supports the plugin interfaces \n telvor.ITelvorPlugin/1.5, "
                             "telvor.INavigatorFilter/1.1, telvor.ICustomUiPlugin/1.1. \n But the plugin implements "
                             "the interface org.qt-project.Qt.QImageIOHandlerFactoryInterface."));
    EXPECT_EQ(gif.at(0).caller, QStringLiteral("CPluginManager::checkPluginInterface()"));
    EXPECT_EQ(gif.at(1).reason, QStringLiteral("Seems to be no valid Veltrano-Plugin."));
    EXPECT_EQ(gif.at(1).caller, QStringLiteral("CPluginManager::loadPlugins()"));
    const QList<Report> translation = reports.find(QStringLiteral("VT_PluginLoadError"), QStringLiteral("Views_de.qm"));
    // Not a library at all, so there is no interface to report on and only the general message
    // comes.
    ASSERT_EQ(translation.size(), 1);
    EXPECT_EQ(translation.first().reason, QStringLiteral("Seems to be no valid Veltrano-Plugin."));
    for (const Report& report : reports.find(QStringLiteral("VT_PluginLoadError")))
        EXPECT_EQ(report.sender, plugins()) << text(report.file);

    // Files others could have changed are never loaded.
    const QList<Report> writable =
        reports.find(QStringLiteral("VT_PluginLoadError"), QStringLiteral("libNavigatorFilterPlugin.so"));
    // One report only: the general message that follows the interface report of libqgif.so does
    // not appear for a file refused because of its permissions.
    ASSERT_EQ(writable.size(), 1);
    EXPECT_EQ(writable.first().reason, QStringLiteral("The file can be written by every user."));
    const QList<Report> openFolder =
        reports.find(QStringLiteral("VT_PluginLoadError"), QStringLiteral("libQmdFollowerPlugin.so"));
    ASSERT_EQ(openFolder.size(), 1);
    // Here the reason names the folder although the report is filed under the plug-in, whose own
    // permissions the test leaves alone.
    EXPECT_EQ(openFolder.first().reason,
              QStringLiteral("The folder %1 can be written by every user.").arg(QDir(folders.at(1)).absolutePath()));
    // Two for libqgif.so and one each for the translation, the writable file and the open folder
    // make 5. The accepted plug-ins and the one without ITelvorPlugin therefore add none.
    EXPECT_EQ(reports.find(QStringLiteral("VT_PluginLoadError")).size(), 5);

    // The root object without ITelvorPlugin joins no list.
    EXPECT_EQ(plugins()->getPluginCount(), 2);
    EXPECT_EQ(plugins()->getBasePlugins().size(), 2);
    EXPECT_TRUE(plugins()->getNavigatorFilterPlugins().isEmpty());
    EXPECT_TRUE(plugins()->getCustomUiPlugins().isEmpty());

    QObject* base = rootOf("CRecordingBasePlugin");
    QObject* plain = rootOf("CPlainPlugin");
    ASSERT_TRUE(base && plain);
    // Compares only the first six calls, so later calls during start-up do not matter. The host
    // comes before everything else, and the language and the empty contexts come before the
    // question about widgets.
    EXPECT_THAT(texts(calls(base).mid(0, 6)),
                ElementsAre("setPluginHost(lifetime manager)", "setLanguage(en)",
                            text(QStringLiteral("setActiveController(%1)").arg(NoHandle)),
                            text(QStringLiteral("setActiveNode(%1,%1)").arg(NoHandle)), "hasGuiWidgets",
                            "getGuiWidgetActions"));
    // The same order without the host and the widget actions, which this plug-in does not take.
    EXPECT_THAT(texts(calls(plain).mid(0, 4)),
                ElementsAre("setLanguage(en)", text(QStringLiteral("setActiveController(%1)").arg(NoHandle)),
                            text(QStringLiteral("setActiveNode(%1,%1)").arg(NoHandle)), "hasGuiWidgets"));
    // Searches the whole record, as the comparison above covers only the first four calls.
    EXPECT_TRUE(callsMatching(plain, QStringLiteral("^setPluginHost|^getGuiWidgetActions")).isEmpty());

    // View actions: the program's icon where the plug-in gave none, and both
    // lead to the lifetime manager.
    auto* plainView = base->findChild<QAction*>(QStringLiteral("plainViewAction"));
    auto* ownIconView = base->findChild<QAction*>(QStringLiteral("ownIconViewAction"));
    ASSERT_TRUE(plainView && ownIconView);
    const QImage programIcon = QIcon(QStringLiteral(":/Resources/Icons/Views/Plugin.svg")).pixmap(16).toImage();
    // A missing resource would give a null image, and two null images compare equal, so the next
    // check would prove nothing.
    ASSERT_FALSE(programIcon.isNull());
    EXPECT_EQ(plainView->icon().pixmap(16).toImage(), programIcon);
    // Pixel (8,8) lies in the middle of a 16 by 16 image, so it shows the plug-in's own colour and
    // not a border.
    EXPECT_EQ(ownIconView->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::magenta));
    // disconnect() returns true only if the connection existed, so this proves the wiring without
    // opening a view. The actions are unwired afterwards; nothing below may depend on triggering
    // them.
    for (QAction* action : {plainView, ownIconView})
        EXPECT_TRUE(QObject::disconnect(action, &QAction::triggered, Manager::instance(),
                                        &CVeltranoLifetimeManager::onNewPluginView))
            << text(action->objectName());
    // The way back from a view to its plug-in: the action carries the id under which the manager
    // finds the plug-in.
    EXPECT_EQ(plugins()->findPluginByViewId(ownIconView->property("UUID").toUuid()),
              qobject_cast<ITelvorPlugin*>(base));

    // The information dialog: file, interface, name and version.
    checkInformationDialog(folders.at(0));
    shutDown();
}

// A function of its own, so that the dialog is destroyed before the scenario calls shutDown(). A
// failed assertion in here returns to the scenario, which still shuts down.
static void checkInformationDialog(const QString& baseFolder)
{
    CPluginDialog dialog(Manager::instance()->getMainWindow());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Plugin Information"));
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("OK"));
    QTreeWidget* tree = dialog.getTree();
    // Only files with an accepted plug-in appear, in loading order; the refused ones are left out.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* file = tree->topLevelItem(0);
    EXPECT_EQ(file->text(0), QStringLiteral("libRecordingBasePlugin.so"));
    EXPECT_EQ(file->toolTip(0), QDir(baseFolder).absolutePath());
    EXPECT_TRUE(file->font(0).bold());
    ASSERT_EQ(file->childCount(), 1);
    // The level between file and plug-in shows this label, which differs from the C++ name
    // ITelvorPlugin.
    EXPECT_EQ(file->child(0)->text(0), QStringLiteral("IVeltranoPlugin"));
    ASSERT_EQ(file->child(0)->childCount(), 1);
    // Name and version are joined here as "Recording base" and "V2.3", while the log writes them
    // on separate lines.
    EXPECT_EQ(file->child(0)->child(0)->text(0), QStringLiteral("Recording base V2.3"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("libPlainPlugin.so"));
}

// Lays out one file for each way a plug-in can be accepted or refused, lets the child check the
// reports, then reads the log the child left behind. PluginLoading depends on the order of these
// folders and on the number of files.
TEST(PluginManagerLoading, LogsAcceptedPluginsAndReportsEveryOtherFile)
{
    PluginHome home;
    const QString first = home.addFolder();
    const QString open = home.addFolder();
    const QString last = home.addFolder();
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("RecordingBasePlugin"), first));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("NoTelvorPlugin"), first));
    ASSERT_TRUE(
        PluginHome::copy(QLibraryInfo::location(QLibraryInfo::PluginsPath) + "/imageformats/libqgif.so", first));
    // Copied under another name, which is the name the report has to show.
    ASSERT_TRUE(PluginHome::copy(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + "/qt_de.qm", first,
                                 QStringLiteral("Views_de.qm")));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("NavigatorFilterPlugin"), first));
    const QString writableFile = first + QStringLiteral("/libNavigatorFilterPlugin.so");
    // Adds the one permission to those the copy already has, so nothing but the write access of
    // others can be the reason for the refusal.
    ASSERT_TRUE(QFile::setPermissions(writableFile, QFile::permissions(writableFile) | QFile::WriteOther));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("QmdFollowerPlugin"), open));
    // This time the folder is opened and not the file, so the check has to look beyond the
    // plug-in's own permissions.
    ASSERT_TRUE(
        QFile::setPermissions(open, QFile::permissions(open) | QFile::WriteOther | QFile::ReadOther | QFile::ExeOther));
    // An acceptable plug-in behind the refused folder shows that loading goes on with the next
    // folder.
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("PlainPlugin"), last));

    expectPassed(home.run("PluginLoading"));

    const QFileInfo base(first + QStringLiteral("/libRecordingBasePlugin.so"));
    // Not every file system records a creation time; the time of the last metadata change then
    // takes its place, to the millisecond as in the log.
    const QDateTime created = base.birthTime().isValid() ? base.birthTime() : base.metadataChangeTime();
    const QString log = home.log();
    // The folder beside the program comes first.
    const QString beside = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/"));
    // The two folders follow each other directly, so nothing is listed for the folder beside the
    // program. Folders are indented by three spaces, files by six and their details by nine.
    EXPECT_THAT(text(log), HasSubstr(text(QStringLiteral("\nLoading Veltrano plugins from\n   %1\n   %2\n").arg(beside, first))));
    EXPECT_THAT(text(log),
                HasSubstr(text(QStringLiteral("\n      libRecordingBasePlugin.so"
                                              "\n         Name     : Recording base"
                                              "\n         Version  : 2.3"
                                              "\n         Author   : Test author"
                                              "\n         Company  : Test company"
                                              "\n         Copyright: 2020..2026"
                                              "\n         Created  : %1")
                                   .arg(created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"))))));
    // The open folder is named too, but the next folder follows at once: its plug-in was not
    // loaded.
    EXPECT_THAT(text(log), HasSubstr(text(QStringLiteral("\n   %1\n   %2\n      libPlainPlugin.so").arg(open, last))));
}

STARTUP_SCENARIO(PluginsSwitchedOff)
{
    Manager::instance()->initPrepare();
    // The manager exists even when plug-ins are switched off; it is just empty.
    ASSERT_TRUE(plugins());
    EXPECT_EQ(plugins()->getPluginCount(), 0);
    shutDown();
}

TEST(PluginManagerLoading, NoPluginsAndSupportLoadNothing)
{
    for (const char* option : {"noPlugins", "support"}) {
        // A new home for each option keeps the log of one start out of the next. The plug-in
        // copied into it is accepted in PluginLoading, so the count of 0 comes from the option.
        PluginHome home;
        ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("PlainPlugin"), home.addFolder()));
        expectPassed(home.run("PluginsSwitchedOff", {QStringLiteral("--%1").arg(QLatin1String(option))}), option);
        EXPECT_THAT(text(home.log()),
                    HasSubstr(text(QStringLiteral("Loading no Veltrano plugins because Veltrano "
                                                  "was started with \"--%1\"")
                                       .arg(QLatin1String(option)))))
            << option;
    }
}

// ------------------------------------------ navigator filters and contexts

STARTUP_SCENARIO(FiltersAndContexts)
{
    ManagerReports reports;
    Manager::instance()->initPrepare();
    const QStringList folders = pluginFolders();
    setContextsByHand();

    // The second filter is refused as a filter and kept as a base plug-in.
    const QList<QObject*> filters = rootsOf("CNavigatorFilterPlugin");
    // Both copies are found because the refused one stays loaded as a base plug-in.
    ASSERT_EQ(filters.size(), 2);
    ASSERT_EQ(plugins()->getNavigatorFilterPlugins().size(), 1);
    INavigatorFilter* filter = plugins()->getNavigatorFilterPlugins().first();
    // The copy from the first folder wins, as the folders are gone through in order.
    EXPECT_EQ(filter, qobject_cast<INavigatorFilter*>(filters.at(0)));
    EXPECT_EQ(
        texts(callsMatching(filters.at(0), QStringLiteral("^setAdditionalClassNames"))),
        texts(QStringList {QStringLiteral("setAdditionalClassNames(NAV:PENS,NAV:FONTS,NAV:DEVICES,JOB:Transform2D,"
                                          "JOB:Transform3D,JOB:UsePen,JOB:PenMap,JOB:Script,JOB:Loop,JOB:OnTheFly,"
                                          "JOB:Flush)")}));
    // Refused before it is set up as a filter, so it never receives the class names.
    EXPECT_TRUE(callsMatching(filters.at(1), QStringLiteral("^setAdditionalClassNames")).isEmpty());
    const QList<Report> refused = reports.find(QStringLiteral("VT_PluginLoadError"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().reason, QStringLiteral("Only 1 INavigatorFilter-Plugin(s) allowed."));
    EXPECT_EQ(refused.first().caller, QStringLiteral("CPluginManager::initNavigatorFilterPlugin()"));
    EXPECT_EQ(refused.first().file, QStringLiteral("libNavigatorFilterPlugin.so"));
    EXPECT_TRUE(plugins()->getBasePlugins().contains(qobject_cast<ITelvorPlugin*>(filters.at(1))));
    // Both copies have the same file name, so only the folder tells which of them became the
    // filter.
    EXPECT_EQ(plugins()->getPluginFileInfo(filter).absolutePath(), QDir(folders.at(0)).absolutePath());

    QObject* base = rootOf("CRecordingBasePlugin");
    QObject* follower = rootOf("CQmdFollowerPlugin");
    ASSERT_TRUE(base && follower);
    CContextManager* contexts = Manager::getContextManager();

    // A view context that is a dock reaches the plug-ins as the hosted view;
    // one plug-in throwing does not keep it from the next.
    base->setProperty("pluginName", QStringLiteral("Thrower"));
    // The fixture throws in the methods named here. The name set above turns up as the first part
    // of the caller in the report, "Thrower::setActiveView()".
    base->setProperty("throwIn", QStringList {QStringLiteral("setActiveView")});
    forgetCalls();
    CDockWidgetView dock;
    auto* hosted = new QWidget;
    hosted->setObjectName(QStringLiteral("hostedView"));
    dock.setView(hosted);
    contexts->setViewContext(&dock);
    // The call is recorded although it ends in an exception, so both plug-ins show the same entry.
    EXPECT_EQ(texts(calls(base)), texts(QStringList {QStringLiteral("setActiveView(hostedView)")}));
    EXPECT_EQ(texts(calls(follower)), texts(QStringList {QStringLiteral("setActiveView(hostedView)")}));
    const QList<Report> thrown = reports.find(QStringLiteral("PLG_Exception"));
    ASSERT_EQ(thrown.size(), 1);
    EXPECT_EQ(thrown.first().caller, QStringLiteral("Thrower::setActiveView()"));
    // The dock is a local object, so the context must not keep pointing to it.
    contexts->setViewContext(nullptr);

    // A controller made current before it is connected: none first, its
    // handle once it is connected.
    TLV_CAL_Tests::CSimulatedController simulated;
    ASSERT_TRUE(simulated.simulator.start()) << simulated.simulator.errorText();
    TLV_CAL::CSystemControllerList* controllers = Manager::getSystemControllerList();
    controllers->add(simulated.identifier());
    ASSERT_GT(controllers->size(), 0);
    // The controller just added is the last one in the list.
    TLV_CAL::CAbstractSystemController* controller = controllers->last();
    forgetCalls();
    contexts->setControllerContext(controller);
    EXPECT_EQ(texts(calls(base)), texts(QStringList {QStringLiteral("setActiveController(%1)").arg(NoHandle)}));
    controller->connectDevice(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->getConnectionState() == TLV_CAL::Connected; },
        TestSupport::WaitBoundMs));
    // Gives notifications still waiting in the event loop time to arrive, including a surplus one,
    // which the exact comparison below would catch.
    QTest::qWait(50);
    const QString handle = QString::number(controller->getControllerHandle());
    // Nothing was forgotten since the controller was made current, so the empty handle from that
    // step comes first and the real one second.
    EXPECT_EQ(texts(calls(base)),
              texts((QStringList {QStringLiteral("setActiveController(%1)").arg(NoHandle),
                                  QStringLiteral("setActiveController(%1)").arg(handle)})));
    // The follower also hears it as a Qmd plug-in following another controller.
    EXPECT_EQ(callsMatching(follower, QStringLiteral("^setActiveController\\(%1\\)$").arg(handle)).size(), 2);

    // A node context: owner handle and node handle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->createNodeTreeIsFinished(); }, TestSupport::WaitBoundMs));
    TLV_CAL::CAbstractNode* node = controller->getNode(QStringLiteral("usr.job"));
    ASSERT_TRUE(node);
    forgetCalls();
    contexts->setNodeContext(node);
    EXPECT_EQ(texts(calls(base)),
              texts(QStringList {QStringLiteral("setActiveNode(%1,%2)").arg(handle).arg(node->getNodeHandle())}));
    // Comes before the next forgetCalls(), so the call it causes is not mistaken for an effect of
    // the disconnect.
    contexts->setNodeContext(nullptr);

    // The Qmd plug-in following the controller hears it again when it drops out.
    follower->setProperty("followedHandle", controller->getControllerHandle());
    forgetCalls();
    controller->disconnectDevice();
    QTest::qWait(50);
    EXPECT_EQ(texts(calls(follower)), texts(QStringList {QStringLiteral("setActiveController(%1)").arg(handle)}));
    // The controller is still the current one, yet its dropping out is no change of context, so a
    // plug-in that follows nothing hears nothing.
    EXPECT_TRUE(callsMatching(base, QStringLiteral("^setActiveController")).isEmpty());
    contexts->setControllerContext(nullptr);
    shutDown();
}

// The two filter copies need separate folders because they share a file name. The order of the
// folders decides which one is accepted, and the two log messages appear because a filter is
// active.
TEST(PluginManagerContexts, OneFilterAndContextsReachEveryPlugin)
{
    PluginHome home;
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("NavigatorFilterPlugin"), home.addFolder()));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("NavigatorFilterPlugin"), home.addFolder()));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("RecordingBasePlugin"), home.addFolder()));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("QmdFollowerPlugin"), home.addFolder()));
    expectPassed(home.run("FiltersAndContexts"));
    const QString log = home.log();
    EXPECT_THAT(text(log),
                HasSubstr("Drag and drop is disabled in the Navigator view, because the plugin manager "
                          "has loaded a navigator filter plugin."));
    EXPECT_THAT(text(log),
                HasSubstr("Rearranging nodes in the Navigator view is enabled for completely unfiltered "
                          "node levels only, because there's an active navigator filter plugin."));
}

// ------------------------------------------------ closing and languages

STARTUP_SCENARIO(CloseVetoAndLanguage)
{
    ManagerReports reports;
    Manager::instance()->initPrepare();
    QObject* custom = rootOf("CCustomUiPlugin");
    QObject* first = rootOf("CRecordingBasePlugin");
    QObject* second = rootOf("CPlainPlugin");
    QObject* follower = rootOf("CQmdFollowerPlugin");
    ASSERT_TRUE(custom && first && second && follower);
    // Short names for the expected strings below: the fixtures put their names into the shared
    // call record, the box texts and the callers of reports. The other two keep their own names.
    first->setProperty("pluginName", QStringLiteral("A"));
    second->setProperty("pluginName", QStringLiteral("B"));

    // Two vetoes: Yes to the first box leads to the second, No there keeps
    // the program open.
    first->setProperty("vetoClose", true);
    second->setProperty("vetoClose", true);
    QStringList boxes;
    std::unique_ptr<TestSupport::ModalAnswer> secondAnswer;
    // Adds three texts per box, so two boxes give the six entries compared below. No is the
    // default button, so confirming without reading keeps the program open.
    const auto describe = [&boxes](QMessageBox* box) {
        boxes << box->text() << box->informativeText() << box->detailedText();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->textFormat(), Qt::RichText);
    };
    // canClose() blocks while a box is open, so the answer has to be in place before the call.
    // Returning false leaves a widget that is not a message box unanswered.
    TestSupport::ModalAnswer firstAnswer([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return false;
        describe(box);
        box->button(QMessageBox::Yes)->click();
        // Set up from within the first answer: the second box can open only after this function
        // has returned and the first box has closed. The object is held outside the lambda so that
        // it lives until then.
        secondAnswer = std::make_unique<TestSupport::ModalAnswer>([&](QWidget* next) {
            auto* box = qobject_cast<QMessageBox*>(next);
            if (!box)
                return false;
            describe(box);
            box->button(QMessageBox::No)->click();
            return true;
        });
        return true;
    });
    EXPECT_FALSE(plugins()->canClose());
    EXPECT_EQ(texts(boxes),
              texts((QStringList {QStringLiteral("The plugin <b>A</b> prevented Veltrano from closing."),
                                  QStringLiteral("Close anyway?"),
                                  QStringLiteral("Plugin details:\n  Name:\t A\n  Version:\t 2.3\n  Company:\t Test "
                                                 "company\n  Author:\t Test author\n"),
                                  QStringLiteral("The plugin <b>B</b> prevented Veltrano from closing."),
                                  QStringLiteral("Close anyway?"),
                                  QStringLiteral("Plugin details:\n  Name:\t B\n  Version:\t 2.3\n  Company:\t Test "
                                                 "company\n  Author:\t Test author\n")})));
    // The canClose() below is expected to show no box, so nothing should be waiting to answer one.
    secondAnswer.reset();

    // A throwing canClose lets the program close, reported once.
    first->setProperty("vetoClose", false);
    // The veto of this plug-in is still switched on, so the result true shows that the exception
    // counts as consent.
    second->setProperty("throwIn", QStringList {QStringLiteral("canClose")});
    EXPECT_TRUE(plugins()->canClose());
    // The wide prefix shows that the manager reported nothing else, the narrow one that the single
    // report comes from canClose().
    EXPECT_EQ(reports.exceptionsAt(QStringLiteral("CPluginManager::")).size(), 1);
    EXPECT_EQ(reports.exceptionsAt(QStringLiteral("CPluginManager::canClose()")).size(), 1);

    // Languages: two phases where the plug-in has them, the custom user
    // interface applies last.
    forgetCalls();
    Manager::instance()->selectLanguage(QStringLiteral("de"));
    // Only the shared record can show the order across plug-ins. The custom user interface
    // prepares first and applies last, enclosing the others; B and the Qmd follower have one phase
    // and switch during the first round.
    EXPECT_THAT(texts(qApp->property("pluginCalls").toStringList()),
                ElementsAre("Custom UI:prepareLanguangeChange(de)", "A:prepareLanguangeChange(de)", "B:setLanguage(de)",
                            "Qmd follower:setLanguage(de)", "A:applyLanguangeChange",
                            "Custom UI:applyLanguangeChange"));

    // Closing reaches every plug-in, a throwing one included.
    forgetCalls();
    first->setProperty("throwIn", QStringList {QStringLiteral("aboutToClose")});
    plugins()->deinit();
    // A throws after its call was recorded, and B and the follower are still called after it.
    EXPECT_THAT(texts(qApp->property("pluginCalls").toStringList()),
                ElementsAre("Custom UI:aboutToClose", "A:aboutToClose", "B:aboutToClose", "Qmd follower:aboutToClose"));
    const QList<Report> closing = reports.find(QStringLiteral("PLG_Exception"));
    // The reports are never cleared, so this counts the whole scenario. The earlier exception from
    // canClose() is not among them: it was reported as VT_Exception with the manager as caller,
    // this one as PLG_Exception under the plug-in's name.
    ASSERT_EQ(closing.size(), 1);
    EXPECT_EQ(closing.first().caller, QStringLiteral("A::aboutToClose()"));
    EXPECT_EQ(closing.first().sender, plugins());
    shutDown();
}

// One folder per plug-in fixes the loading order as custom user interface, A, B and follower; the
// expected call lists of the scenario depend on it.
TEST(PluginManagerClosing, VetoesAskInTurnAndLanguageChangesKeepTheirOrder)
{
    PluginHome home;
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), home.addFolder()));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("RecordingBasePlugin"), home.addFolder()));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("PlainPlugin"), home.addFolder()));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("QmdFollowerPlugin"), home.addFolder()));
    expectPassed(home.run("CloseVetoAndLanguage"));
}

// --------------------------------------------------- custom user interface

static void checkCustomUiStartUp(bool menuBarThrows)
{
    // Set before initPrepare(), because the menu bar is tried in there, before the scenario could
    // set a property on the plug-in. The variable is set in the child process and does not reach
    // the other scenario.
    if (menuBarThrows)
        qputenv("VELTRANO_FIXTURE_MENU_BAR", "throw");
    ManagerReports reports;
    Manager::instance()->initPrepare();
    QObject* custom = rootOf("CCustomUiPlugin");
    ASSERT_TRUE(custom);
    CMainWindow* window = Manager::instance()->getMainWindow();
    ASSERT_TRUE(window);
    QStringList expected;
    // Start-up asks about kinds 1 to 6 once each; the repeated questions for 1 and 2 come after
    // that, making eight in all.
    for (int kind = 1; kind <= 6; ++kind)
        expected << QStringLiteral("isViewAvailable(%1)").arg(kind);
    // The main window asks for the message and job-control views.
    expected << QStringLiteral("isViewAvailable(1)") << QStringLiteral("isViewAvailable(2)");
    expected << QStringLiteral("initCustomUi") << QStringLiteral("hasCustomMenuBar");
    // Without the exception the plug-in declines a menu bar, so createCustomMenuBar is not called
    // and the tool bars are built with menus. With it the call is made and fails, and the tool
    // bars are still built, but without menus.
    if (menuBarThrows)
        expected << QStringLiteral("createCustomMenuBar(FMainWindow)");
    expected << QStringLiteral("hasCustomToolBars")
             << (menuBarThrows ? QStringLiteral("createCustomToolBars(FMainWindow,no menus)")
                               : QStringLiteral("createCustomToolBars(FMainWindow,with menus)"));
    // Keeps only the calls that build the user interface, in their order, so others such as the
    // language do not disturb the comparison.
    EXPECT_EQ(texts(callsMatching(custom, QStringLiteral("^(isViewAvailable|initCustomUi|hasCustom|createCustom)"))),
              texts(expected));
    // Kind 2 is missing although it was asked about twice.
    EXPECT_EQ(Manager::instance()->getRestorableDockWidgetTypes(), (QList<int> {1, 3, 4, 5, 6}));
    EXPECT_EQ(Manager::instance()->getCustomUiPlugin(), qobject_cast<ICustomUiPlugin*>(custom));
    const QList<Report> exceptions = reports.exceptionsAt(QStringLiteral("ICustomUiPlugin::"));
    if (menuBarThrows) {
        ASSERT_EQ(exceptions.size(), 1);
        // The caller carries the name of the interface here, unlike the PLG_Exception reports,
        // which carry the name of the plug-in.
        EXPECT_EQ(exceptions.first().caller, QStringLiteral("ICustomUiPlugin::createCustomMenuBar()"));
    } else {
        EXPECT_TRUE(exceptions.isEmpty());
    }
    {
        // The custom user interface is not listed.
        CPluginDialog dialog(window);
        // It is the only plug-in in this home, so the tree stays empty. The enclosing block
        // destroys the dialog before shutDown().
        EXPECT_EQ(dialog.getTree()->topLevelItemCount(), 0);
    }
    shutDown();
}

STARTUP_SCENARIO(CustomUiBuildsToolBars)
{
    checkCustomUiStartUp(false);
}

// Needs a start of its own, as the menu bar is tried only while the program starts up.
STARTUP_SCENARIO(CustomUiMenuBarThrows)
{
    checkCustomUiStartUp(true);
}

TEST(PluginManagerCustomUi, BuildsWhatThePluginLeavesAndGoesOnAfterAThrow)
{
    // The names must match those given to STARTUP_SCENARIO, since the child is told by name what
    // to run. They also label a failure.
    for (const char* scenario : {"CustomUiBuildsToolBars", "CustomUiMenuBarThrows"}) {
        PluginHome home;
        ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), home.addFolder()));
        expectPassed(home.run(scenario), scenario);
    }
}
