// The main window inside the running program, each case in a child process:
// the close questions against a simulated controller, plug-in vetoes, plug-in
// docks, a custom user interface without message view, and languages.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/PluginHome.h"
#include "support/StartupScenario.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/docks/JobControlDockWidget.h"
#include "Veltrano3/docks/MessageDockWidget.h"
#include "Veltrano3/docks/NavigatorDockWidget.h"
#include "Veltrano3/docks/PluginDockWidget.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "ui_FMainWindow.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using Manager = CVeltranoLifetimeManager;
using StartupScenario::expectSucceeded;

namespace {

// What a message box showed, copied out while it was open, since the box may be gone when the
// scenario checks it. Assign a new value before reuse, so that an old answer can't satisfy a later
// check.
struct Question
{
    QString text;
    QString informativeText;
    bool hasCheckBox = false;
};

// Answers the next message box with 'button' after ticking its check box
// when asked to, and records what it showed.
std::function<bool(QWidget*)> answerQuestion(QMessageBox::StandardButton button, Question* shown, bool tick = false)
{
    // The lambda copies the pointer, not the record, so the record must outlive the answerer that
    // holds this function. It returns false for a widget that is not a message box and leaves that
    // widget untouched.
    return [=](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return false;
        shown->text = box->text();
        shown->hasCheckBox = box->checkBox() != nullptr;
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // "No" must be the default button, so that pressing Enter does not quit. The cast gives
        // both sides the same pointer type.
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
        if (tick && box->checkBox())
            box->checkBox()->setChecked(true);
        // Read only after the tick, because ticking is what brings up the hint about the
        // Preferences. Reading it earlier would miss the text.
        shown->informativeText = box->informativeText();
        // The click comes last, as it ends the box.
        box->button(button)->click();
        return true;
    };
}

QObject* pluginRoot(const char* className)
{
    // Finds the plug-in by class name through the meta-object system, so the test needs no header
    // of the plug-in. A derived class matches too, the first match wins, and null means that no
    // such plug-in was loaded.
    for (QObject* root : Manager::getPluginManager()->getPlugins())
        if (root->inherits(className))
            return root;
    return nullptr;
}

} // namespace

STARTUP_SCENARIO(MainWindowCloseQuestions)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    // The job and its modified flag are put into the tree before the simulator starts, so the
    // controller finds job1 modified as soon as it is connected.
    tree.add("usr.job", "job1", "JOB:Job");
    tree.add("usr.job.job1", "modified", "VAR:BOOLEAN", QorSim::CSimValue::boolean(true));
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager* manager = Manager::instance();
    manager->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->add(sim.identifier());
    // Index 0 is taken to be the controller just added, which relies on the list being empty in
    // the new home.
    TLV_CAL::CAbstractSystemController* controller = list->at(0);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    // Checked first, because the question below can only name job1 if the controller already
    // reports it as modified.
    ASSERT_EQ(controller->getModifiedJobNodeNames(), QStringList{QStringLiteral("job1")});
    // A QPointer turns null when the window is destroyed, so a close that goes through by mistake
    // is caught by the isNull() checks instead of leaving a dangling pointer.
    QPointer<CMainWindow> window = manager->getMainWindow();
    QSignalSpy closing(window.data(), &CMainWindow::closing);
    TLV_Common::CBooleanOption* confirm = Manager::getOptions()->getPreferencesConfirmVeltranoShutdown();

    // A modified job is listed whatever the option says, without check box.
    confirm->setValue(false);
    Question shown;
    {
        // A tick is requested although no check box is expected. The handler skips it when the box
        // has none, so the option must still be false afterwards.
        TestSupport::ModalAnswer answer(answerQuestion(QMessageBox::No, &shown, true));
        EXPECT_FALSE(window->close());
    }
    EXPECT_EQ(shown.text, QStringLiteral("The following nodes on controller %1 are modified, but not saved: \n   job1 "
                                         "\n\nDo you really want to quit Veltrano ?")
                              .arg(controller->getName()));
    EXPECT_FALSE(shown.hasCheckBox);
    EXPECT_FALSE(confirm->getValue());
    ASSERT_FALSE(window.isNull());
    // A refused close must take back the closing state, or the window would stay open while
    // reporting that it is closing.
    EXPECT_FALSE(window->isClosing());

    // Without modified jobs the option asks; ticking the box explains how to
    // get the question back, and No keeps the window but clears the option.
    controller->disconnectDevice(false);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; }, TestSupport::WaitBoundMs));
    confirm->setValue(true);
    shown = Question();
    {
        TestSupport::ModalAnswer answer(answerQuestion(QMessageBox::No, &shown, true));
        EXPECT_FALSE(window->close());
    }
    EXPECT_EQ(shown.text, QStringLiteral("Do you really want to quit Veltrano ?"));
    EXPECT_TRUE(shown.hasCheckBox);
    EXPECT_EQ(shown.informativeText,
              QStringLiteral("To reenable this dialog open the Preferences and check the \"Confirm Shutdown\"-Checkbox "
                             "in the Veltrano-Options."));
    // The tick counts even though the answer was "No": the option was set to true above and is
    // false now.
    EXPECT_FALSE(confirm->getValue());
    ASSERT_FALSE(window.isNull());
    // Neither of the two refused closes may have emitted the signal.
    EXPECT_TRUE(closing.isEmpty());

    // With the option off the window closes without a question and the
    // program tears down.
    QSignalSpy destroying(window.data(), &CMainWindow::destroying);
    // No answerer is installed here, so an unexpected question would find nobody to answer it. The
    // option is off because of the tick in the previous step.
    EXPECT_TRUE(window->close());
    // One signal over all three closes: the two refused ones added nothing.
    EXPECT_EQ(closing.size(), 1);
    EXPECT_EQ(destroying.size(), 1);
    EXPECT_EQ(manager->getMainWindow(), nullptr);
}

TEST(MainWindowClose, AsksAboutModifiedJobsAndHonoursTheConfirmOption)
{
    QTemporaryDir home;
    expectSucceeded(StartupScenario::run("MainWindowCloseQuestions", home.path()));
}

STARTUP_SCENARIO(MainWindowPluginVetoAndDocks)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    QObject* plugin = pluginRoot("CRecordingBasePlugin");
    ASSERT_NE(plugin, nullptr);
    QPointer<CMainWindow> window = manager->getMainWindow();

    // Plug-in dock by view id: the plug-in's view, its title and an id that
    // restores the view in a new dock.
    const QUuid viewId(QStringLiteral("{0b7e1a52-58c1-4f0e-9a57-3c2d1e6f0a01}"));
    // Kept for pointer comparison: the docks below must show this very widget, not a second one
    // made for the same id.
    QWidget* pluginView = qobject_cast<ITelvorPlugin*>(plugin)->getGuiWidget(viewId);
    ASSERT_NE(pluginView, nullptr);
    CDockManager* docks = Manager::getDockManager();
    {
        auto* dock = qobject_cast<CPluginDockWidget*>(docks->createDockWidget(CPluginDockWidget::staticMetaObject, -1));
        ASSERT_NE(dock, nullptr);
        dock->setUuid(viewId);
        EXPECT_EQ(dock->getView(), pluginView);
        EXPECT_EQ(dock->getPlainTitle(), QStringLiteral("Plain view"));
        EXPECT_EQ(dock->getTitleBarToolTip(),
                  QStringLiteral("<B><U> Plain view View </U></B><BR><BR>This view holds the GUI of the Recording base "
                                 "by Test company."));
        // The data is saved while the dock still exists and is handed to a new dock below, as
        // storing and restoring a layout would do.
        const QByteArray data = dock->getExtensionData();
        // Deleting a widget deletes its children, so the dock has to let go of the plug-in's view
        // first. The checks that follow prove that the view survives and is the same object in the
        // restored dock.
        delete dock;
        ASSERT_NE(qobject_cast<ITelvorPlugin*>(plugin)->getGuiWidget(viewId), nullptr);
        auto* restored =
            qobject_cast<CPluginDockWidget*>(docks->createDockWidget(CPluginDockWidget::staticMetaObject, -1));
        ASSERT_NE(restored, nullptr);
        EXPECT_TRUE(restored->setExtensionData(data, 0));
        EXPECT_EQ(restored->getUuid(), viewId);
        EXPECT_EQ(restored->getView(), pluginView);
        // Removed so that neither trial dock is counted below or found as the dock of this view.
        delete restored;
    }

    // The plug-in's view action opens one floating dock; a second trigger
    // shows that dock again.
    QAction* viewAction = plugin->findChild<QAction*>(QStringLiteral("plainViewAction"));
    ASSERT_NE(viewAction, nullptr);
    // Other docks are already open after start-up, so the count is compared with this value and
    // not with a fixed number.
    const int before = docks->getDockWidgetCount();
    viewAction->trigger();
    ASSERT_EQ(docks->getDockWidgetCount(), before + 1);
    QDockWidget* opened = docks->findDockWidgetByView(pluginView);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isFloating());
    EXPECT_TRUE(opened->isVisible());
    // Hidden first, so that the second trigger has something to do. The count must stay at one
    // more than before, and the same dock must become visible again.
    opened->hide();
    viewAction->trigger();
    EXPECT_EQ(docks->getDockWidgetCount(), before + 1);
    EXPECT_TRUE(opened->isVisible());

    // A veto keeps the window open even after Yes to the quit question.
    plugin->setProperty("vetoClose", true);
    Question quit;
    // Declared outside the block and after the record it writes to: it is created inside the first
    // handler, must live on after that handler returns, and must not outlive the record.
    std::unique_ptr<TestSupport::ModalAnswer> second;
    {
        TestSupport::ModalAnswer first([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return false;
            // This close shows two boxes in turn. The second answerer has to be in place before
            // the first box is clicked, because that click lets close() go on to the next box.
            second = std::make_unique<TestSupport::ModalAnswer>(answerQuestion(QMessageBox::Yes, &quit));
            box->button(QMessageBox::No)->click();
            return true;
        });
        EXPECT_FALSE(window->close());
    }
    // Ends the second answerer before the teardown, so it can't react to anything that comes
    // later.
    second.reset();
    EXPECT_EQ(quit.text, QStringLiteral("Do you really want to quit Veltrano ?"));
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isClosing());
    // The veto is still set, so another close() would be refused again. The scenario therefore
    // tears down through the manager directly.
    manager->process_mainWindowDestroying(window);
}

TEST(MainWindowPlugins, VetoKeepsTheWindowAndViewActionsOpenOnePluginDock)
{
    PluginHome home;
    // The fixture is copied before the run, since the scenario expects the plug-in to be loaded
    // right after initPrepare().
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("RecordingBasePlugin"), home.addFolder()));
    expectSucceeded(home.run("MainWindowPluginVetoAndDocks"));
}

STARTUP_SCENARIO(MainWindowCustomUiWithoutMessageView)
{
    // The suppressed message view ends the walk before the job-control
    // question, so that dock stays.
    qputenv("VELTRANO_FIXTURE_MESSAGE_VIEW", "suppressed");
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_NE(window, nullptr);
    // Dock and view are checked separately, because a caller may ask the window for either one and
    // must get null from both.
    EXPECT_EQ(window->getMessageDockWidget(), nullptr);
    EXPECT_EQ(window->getMessageView(), nullptr);
    EXPECT_NE(window->getJobControlDockWidget(), nullptr);
    EXPECT_NE(window->getNavigatorDockWidget(), nullptr);
    manager->process_mainWindowDestroying(window);
}

STARTUP_SCENARIO(MainWindowCustomUiWithoutJobControl)
{
    // The environment variable of the scenario above is not set here, so the fixture keeps the
    // message view and refuses the job-control dock.
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->getMessageDockWidget(), nullptr);
    EXPECT_EQ(window->getJobControlDockWidget(), nullptr);
    // Asking for the dock again must not bring it back, and placing it must cope with there being
    // none. The navigator keeps its place on the left.
    window->createJobControlDock();
    window->placeJobControlDock();
    EXPECT_EQ(window->getJobControlDockWidget(), nullptr);
    EXPECT_EQ(window->dockWidgetArea(window->getNavigatorDockWidget()), Qt::LeftDockWidgetArea);
    manager->process_mainWindowDestroying(window);
}

TEST(MainWindowPlugins, CustomUserInterfaceDropsTheMessageOrTheJobControlDock)
{
    {
        // The inner scope gives each run its own home. With a shared one, the log line of the
        // first run could still be there for the last check, which expects it to be missing.
        PluginHome home;
        ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), home.addFolder()));
        expectSucceeded(home.run("MainWindowCustomUiWithoutMessageView"));
        EXPECT_TRUE(home.log().contains(QStringLiteral("Veltrano3 is running without Message view.")));
    }
    PluginHome home;
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), home.addFolder()));
    expectSucceeded(home.run("MainWindowCustomUiWithoutJobControl"));
    EXPECT_FALSE(home.log().contains(QStringLiteral("Veltrano3 is running without Message view.")));
}

// The layout reset's dock classes: fixed without a custom user interface,
// else node properties and vector editor as accepted, the inspector only
// when neither was; none once the dock manager is gone.
static void expectLayoutResetClasses(const char* views, const QList<const QMetaObject*>& expected)
{
    // The variable must be set before initPrepare(), which is when the user interface is built. A
    // null argument leaves it unset, and since each scenario has its own process, the value can't
    // leak into another one.
    if (views)
        qputenv("VELTRANO_FIXTURE_VIEWS", views);
    Manager* manager = Manager::instance();
    manager->initPrepare();
    // The lists are compared element by element, so the order of the classes counts as well. The
    // pointers are the static meta objects and stay valid after the teardown.
    EXPECT_EQ(manager->getLayoutResetDockClasses(), expected);
    manager->process_mainWindowDestroying(manager->getMainWindow());
    EXPECT_TRUE(manager->getLayoutResetDockClasses().isEmpty());
}

STARTUP_SCENARIO(LayoutResetWithoutCustomUi)
{
    expectLayoutResetClasses(nullptr, {&CNodePropertiesDockWidget::staticMetaObject,
                                       &CVectorEditorDockWidget::staticMetaObject});
}

STARTUP_SCENARIO(LayoutResetVectorEditorOnly)
{
    // With this list the vector editor is accepted but node properties are not. One accepted dock
    // is enough to keep the inspector out of the result.
    expectLayoutResetClasses("1,3,5", {&CVectorEditorDockWidget::staticMetaObject});
}

STARTUP_SCENARIO(LayoutResetInspectorOnly)
{
    // Here neither of the two preferred docks is accepted, so the inspector takes their place.
    expectLayoutResetClasses("1,5", {&CInspectorDockWidget::staticMetaObject});
}

TEST(MainWindowPlugins, LayoutResetOpensTheDocksTheCustomUserInterfaceAccepts)
{
    {
        // The first case runs in a plain home without a plug-in, so no custom user interface can
        // take part.
        QTemporaryDir home;
        expectSucceeded(StartupScenario::run("LayoutResetWithoutCustomUi", home.path()));
    }
    for (const char* scenario : {"LayoutResetVectorEditorOnly", "LayoutResetInspectorOnly"}) {
        PluginHome home;
        ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), home.addFolder()));
        expectSucceeded(home.run(scenario));
    }
}

STARTUP_SCENARIO(MainWindowLanguages)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_NE(window, nullptr);
    // The form, tool bar and navigator are looked up once and reused after each language change,
    // so the test also demands that the existing objects are renamed in place.
    Ui::FMainWindow* form = window->getUi();
    auto* fileToolBar = window->findChild<QToolBar*>(QStringLiteral("toolbar_file"));
    ASSERT_NE(fileToolBar, nullptr);
    QDockWidget* navigator = window->getNavigatorDockWidget();
    const auto check = [&](const char* load, const char* tip, const char* file, const char* navigatorTitle) {
        EXPECT_EQ(form->action_fileLoad->text(), QLatin1String(load));
        EXPECT_EQ(form->action_fileLoad->toolTip(), QLatin1String(tip));
        EXPECT_EQ(fileToolBar->windowTitle(), QLatin1String(file));
        EXPECT_EQ(navigator->windowTitle(), QLatin1String(navigatorTitle));
    };
    // Checked before any switch, to show that the start-up texts are the source texts. The
    // trailing space in the tool tip belongs to the source text.
    check("Load file...", "Select a file and load it ", "File", "Navigator");
    manager->selectLanguage(QStringLiteral("de"));
    check("Datei laden...", "Eine Datei laden", "Datei", "Navigator-Ansicht");
    // Switching back must restore the source texts, so the German translation may not linger after
    // it has been replaced.
    manager->selectLanguage(QStringLiteral("en"));
    check("Load file...", "Select a file and load it ", "File", "Navigator");
    manager->process_mainWindowDestroying(window);
}

TEST(MainWindowLanguages, SelectingALanguageRenamesActionsToolBarsAndDocks)
{
    QTemporaryDir home;
    const QString translations = home.filePath(QStringLiteral("Translations"));
    ASSERT_TRUE(QDir().mkpath(translations));
    // A German translation of a few texts of the form and the docks.
    const QString ts = translations + QStringLiteral("/Veltrano_de.ts");
    QFile file(ts);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Qt finds a translation by context, source text and comment, so all three must match the code
    // exactly, including the trailing space in "load it ". Form texts use the form's class name as
    // context, while the dock title comes from CUserInterfaceUtils.
    file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\">\n"
               "<context><name>FMainWindow</name>\n"
               "<message><source>Load file...</source><translation>Datei laden...</translation></message>\n"
               "<message><source>Select a file and load it </source><translation>Eine Datei laden</translation>"
               "</message>\n"
               "<message><source>File</source><translation>Datei</translation></message>\n"
               "</context>\n<context><name>CUserInterfaceUtils</name>\n"
               "<message><source>Navigator</source><comment>The plain widget title of the Navigator view</comment>"
               "<translation>Navigator-Ansicht</translation></message>\n"
               "</context>\n</TS>\n");
    // Closing flushes the text to disk; without it, the tool started next could read an incomplete
    // file.
    file.close();
    // Qt loads compiled .qm files, not .ts sources, so the text is compiled first. execute() waits
    // for the tool and returns its exit code; anything but 0 ends the test before the child
    // starts.
    ASSERT_EQ(QProcess::execute(QStringLiteral(VELTRANO_LRELEASE),
                                {QStringLiteral("-silent"), ts, QStringLiteral("-qm"),
                                 translations + QStringLiteral("/Veltrano_de.qm")}),
              0);
    StartupScenario::Options options;
    // Points the child at the directory that holds the compiled file, so that selecting "de" can
    // find it.
    options.translationsPath = translations;
    expectSucceeded(StartupScenario::run("MainWindowLanguages", home.path(), options));
}

// A confirmed close that arrives while the quit question of a close is open
// is refused with that close: after "No" the window stays, and the next close
// asks again instead of quitting unasked.
STARTUP_SCENARIO(MainWindowConfirmedCloseDuringQuestion)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    // Set explicitly, because the whole case depends on close() asking a question.
    Manager::getOptions()->getPreferencesConfirmVeltranoShutdown()->setValue(true);
    QPointer<CMainWindow> window = manager->getMainWindow();
    ASSERT_FALSE(window.isNull());
    QSignalSpy closing(window.data(), &CMainWindow::closing);

    int questions = 0;
    const auto confirmThenRefuse = [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return false;
        ++questions;
        // Called while close() is still waiting for the answer, so the confirmed close arrives
        // nested inside the one being asked about. "No" is clicked only afterwards and has to
        // refuse both.
        window->closeConfirmed();
        box->button(QMessageBox::No)->click();
        return true;
    };
    {
        TestSupport::ModalAnswer answer(confirmThenRefuse);
        EXPECT_FALSE(window->close());
    }
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isClosing());
    // Exactly one box: the nested call neither opened a question of its own nor caused the first
    // one to be repeated.
    EXPECT_EQ(questions, 1);

    // The next close asks again; "No" keeps the window.
    {
        TestSupport::ModalAnswer answer(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::No));
        EXPECT_FALSE(window->close());
        // A false result from close() alone would not prove that the user was asked, so the answer
        // itself is checked too. A remembered confirmation would skip the question.
        EXPECT_TRUE(answer.wasAnswered());
    }
    ASSERT_FALSE(window.isNull());
    // The spy has watched since before the first close, so this covers both refused attempts.
    EXPECT_TRUE(closing.isEmpty());
    // The window is still open after two refusals, so the scenario has to end the program itself.
    StartupScenario::shutDown();
}

TEST(MainWindowConfirmedClose, DuringTheQuitQuestionItIsRefusedWithThatCloseAndTheNextCloseAsksAgain)
{
    StartupScenario::runInFreshHome("MainWindowConfirmedCloseDuringQuestion");
}
