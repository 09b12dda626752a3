// Wiring views to the application object by the interfaces they answer, with
// fake views that implement the interfaces by identifier.
#include "support/StartupScenario.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IPluginConsumer.h"
#include "Veltrano3/interfaces/IVectorEditorInteractionMode.h"
#include "Veltrano3/interfaces/IVectorEditorProjectionMode.h"
#include "Veltrano3/interfaces/IVectorEditorTransformationMode.h"
#include "Veltrano3/interfaces/IVectorEditorViewMode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "../docks/FakeViews.h"
#include "plugins/fixtures/RecordingPlugin.h"

#include <QAction>
#include <cstring>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVector3D>
#include <QWidget>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;

namespace {

class CPlainPlugin : public TRecordingPlugin<ITelvorPlugin>
{
    Q_OBJECT
    Q_INTERFACES(ITelvorPlugin)
public:
    CPlainPlugin() : TRecordingPlugin(QStringLiteral("plain")) { }
};

// A custom-UI plug-in that wants the view kinds the test names.
class CCustomUi : public TRecordingPlugin<ICustomUiPlugin>
{
    Q_OBJECT
    Q_INTERFACES(ITelvorPlugin ICustomUiPlugin)
public:
    CCustomUi() : TRecordingPlugin(QStringLiteral("custom")) { }
    void initCustomUi() override { }
    bool hasCustomMenuBar() override { return false; }
    void createCustomMenuBar(QMainWindow*) override { }
    bool hasCustomToolBars() override { return false; }
    void createCustomToolBars(QMainWindow*) override { }
    bool hasContextMenu(int) override { return false; }
    bool fillContextMenu(int, QWidget*, QMenu*, quint32, quint32) override { return false; }
    bool hasCustomViewActions(int) override { return false; }
    void addCustomViewActions(int, QWidget*) override { }
    bool isViewAvailable(int kind) override
    {
        asked.append(kind);
        return wanted.contains(kind);
    }
    QList<int> wanted;
    QList<int> asked;
};

// Answers the two context-listener identifiers (their classes live with the views).
class CListenerBase : public QWidget
{
public:
    void* qt_metacast(const char* name) override
    {
        for (const char* identifier :
             {"telvor.widgets.IControllerContextListener/1.0", "telvor.widgets.IViewContextListener/1.0"})
            if (name && !strcmp(name, identifier))
                return this;
        return QWidget::qt_metacast(name);
    }
};

// Listens to controller and view context changes and consumes plug-ins.
class CListeningView : public CListenerBase, public IPluginConsumer
{
    Q_OBJECT
    Q_INTERFACES(IPluginConsumer)
public:
    void attachPlugin(QObject* plugin) override { plugins.append(plugin); }
    void detachPlugin(QObject* plugin) override { plugins.removeAll(plugin); }

public slots:
    void onControllerContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractSystemController*)
    {
        ++controllerChanges;
    }
    void onViewContextChanged(QWidget*, QWidget*) { ++viewChanges; }

signals:
    void currentPositionChanged(QVector3D* position);

public:
    int controllerChanges = 0;
    int viewChanges = 0;
    QList<QObject*> plugins;
};

// A vector editor as the wiring sees it: the four mode interfaces with their
// signals. `withViewModeSignal` false: it claims the view mode without the signal.
class CEditorView : public QWidget,
                    public IVectorEditorViewMode,
                    public IVectorEditorProjectionMode,
                    public IVectorEditorInteractionMode,
                    public IVectorEditorTransformationMode
{
    Q_OBJECT
    Q_INTERFACES(IVectorEditorViewMode IVectorEditorProjectionMode IVectorEditorInteractionMode
                     IVectorEditorTransformationMode)
public:
    VectorEditorViewMode getViewMode() override { return ViewMode3D; }
    void setViewMode(VectorEditorViewMode) override { }
    VectorEditorProjectionMode getProjectionMode() override { return ProjectionModePerspective; }
    void setProjectionMode(VectorEditorProjectionMode) override { }
    bool isProjectionModeAllowed(VectorEditorProjectionMode) override { return true; }
    VectorEditorInteractionMode getInteractionMode() override { return InteractionModeEdit; }
    void setInteractionMode(VectorEditorInteractionMode) override { }
    bool isInteractionModeAllowed(VectorEditorInteractionMode) override { return true; }
    VectorEditorTransformationMode getTransformationMode() override { return TransformationModeRotate; }
    void setTransformationMode(VectorEditorTransformationMode) override { }
    bool isTransformationModeAllowed(VectorEditorTransformationMode) override { return true; }

    // Connections from the signals the wiring connects.
    int deliveries() const
    {
        return receivers(SIGNAL(projectionModeChanged(VectorEditorProjectionMode, VectorEditorProjectionMode)))
               + receivers(SIGNAL(transformationModeChanged(VectorEditorTransformationMode,
                                                            VectorEditorTransformationMode)))
               + receivers(SIGNAL(interactionModeChanged(VectorEditorInteractionMode, VectorEditorInteractionMode)))
               + receivers(SIGNAL(requestContextMenu(QObject*, QObject*, QPoint)));
    }

signals:
    void projectionModeChanged(VectorEditorProjectionMode current, VectorEditorProjectionMode previous);
    void interactionModeChanged(VectorEditorInteractionMode current, VectorEditorInteractionMode previous);
    void transformationModeChanged(VectorEditorTransformationMode current, VectorEditorTransformationMode previous);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint position);
};

class CEditorWithViewModeSignal : public CEditorView
{
    Q_OBJECT
signals:
    void viewModeChanged(VectorEditorViewMode current, VectorEditorViewMode previous);
};

// A view of a controller only.
class CControllerView : public QWidget, public IViewedController
{
    Q_OBJECT
    Q_INTERFACES(IViewedController)
public:
    TLV_CAL::CAbstractSystemController* getViewedController() const override { return controller; }
    void setViewedController(TLV_CAL::CAbstractSystemController* value) override { controller = value; }
    TLV_CAL::CAbstractSystemController* controller = nullptr;

signals:
    void viewedControllerChanged(TLV_CAL::CAbstractSystemController* current,
                                 TLV_CAL::CAbstractSystemController* previous);
};

class CStatedController : public TLV_CAL::CQorSystemController
{
public:
    explicit CStatedController(const QString& identifier) : CQorSystemController(identifier) { }
};

struct Reports
{
    Reports()
    {
        QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage,
                         &context,
                         [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                                TLV_Common::TMessageParameters parameters) {
                             lines << identifier + QLatin1Char('|') + caller + QLatin1Char('|')
                                          + parameters.value(QStringLiteral("SIGNAL")).toString();
                         },
                         Qt::DirectConnection);
    }
    QObject context;
    QStringList lines;
};

std::string text(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

void shutDown()
{
    Manager::instance()->process_mainWindowDestroying(Manager::instance()->getMainWindow());
}

} // namespace

STARTUP_SCENARIO(ViewWiring)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CContextManager* contexts = Manager::getContextManager();
    CPlainPlugin plugin;
    Manager::getPluginManager()->addPlugin(&plugin, QFileInfo(QStringLiteral("libplain.so")));

    // ---------------------------------------------------- lifetime wirings
    CListeningView listener;
    QWidget other;
    {
        Reports reports;
        manager->connectContextListenerInterfaces(&listener);
        manager->connectPluginConsumerInterface(&listener);
        manager->connectPositionChangedNotifier(&listener);
        EXPECT_EQ(text(reports.lines), "");
    }
    contexts->setViewContext(&other);
    EXPECT_EQ(listener.viewChanges, 1);
    EXPECT_EQ(listener.plugins, QList<QObject*>{&plugin});
    EXPECT_TRUE(QObject::disconnect(&listener, SIGNAL(currentPositionChanged(QVector3D*)), manager->getMainWindow(),
                                    SLOT(process_currentPositionChanged(QVector3D*))));
    manager->connectPositionChangedNotifier(&listener);
    manager->disconnectContextListenerInterfaces(&listener);
    manager->disconnectPluginConsumerInterface(&listener);
    manager->disconnectPositionChangedNotifier(&listener);
    contexts->setViewContext(&listener);
    EXPECT_EQ(listener.viewChanges, 1);
    EXPECT_EQ(listener.controllerChanges, 0);
    EXPECT_TRUE(listener.plugins.isEmpty());
    EXPECT_FALSE(QObject::disconnect(&listener, SIGNAL(currentPositionChanged(QVector3D*)), manager->getMainWindow(),
                                     SLOT(process_currentPositionChanged(QVector3D*))));
    contexts->setViewContext(nullptr);

    // ------------------------------------------------- active-view wirings
    CEditorWithViewModeSignal editor;
    CFakeView navigator;
    QAction* rotate = manager->getMainWindow()->getAction(QStringLiteral("veTransformationModeRotate"));
    ASSERT_NE(rotate, nullptr);
    {
        Reports reports;
        manager->connectActiveView(&editor);
        // The manipulator and resource-context signals are missing on this fake.
        for (const QString& line : reports.lines)
            EXPECT_TRUE(line.contains(QLatin1String("Manipulator")) || line.contains(QLatin1String("ResourceContext")))
                << line.toStdString();
    }
    EXPECT_EQ(editor.deliveries(), 4);
    for (int i = 0; i < 100; ++i) {
        rotate->setEnabled(true);
        manager->disconnectActiveView(&editor);
        EXPECT_FALSE(rotate->isEnabled());
        manager->connectActiveView(&navigator);
        manager->disconnectActiveView(&navigator);
        manager->connectActiveView(&editor);
    }
    EXPECT_EQ(editor.deliveries(), 4) << "each signal once after 100 switches";
    manager->disconnectActiveView(&editor);
    EXPECT_EQ(editor.deliveries(), 0);

    // A view that claims the view mode without its signal: one report, and
    // its mode is still pushed.
    CEditorView mute;
    {
        Reports reports;
        manager->connectVeViewModeInterface(&mute);
        EXPECT_EQ(text(reports.lines),
                  "VT_ConnectToSignalFailed|CVeltranoLifetimeManager::connectVeViewModeInterface()|"
                  "CVectorEditorViewWidget::ViewModeChanged()");
    }
    // A view with none of the interfaces: only the context-menu request.
    QWidget plain;
    {
        Reports reports;
        manager->connectActiveView(&plain);
        EXPECT_EQ(text(reports.lines), "");
        manager->disconnectActiveView(&plain);
    }

    // -------------------------------------------------------- new views
    // The node target wins over the controller target; a controller view
    // gets the controller.
    CStatedController controller(QStringLiteral("QOR#127.0.0.1:5"));
    contexts->setControllerContext(&controller);
    CDockWidgetView nodeDock;
    auto* nodeView = new CFakeView;
    CStatedController untouched(QStringLiteral("QOR#127.0.0.1:6"));
    nodeView->controller = &untouched;
    nodeDock.setView(nodeView);
    manager->assignTargetToNewView(&nodeDock);
    EXPECT_EQ(nodeView->node, nullptr);
    EXPECT_EQ(nodeView->controller, &untouched);
    CDockWidgetView controllerDock;
    auto* controllerView = new CControllerView;
    controllerDock.setView(controllerView);
    manager->assignTargetToNewView(&controllerDock);
    EXPECT_EQ(controllerView->controller, &controller);
    manager->assignTargetToNewView(nullptr);
    contexts->setControllerContext(nullptr);

    // ----------------------------------------------------- layout reset
    EXPECT_EQ(manager->getLayoutResetDockCodes(), (QList<int>{4, 3}));
    CCustomUi custom;
    Manager::getPluginManager()->addPlugin(&custom, QFileInfo(QStringLiteral("libcustom.so")));
    ASSERT_EQ(manager->getCustomUiPlugin(), &custom);
    struct ResetCase
    {
        QList<int> wanted, codes, asked;
    };
    const ResetCase resets[] = {
        {{5}, {5}, {4, 3, 5}}, {{4}, {4}, {4, 3}}, {{3, 4, 5}, {4, 3}, {4, 3}}, {{}, {}, {4, 3, 5}}};
    for (const ResetCase& reset : resets) {
        custom.wanted = reset.wanted;
        custom.asked.clear();
        EXPECT_EQ(manager->getLayoutResetDockCodes(), reset.codes);
        EXPECT_EQ(custom.asked, reset.asked);
    }
    shutDown();
}

TEST(ViewWiring, ConnectsByInterfacesAndUndoesEachConnectionOnce)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("ViewWiring", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "ViewWiringTest.moc"
