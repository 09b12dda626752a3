// Layout and view-opening actions of the lifetime manager on the real main
// window and its dock host.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ManualContexts.h"
#include "support/FileDialogChoice.h"
#include "support/FloatingPlacement.h"
#include "support/LayoutFileScript.h"
#include "support/PluginHome.h"
#include "support/StartupScenario.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/docks/PluginDockWidget.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/help/HelpDockWidget.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"

#include <QAction>
#include <QJsonArray>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;
using TestSupport::ModalAnswer;
using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

int dockNumber(QDockWidget* dock)
{
    auto* extended = qobject_cast<CExtendedDockWidget*>(dock);
    return extended ? extended->getDockNumber() : -1;
}

} // namespace

STARTUP_SCENARIO(LayoutActions)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    CDockManager* docks = Manager::getDockManager();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(docks, nullptr);
    window->resize(1400, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // Reset: the default classes side by side at half the host's width each.
    manager->on_action_layoutReset_triggered();
    QList<QDockWidget*> opened = docks->getDockWidgets();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_STREQ(opened.at(0)->metaObject()->className(), "CNodePropertiesDockWidget");
    EXPECT_STREQ(opened.at(1)->metaObject()->className(), "CVectorEditorDockWidget");
    QTest::qWait(50);
    EXPECT_NEAR(opened.at(0)->width(), opened.at(1)->width(), 8);
    EXPECT_GT(opened.at(0)->width() + opened.at(1)->width(), window->getDockHost()->width() - 20);

    // Split acts on the active dock; both halves come out alike.
    docks->closeAllDockWidgets();
    QDockWidget* first = docks->createDockWidget(CInspectorDockWidget::staticMetaObject, -1);
    docks->addDockWidget(Qt::TopDockWidgetArea, first);
    qobject_cast<CExtendedDockWidget*>(first)->setActiveDock(true);
    ASSERT_EQ(docks->getActiveDockWidget(), first);
    QTest::qWait(50);
    manager->on_action_layoutSplitHorz_triggered();
    ASSERT_EQ(docks->getDockWidgetCount(), 2);
    QDockWidget* second = docks->findDockWidgetByNumber(2);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->metaObject()->className(), "CInspectorDockWidget");
    QTest::qWait(50);
    EXPECT_NEAR(first->width(), second->width(), 8);
    manager->on_action_layoutSplitVert_triggered();
    EXPECT_EQ(docks->getDockWidgetCount(), 3);

    // Remove takes the active dock and frees its number.
    qobject_cast<CExtendedDockWidget*>(second)->setActiveDock(true);
    manager->on_action_layoutRemoveView_triggered();
    EXPECT_EQ(docks->findDockWidgetByNumber(2), nullptr);
    EXPECT_EQ(docks->getDockWidgetCount(), 2);
    manager->on_action_viewInspector_triggered();
    QDockWidget* inspector = docks->findDockWidgetByNumber(2);
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(inspector->isFloating());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(FloatingPlacement::overTheCentralArea(inspector, window));

    // Without an active dock split and remove do nothing.
    docks->closeAllDockWidgets();
    manager->on_action_layoutSplitHorz_triggered();
    manager->on_action_layoutRemoveView_triggered();
    EXPECT_EQ(docks->getDockWidgetCount(), 0);

    // The help dock floats (its size is bounded below by the help view's own
    // minimum, which exceeds the default floating size offscreen).
    manager->on_action_helpManual_triggered();
    ASSERT_EQ(docks->getDockWidgetCount(), 1);
    QDockWidget* help = docks->getDockWidgets().first();
    EXPECT_NE(qobject_cast<CHelpDockWidget*>(help), nullptr);
    EXPECT_TRUE(help->isFloating());
    EXPECT_EQ(dockNumber(help), 1);
    EXPECT_TRUE(FloatingPlacement::overTheCentralArea(help, window));

    // A hidden job-control dock is only shown again.
    QWidget* jobControl = window->getJobControlDockWidget();
    if (jobControl) {
        jobControl->hide();
        manager->on_action_viewJobControl_triggered();
        EXPECT_EQ(window->getJobControlDockWidget(), jobControl);
        EXPECT_TRUE(jobControl->isVisible());
    }

    Manager::instance()->process_mainWindowDestroying(window);
}

TEST(LayoutActions, ResetSplitRemoveAndOpenDocks)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("LayoutActions", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// A layout saved and loaded through the two file dialogs, with a plug-in's
// view in one dock; the Layouts folder follows the chosen files only.
STARTUP_SCENARIO(LayoutFileDialogs)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    CDockManager* docks = Manager::getDockManager();
    CVeltranoEnvironment* environment = Manager::getEnvironment();
    ASSERT_NE(window, nullptr);
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    docks->closeAllDockWidgets();

    const QUuid viewId(QStringLiteral("{0b7e1a52-58c1-4f0e-9a57-3c2d1e6f0a01}"));
    QDockWidget* inspector = docks->createDockWidget(CInspectorDockWidget::staticMetaObject, -1);
    docks->addDockWidget(Qt::TopDockWidgetArea, inspector);
    auto* plugin = qobject_cast<CPluginDockWidget*>(docks->createDockWidget(CPluginDockWidget::staticMetaObject, -1));
    ASSERT_NE(plugin, nullptr);
    plugin->setUuid(viewId);
    QWidget* pluginView = plugin->getView();
    ASSERT_NE(pluginView, nullptr);
    docks->addDockWidget(Qt::TopDockWidgetArea, plugin);
    QDockWidget* properties = docks->createDockWidget(CNodePropertiesDockWidget::staticMetaObject, -1);
    docks->addDockWidget(Qt::TopDockWidgetArea, properties);
    properties->setFloating(true);
    properties->move(-50, 20);
    // A dock that turns visible becomes active: set it once they are shown.
    QTest::qWait(50);
    plugin->setActiveDock(true);
    ASSERT_EQ(docks->getActiveDockWidget(), plugin);

    QTemporaryDir folder;
    const QString saveFolder = folder.filePath(QStringLiteral("saved"));
    const QString loadFolder = folder.filePath(QStringLiteral("loaded"));
    ASSERT_TRUE(QDir().mkpath(saveFolder) && QDir().mkpath(loadFolder));
    const QString saved = saveFolder + QStringLiteral("/trip.lay3");
    const QString startFolder = environment->getLayoutsPath();
    TLV_Common::CFileTypeManager types;
    QList<ShownDialog> shown;
    {
        ModalAnswer answer(chooseFile(saved, &shown));
        manager->on_action_layoutSave_triggered();
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Save Layout File"));
    EXPECT_EQ(asStartFolder(shown[0].folder), startFolder);
    EXPECT_EQ(QFileInfo(shown[0].file).fileName(), QStringLiteral("layout.lay3"));
    EXPECT_EQ(shown[0].selectedFilter, types.getFilterStringForGroup(TLV_Common::FileGroupLayout));
    EXPECT_EQ(environment->getLayoutsPath(), asStartFolder(saveFolder));

    // The independent reader sees the three records and the view id.
    const QJsonObject file = readLayout(saved);
    EXPECT_EQ(file.value("active").toString(), plugin->objectName());
    const QJsonArray records = file.value("records").toArray();
    ASSERT_EQ(records.size(), 3);
    const struct
    {
        const char* className;
        int state;
    } expected[] = {{"CInspectorDockWidget", 0}, {"CPluginDockWidget", 0}, {"CNodePropertiesDockWidget", 2}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject record = records.at(i).toObject();
        EXPECT_EQ(record.value("class").toString(), expected[i].className);
        EXPECT_EQ(record.value("name").toString(), QStringLiteral("DetailViewDock%1").arg(i + 1));
        EXPECT_EQ(record.value("number").toInt(), i + 1);
        EXPECT_EQ(record.value("state").toInt(), expected[i].state);
    }
    EXPECT_EQ(records.at(1).toObject().value("extid").toString(), viewId.toString(QUuid::WithBraces));
    EXPECT_EQ(records.at(1).toObject().value("extid").toString().size(), 38);
    EXPECT_FALSE(records.at(0).toObject().value("view").isNull());

    // Loaded from another folder: the docks come back as they were saved.
    const QString copy = loadFolder + QStringLiteral("/trip.lay3");
    ASSERT_TRUE(QFile::copy(saved, copy));
    docks->closeAllDockWidgets();
    docks->addDockWidget(Qt::TopDockWidgetArea, docks->createDockWidget(CInspectorDockWidget::staticMetaObject, 5));
    QSignalSpy loaded(docks, &CDockManager::layoutLoaded);
    {
        ModalAnswer answer(chooseFile(copy, &shown));
        manager->on_action_layoutLoad_triggered();
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].title, QStringLiteral("Load Layout File"));
    EXPECT_EQ(shown[1].folder, QDir::cleanPath(saveFolder));
    EXPECT_EQ(shown[1].selectedFilter, types.getFilterStringForGroup(TLV_Common::FileGroupLayout));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(environment->getLayoutsPath(), asStartFolder(loadFolder));
    ASSERT_EQ(docks->getDockWidgetCount(), 3);
    for (int number = 1; number <= 3; ++number) {
        QDockWidget* dock = docks->findDockWidgetByNumber(number);
        ASSERT_NE(dock, nullptr) << number;
        EXPECT_STREQ(dock->metaObject()->className(), expected[number - 1].className);
        EXPECT_EQ(dock->objectName(), QStringLiteral("DetailViewDock%1").arg(number));
    }
    auto* restored = qobject_cast<CPluginDockWidget*>(docks->findDockWidgetByNumber(2));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getUuid(), viewId);
    EXPECT_EQ(restored->getView(), pluginView);
    EXPECT_EQ(docks->getActiveDockWidget(), restored);
    QTest::qWait(100);
    EXPECT_EQ(docks->getActiveDockWidget(), restored) << "after events";
    EXPECT_TRUE(docks->findDockWidgetByNumber(3)->isFloating());
    // Saved half off the screen, it comes back whole on it, over the main window.
    const QRect floating = docks->findDockWidgetByNumber(3)->frameGeometry();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(floating));
    if (QMainWindow* window = docks->getMainWindow()) {
        EXPECT_TRUE(window->frameGeometry().contains(floating.center()));
    }

    // A missing file, a missing folder and a cancelled dialog change nothing.
    const struct
    {
        const char* what;
        QString path;
        bool save;
    } ignored[] = {{"missing file", folder.filePath(QStringLiteral("none.lay3")), false},
                   {"missing folder", folder.filePath(QStringLiteral("none/trip.lay3")), true},
                   {"cancelled load", QString(), false},
                   {"cancelled save", QString(), true}};
    for (const auto& entry : ignored) {
        SCOPED_TRACE(entry.what);
        {
            ModalAnswer answer(chooseFile(entry.path, &shown));
            if (entry.save)
                manager->on_action_layoutSave_triggered();
            else
                manager->on_action_layoutLoad_triggered();
        }
        EXPECT_EQ(loaded.count(), 1);
        EXPECT_EQ(docks->getDockWidgetCount(), 3);
        EXPECT_EQ(environment->getLayoutsPath(), asStartFolder(loadFolder));
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("none"))));
    Manager::instance()->process_mainWindowDestroying(window);
}

TEST(LayoutActions, FileDialogsSaveAndLoadAPluginDockAndRememberTheFolder)
{
    PluginHome home;
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("RecordingBasePlugin"), home.addFolder()));
    const auto result = home.run("LayoutFileDialogs");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// A custom user interface that offers only the inspector: the reset opens
// that one dock.
STARTUP_SCENARIO(LayoutResetInspectorOnly)
{
    qputenv("VELTRANO_FIXTURE_VIEWS", "5");
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    CDockManager* docks = Manager::getDockManager();
    ASSERT_NE(window, nullptr);
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    manager->on_action_layoutReset_triggered();
    const QList<QDockWidget*> opened = docks->getDockWidgets();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_STREQ(opened.at(0)->metaObject()->className(), "CInspectorDockWidget");
    EXPECT_EQ(dockNumber(opened.at(0)), 1);
    EXPECT_FALSE(opened.at(0)->isFloating());
    EXPECT_TRUE(opened.at(0)->isVisible());
    manager->process_mainWindowDestroying(window);
}

TEST(LayoutActions, ResetWithACustomUiOfferingOnlyTheInspectorOpensOneInspector)
{
    PluginHome home;
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), home.addFolder()));
    const auto result = home.run("LayoutResetInspectorOnly");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// Show-in entries: the node goes to every dock of the class whose title is
// the entry's text.
STARTUP_SCENARIO(LayoutShowInDocks)
{
    TLV_CAL_Tests::CSimulatedController sim;
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager* manager = Manager::instance();
    manager->initPrepare();
    setContextsByHand();
    CDockManager* docks = Manager::getDockManager();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->add(sim.identifier());
    CAbstractSystemController* live = list->at(0);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(live));
    Manager::getContextManager()->setControllerContext(live);
    ASSERT_EQ(manager->getActionNodeContext(), nullptr);
    CAbstractNode* root = live->getRootNode();
    CAbstractNode* node = live->getNode(QStringLiteral("usr"));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(node, nullptr);

    // Captions follow the docks' state; each entry below names its docks by
    // a title given just before it is triggered.
    const auto open = [docks](const QMetaObject& dockClass) {
        QDockWidget* dock = docks->createDockWidget(dockClass, -1);
        docks->addDockWidget(Qt::TopDockWidgetArea, dock);
        return dock;
    };
    const auto view = [](QDockWidget* dock) { return qobject_cast<CDockWidgetView*>(dock)->getView(); };
    const auto viewed = [view](QDockWidget* dock) { return qobject_cast<IViewedNode*>(view(dock))->getViewedNode(); };
    const auto trigger = [manager](void (Manager::*slot)(), const QList<QDockWidget*>& named,
                                   const QVariant& data = QVariant()) {
        for (QDockWidget* dock : named)
            dock->setWindowTitle(QStringLiteral("Twin"));
        QAction entry(QStringLiteral("Twin"));
        entry.setData(data);
        QObject::connect(&entry, &QAction::triggered, manager, slot);
        entry.trigger();
    };

    // Without a node the controller's root node is shown; both twins get it.
    QDockWidget* twinA = open(CInspectorDockWidget::staticMetaObject);
    QDockWidget* twinB = open(CInspectorDockWidget::staticMetaObject);
    QDockWidget* other = open(CInspectorDockWidget::staticMetaObject);
    other->setWindowTitle(QStringLiteral("Other"));
    trigger(&Manager::on_action_nodeShowInInspector_triggered, {twinA, twinB});
    EXPECT_EQ(viewed(twinA), root);
    EXPECT_EQ(viewed(twinB), root);
    EXPECT_EQ(viewed(other), nullptr);

    // Node properties take the action node and the device-configuration flag.
    QDockWidget* propertiesA = open(CNodePropertiesDockWidget::staticMetaObject);
    QDockWidget* propertiesB = open(CNodePropertiesDockWidget::staticMetaObject);
    const auto configuration = [view](QDockWidget* dock) {
        return qobject_cast<CNodePropertiesViewWidget*>(view(dock))->isShowingDeviceConfiguration();
    };
    manager->process_requestContextMenu(nullptr, node, QPoint());
    trigger(&Manager::on_action_nodeShowInNodeProperties_triggered, {propertiesA, propertiesB},
            QStringLiteral("showDeviceConfiguration"));
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    for (QDockWidget* dock : {propertiesA, propertiesB}) {
        EXPECT_EQ(viewed(dock), node);
        EXPECT_TRUE(configuration(dock));
    }
    trigger(&Manager::on_action_nodeShowInNodeProperties_triggered, {propertiesA});
    EXPECT_EQ(viewed(propertiesA), root);
    EXPECT_FALSE(configuration(propertiesA));

    // The vector editor takes only an action node, never the root; while it
    // follows the context it shows that node itself (a job node: it shows jobs only).
    QDockWidget* editor = open(CVectorEditorDockWidget::staticMetaObject);
    auto* following = qobject_cast<IFollowNodeContext*>(CDockWidgetView::getViewOfDockWidget(editor));
    ASSERT_NE(following, nullptr);
    following->setFollowNodeContext(true);
    CAbstractNode* jobNode = live->getNode(QStringLiteral("usr.job.J0"));
    ASSERT_NE(jobNode, nullptr);
    trigger(&Manager::on_action_nodeShowInVectorEditor_triggered, {editor});
    EXPECT_EQ(viewed(editor), nullptr);
    manager->process_requestContextMenu(nullptr, jobNode, QPoint());
    trigger(&Manager::on_action_nodeShowInVectorEditor_triggered, {editor});
    EXPECT_EQ(viewed(editor), jobNode);

    // Called without an entry as sender, the slots change nothing.
    manager->process_requestContextMenu(nullptr, node, QPoint());
    manager->on_action_nodeShowInInspector_triggered();
    EXPECT_EQ(viewed(twinA), root);
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);

    // A hidden job-control dock is shown again and keeps its controller,
    // whatever the context is now.
    QWidget* jobControl = manager->getMainWindow()->getJobControlDockWidget();
    ASSERT_NE(jobControl, nullptr);
    auto* jobView = qobject_cast<IViewedController*>(view(qobject_cast<QDockWidget*>(jobControl)));
    ASSERT_NE(jobView, nullptr);
    // The view follows the controller context: it is given its own afterwards.
    Manager::getContextManager()->setControllerContext(nullptr);
    jobView->setViewedController(live);
    jobControl->hide();
    manager->on_action_viewJobControl_triggered();
    EXPECT_EQ(manager->getMainWindow()->getJobControlDockWidget(), jobControl);
    EXPECT_FALSE(jobControl->isHidden());
    EXPECT_EQ(jobView->getViewedController(), live);

    live->disconnectDevice(false);
    manager->process_mainWindowDestroying(manager->getMainWindow());
}

TEST(LayoutActions, ShowInEntriesFeedEveryDockOfTheirTitleAndJobControlKeepsItsController)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("LayoutShowInDocks", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}
