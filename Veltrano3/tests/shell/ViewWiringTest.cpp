// Wiring views to the application object by the interfaces they answer, with
// fake views that implement the interfaces by identifier.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramControllers.h"
#include "support/StartupScenario.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VectorEditorOverlayManager.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IPluginConsumer.h"
#include "Veltrano3/interfaces/IVectorEditorInteractionMode.h"
#include "Veltrano3/interfaces/IVectorEditorProjectionMode.h"
#include "Veltrano3/interfaces/IVectorEditorTransformationMode.h"
#include "Veltrano3/interfaces/IVectorEditorViewMode.h"
#include "Veltrano3/interfaces/ISelectionDetails.h"
#include "Veltrano3/interfaces/IZoomHandler.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "../docks/FakeViews.h"
#include "plugins/fixtures/RecordingPlugin.h"

#include <QAction>
#include <QLabel>
#include <cstring>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVector3D>
#include <QWidget>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;
using StartupScenario::shutDown;

namespace {

// Answers the basic plug-in interface and nothing more, so it can be handed to plug-in consumers
// but leaves the layout reset codes at their default of 4, 3.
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
        // Noted before the answer is given, so refused kinds are listed too and the test can check
        // the order in which kinds were tried.
        asked.append(kind);
        return wanted.contains(kind);
    }
    QList<int> wanted;
    QList<int> asked;
};

// Answers the three context-listener identifiers by name only.
class CListenerBase : public QWidget
{
public:
    // qobject_cast to an interface asks this method by identifier string, and the generated
    // qt_metacast of CListeningView passes on the names it does not know. The class has no
    // Q_OBJECT, since moc would then generate this method a second time. The result is the widget
    // itself, not an interface object, so it serves as a yes-or-no answer and not for calls
    // through the interface.
    void* qt_metacast(const char* name) override
    {
        for (const char* identifier :
             {"telvor.widgets.IControllerContextListener/1.0", "telvor.widgets.INodeContextListener/1.0",
              "telvor.widgets.IViewContextListener/1.0"})
            if (name && !strcmp(name, identifier))
                return this;
        return QWidget::qt_metacast(name);
    }
};

using NodePair = QPair<TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*>;

// Listens to the contexts and the overlay classes and consumes plug-ins.
class CListeningView : public CListenerBase, public IPluginConsumer
{
    Q_OBJECT
    Q_INTERFACES(IPluginConsumer)
public:
    // A plug-in attached twice is listed twice, so comparing with a one-element list also proves
    // that it was attached once.
    void attachPlugin(QObject* plugin) override { plugins.append(plugin); }
    void detachPlugin(QObject* plugin) override { plugins.removeAll(plugin); }
    // receivers() is protected in QObject, so the count has to be offered from inside the class.
    int positionReceivers() const { return receivers(SIGNAL(currentPositionChanged(QVector3D*))); }

public slots:
    void onControllerContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractSystemController*)
    {
        ++controllerChanges;
    }
    // Keeps both arguments, current first, so a test can check the previous node as well as the
    // new one.
    void onNodeContextChanged(TLV_CAL::CAbstractNode* current, TLV_CAL::CAbstractNode* previous)
    {
        nodes.append(qMakePair(current, previous));
    }
    void onViewContextChanged(QWidget*, QWidget*) { ++viewChanges; }
    // The sign in front tells an added class from a removed one, so a single list also keeps the
    // order of the two events.
    void process_OverlayAdded(QMetaObject overlay) { overlays << QLatin1Char('+') + overlay.className(); }
    void process_OverlayRemoving(QMetaObject overlay) { overlays << QLatin1Char('-') + overlay.className(); }

signals:
    void currentPositionChanged(QVector3D* position);

public:
    int controllerChanges = 0;
    int viewChanges = 0;
    QList<NodePair> nodes;
    QList<QObject*> plugins;
    QStringList overlays;
};

// Hears of added overlay classes only.
class COverlayAddedView : public QWidget
{
    Q_OBJECT
public slots:
    // There is no slot for overlayRemoving here, and the wiring has to accept that without a
    // report; ViewWiring checks this with addedOnly.
    void process_OverlayAdded(QMetaObject overlay) { overlays << overlay.className(); }

public:
    QStringList overlays;
};

// A view whose selection the test sets; it zooms, so the zoom actions follow it.
class CSelectionView : public QWidget, public ISelectionDetails, public IZoomHandler
{
    Q_OBJECT
    Q_INTERFACES(ISelectionDetails IZoomHandler)
public:
    int selectableCount() override { return selectable; }
    int selectedCount() override { return selected; }
    int markedObjectCount() override { return 0; }
    int selectedObjectIndex() override { return -1; }
    bool isMarkedObjectSelected() override { return false; }
    bool selectionChangedOnPress() override { return false; }
    void zoomIn() override { }
    void zoomOut() override { }
    void zoomToSelection() override { }
    void zoomToAllObjects() override { }
    void zoomToPage() override { }
    // The sum of two signals: 2 is what one connection for each gives, and 0 means that neither is
    // left.
    int selectionReceivers() const
    {
        return receivers(SIGNAL(selectionChanged(QObject*))) + receivers(SIGNAL(selectableObjectsChanged(QObject*)));
    }
    // Setting these fields emits nothing. The zoom actions keep their state until a test emits one
    // of the signals or connects the view again.
    int selectable = 0;
    int selected = 0;

signals:
    void selectionChanged(QObject* sender);
    void selectableObjectsChanged(QObject* sender);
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
    // The getters answer with constants and the setters ignore their argument, so each connect
    // pushes the same state: perspective, edit and rotate, which the scenarios then look for in
    // the checked actions.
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
    // Each mode is allowed, as in the two methods like it above, so an action found disabled was
    // not refused by the view.
    bool isTransformationModeAllowed(VectorEditorTransformationMode) override { return true; }

    // Connections from the signals the wiring connects: nine of them.
    int deliveries() const
    {
        // Signals are looked up by their text. A signature that matches no declared signal counts
        // as 0, so a renamed signal lowers the sum instead of stopping the build. The view mode
        // signal is left out, because this class does not have it; the nine are three mode
        // changes, the context menu, the resource context and four node jobs. A signal connected
        // twice would give 10.
        return receivers(SIGNAL(projectionModeChanged(VectorEditorProjectionMode, VectorEditorProjectionMode)))
               + receivers(SIGNAL(transformationModeChanged(VectorEditorTransformationMode,
                                                            VectorEditorTransformationMode)))
               + receivers(SIGNAL(interactionModeChanged(VectorEditorInteractionMode, VectorEditorInteractionMode)))
               + receivers(SIGNAL(requestContextMenu(QObject*, QObject*, QPoint)))
               + receivers(SIGNAL(resourceContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode*)))
               + receivers(SIGNAL(performJobNodesTranslate(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>,
                                                           QPointF)))
               + receivers(SIGNAL(performJobNodesRotate(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>,
                                                        float, QPointF)))
               + receivers(SIGNAL(performJobNodesScale(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>,
                                                       QPointF, QPointF)))
               + receivers(SIGNAL(performJobNodesSlant(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>,
                                                       QPointF, QPointF)));
    }

signals:
    // deliveries() finds these signals by signature text, so the parameter types must be spelled
    // the same in both places, the TLV_CAL namespace included.
    void projectionModeChanged(VectorEditorProjectionMode current, VectorEditorProjectionMode previous);
    void interactionModeChanged(VectorEditorInteractionMode current, VectorEditorInteractionMode previous);
    void transformationModeChanged(VectorEditorTransformationMode current, VectorEditorTransformationMode previous);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint position);
    void resourceContextChanged(TLV_CAL::CAbstractSystemController* controller, TLV_CAL::CAbstractNode* node);
    void performJobNodesTranslate(TLV_CAL::CAbstractNode* viewedNode, QList<TLV_CAL::CAbstractNode*> nodes,
                                  QPointF offset);
    void performJobNodesRotate(TLV_CAL::CAbstractNode* viewedNode, QList<TLV_CAL::CAbstractNode*> nodes, float angle,
                               QPointF center);
    void performJobNodesScale(TLV_CAL::CAbstractNode* viewedNode, QList<TLV_CAL::CAbstractNode*> nodes,
                              QPointF factors, QPointF center);
    void performJobNodesSlant(TLV_CAL::CAbstractNode* viewedNode, QList<TLV_CAL::CAbstractNode*> nodes,
                              QPointF angles, QPointF center);
};

// Adds the one signal CEditorView lacks, so wiring this class gives no report, while wiring the
// plain base gives one. deliveries() does not count it, which keeps the expected number at nine
// for both.
class CEditorWithViewModeSignal : public CEditorView
{
    Q_OBJECT
signals:
    void viewModeChanged(VectorEditorViewMode current, VectorEditorViewMode previous);
};

// Docks the dock manager makes by class, each with its view.
class CListeningDock : public CDockWidgetView
{
    Q_OBJECT
public:
    // The scenarios pass only the class's meta-object to the dock manager, and Qt can construct an
    // object from that only through a constructor marked Q_INVOKABLE.
    Q_INVOKABLE explicit CListeningDock(QWidget* parent = nullptr) : CDockWidgetView(parent)
    {
        setView(new CListeningView);
    }
    // The cast is unchecked and holds as long as the view set in the constructor stays in place.
    CListeningView* view() const { return static_cast<CListeningView*>(getView()); }
};

class CEditorDock : public CDockWidgetView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CEditorDock(QWidget* parent = nullptr) : CDockWidgetView(parent)
    {
        // The variant with the view mode signal is needed here: ViewWiringFollowsDocks expects no
        // report at all up to its end, and the plain CEditorView would cause one when made active.
        setView(new CEditorWithViewModeSignal);
    }
    CEditorView* view() const { return static_cast<CEditorView*>(getView()); }
};

// A view of a controller only.
class CControllerView : public QWidget, public IViewedController
{
    Q_OBJECT
    Q_INTERFACES(IViewedController)
public:
    TLV_CAL::CAbstractSystemController* getViewedController() const override { return controller; }
    // Stores the pointer without emitting viewedControllerChanged, so the tests read the field to
    // see what was assigned.
    void setViewedController(TLV_CAL::CAbstractSystemController* value) override { controller = value; }
    TLV_CAL::CAbstractSystemController* controller = nullptr;

signals:
    void viewedControllerChanged(TLV_CAL::CAbstractSystemController* current,
                                 TLV_CAL::CAbstractSystemController* previous);
};

// A controller built from an identifier alone. ViewWiring uses its address as a mark: it compares
// pointers to see which controller a view was given, and needs no simulator for that.
class CStatedController : public TLV_CAL::CQorSystemController
{
public:
    explicit CStatedController(const QString& identifier) : CQorSystemController(identifier) { }
};

// Collects the messages sent through the message handler for as long as the object lives. Put in a
// block of its own, it covers just the calls in that block, because destroying `context` ends the
// connection.
struct Reports
{
    Reports()
    {
        // Direct delivery adds the line before the emitting call returns, so the list can be
        // checked right after the wiring call without running an event loop.
        QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage,
                         &context,
                         [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                                TLV_Common::TMessageParameters parameters) {
                             // A line reads identifier, caller, signal. A message without a SIGNAL
                             // parameter still yields a line, with nothing after the second bar.
                             lines << identifier + QLatin1Char('|') + caller + QLatin1Char('|')
                                          + parameters.value(QStringLiteral("SIGNAL")).toString();
                         },
                         Qt::DirectConnection);
    }
    QObject context;
    QStringList lines;
};

// An empty result means no message at all, since a collected line holds at least its two bars.
// Comparing one string also makes a failure print the unexpected reports.
std::string text(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

bool checked(const char* actionName)
{
    QAction* action = Manager::instance()->getMainWindow()->getAction(QLatin1String(actionName));
    return action && action->isChecked();
}

// An action that is not found counts as disabled, so a misspelled name would satisfy EXPECT_FALSE.
// The names expected to be disabled are therefore also expected to be enabled or checked at
// another point of the same scenario.
bool enabled(const char* actionName)
{
    QAction* action = Manager::instance()->getMainWindow()->getAction(QLatin1String(actionName));
    return action && action->isEnabled();
}

} // namespace

// Calls the connect and disconnect methods of the lifetime manager one by one on views made by
// hand. The sections share one manager and run in order, so each ends by taking its views or
// controller out of the contexts before the next begins.
STARTUP_SCENARIO(ViewWiring)
{
    Manager* manager = Manager::instance();
    // Without an overlay manager nothing is connected and nothing reported.
    CListeningView early;
    {
        // The list is checked inside the block because the connection to the message handler ends
        // with it.
        Reports reports;
        manager->connectOverlayManagerSignals(&early);
        EXPECT_EQ(text(reports.lines), "");
    }
    // Creates the managers; getOverlayManager() is expected to give an object only from here on.
    manager->initPrepare();
    CVectorEditorOverlayManager* overlays = Manager::getOverlayManager();
    ASSERT_NE(overlays, nullptr);
    CContextManager* contexts = Manager::getContextManager();
    CPlainPlugin plugin;
    // Added before a consumer is connected, so finding it in listener.plugins later shows that
    // connecting also hands over the plug-ins already present.
    Manager::getPluginManager()->addPlugin(&plugin, QFileInfo(QStringLiteral("libplain.so")));

    // ---------------------------------------------------- lifetime wirings
    CListeningView listener;
    QWidget other;
    COverlayAddedView addedOnly;
    {
        Reports reports;
        manager->connectContextListenerInterfaces(&listener);
        manager->connectPluginConsumerInterface(&listener);
        manager->connectPositionChangedNotifier(&listener);
        manager->connectOverlayManagerSignals(&listener);
        manager->connectOverlayManagerSignals(&addedOnly);
        EXPECT_EQ(text(reports.lines), "");
    }
    // The signals are emitted by hand with an arbitrary widget class, so the wiring is tested
    // without registering an overlay.
    emit overlays->overlayAdded(QLabel::staticMetaObject);
    emit overlays->overlayRemoving(QLabel::staticMetaObject);
    EXPECT_EQ(listener.overlays, (QStringList{"+QLabel", "-QLabel"}));
    EXPECT_EQ(addedOnly.overlays, QStringList{"QLabel"});
    // A view connected too early is not caught up on: initPrepare() leaves `early` without overlay
    // signals.
    EXPECT_TRUE(early.overlays.isEmpty());
    manager->disconnectOverlayManagerSignals(&listener);
    manager->disconnectOverlayManagerSignals(&addedOnly);
    // Repeated after the disconnect. The counts stay at 2 and 1, while a connection left over
    // would raise them.
    emit overlays->overlayAdded(QLabel::staticMetaObject);
    EXPECT_EQ(listener.overlays.size(), 2);
    EXPECT_EQ(addedOnly.overlays.size(), 1);
    contexts->setViewContext(&other);
    EXPECT_EQ(listener.viewChanges, 1);
    EXPECT_EQ(listener.plugins, QList<QObject*>{&plugin});
    // disconnect() returns true only if it found a connection, so it serves as the probe here. It
    // also removes what it finds, which is why the notifier is connected again below: the
    // manager's own disconnect needs something to undo.
    EXPECT_TRUE(QObject::disconnect(&listener, SIGNAL(currentPositionChanged(QVector3D*)), manager->getMainWindow(),
                                    SLOT(process_currentPositionChanged(QVector3D*))));
    manager->connectPositionChangedNotifier(&listener);
    manager->disconnectContextListenerInterfaces(&listener);
    manager->disconnectPluginConsumerInterface(&listener);
    manager->disconnectPositionChangedNotifier(&listener);
    // A real change of context, from `other` to `listener`. The count stays at 1 only because the
    // context signals were disconnected before.
    contexts->setViewContext(&listener);
    EXPECT_EQ(listener.viewChanges, 1);
    EXPECT_EQ(listener.controllerChanges, 0);
    EXPECT_TRUE(listener.plugins.isEmpty());
    // The same probe as before, now expected to find nothing.
    EXPECT_FALSE(QObject::disconnect(&listener, SIGNAL(currentPositionChanged(QVector3D*)), manager->getMainWindow(),
                                     SLOT(process_currentPositionChanged(QVector3D*))));
    contexts->setViewContext(nullptr);

    // ------------------------------------------------- active-view wirings
    CEditorWithViewModeSignal editor;
    CFakeView navigator;
    QAction* rotate = manager->getMainWindow()->getAction(QStringLiteral("veTransformationModeRotate"));
    ASSERT_NE(rotate, nullptr);
    // Unchecks the actions first, so that finding them checked later proves the modes were pushed
    // by connectActiveView().
    for (const char* name : {"veInteractionModeEdit", "veTransformationModeRotate"})
        manager->getMainWindow()->getAction(QLatin1String(name))->setChecked(false);
    {
        Reports reports;
        manager->connectActiveView(&editor);
        EXPECT_EQ(text(reports.lines), "");
    }
    EXPECT_EQ(editor.deliveries(), 9);
    // The pushed modes check their actions.
    EXPECT_TRUE(checked("veInteractionModeEdit"));
    EXPECT_TRUE(checked("veTransformationModeRotate"));
    for (int i = 0; i < 100; ++i) {
        // Enabled by hand in each round, so the disabled state expected next can only come from
        // disconnectActiveView().
        rotate->setEnabled(true);
        manager->disconnectActiveView(&editor);
        EXPECT_FALSE(rotate->isEnabled());
        manager->connectActiveView(&navigator);
        manager->disconnectActiveView(&navigator);
        manager->connectActiveView(&editor);
    }
    // If a switch left a single signal connected, the 100 rounds would add up to 9 + 100 = 109
    // instead of 9.
    EXPECT_EQ(editor.deliveries(), 9) << "each signal once after 100 switches";
    manager->disconnectActiveView(&editor);
    EXPECT_EQ(editor.deliveries(), 0);

    // A view that claims the view mode without its signal: one report, and
    // its mode is still pushed.
    CEditorView mute;
    {
        Reports reports;
        // Called directly instead of through connectActiveView(), so the report can only come from
        // the view mode interface.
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
    // The program's own vector editor has every signal its interfaces promise.
    CVectorEditorViewWidget programEditor;
    {
        Reports reports;
        // Uses the real widget, so a signal renamed there but not in the wiring shows up as a
        // report, which the fake editors could not reveal.
        manager->connectActiveView(&programEditor);
        EXPECT_EQ(text(reports.lines), "");
        manager->disconnectActiveView(&programEditor);
    }

    // ------------------------------------------------ selection refresh
    // The active view's selection drives the zoom actions.
    CSelectionView selection;
    // Setting the context is enough to connect both signals; no connect method is called here.
    // zoomIn needs only a view that can zoom, while zoomToSelection also needs a selected object
    // and so stays off while `selected` is 0.
    contexts->setViewContext(&selection);
    EXPECT_EQ(selection.selectionReceivers(), 2);
    EXPECT_TRUE(enabled("zoomIn"));
    EXPECT_FALSE(enabled("zoomToSelection"));
    // The count must change before the signal goes out, because the refresh reads it during the
    // emit.
    selection.selected = 1;
    emit selection.selectionChanged(&selection);
    EXPECT_TRUE(enabled("zoomToSelection"));
    selection.selectable = 2;
    emit selection.selectableObjectsChanged(&selection);
    EXPECT_TRUE(enabled("zoomToAllObjects"));
    // Connecting refreshes at once; disconnecting leaves the states.
    manager->disconnectSelectionInterface(&selection);
    // Nothing is told of this change, so the action keeps the state it got when `selected` was 1.
    // Only the connect below reads the 0 and turns it off.
    selection.selected = 0;
    EXPECT_TRUE(enabled("zoomToSelection"));
    manager->connectSelectionInterface(&selection);
    EXPECT_FALSE(enabled("zoomToSelection"));
    contexts->setViewContext(nullptr);
    // Reaching 0 also shows that the disconnect and reconnect by hand left no second connection
    // behind.
    EXPECT_EQ(selection.selectionReceivers(), 0);
    EXPECT_FALSE(enabled("zoomIn"));

    // -------------------------------------------------------- new views
    // The node target wins over the controller target; a controller view
    // gets the controller.
    CStatedController controller(QStringLiteral("QOR#127.0.0.1:5"));
    contexts->setControllerContext(&controller);
    CDockWidgetView nodeDock;
    auto* nodeView = new CFakeView;
    CStatedController untouched(QStringLiteral("QOR#127.0.0.1:6"));
    // A preset pointer rather than null, so that any write to the field would show, even one that
    // stores null.
    nodeView->controller = &untouched;
    nodeDock.setView(nodeView);
    // There is a controller context but no node context. The view takes nodes, so its node stays
    // null and its controller is left alone; it is not given the controller as a substitute.
    manager->assignTargetToNewView(&nodeDock);
    EXPECT_EQ(nodeView->node, nullptr);
    EXPECT_EQ(nodeView->controller, &untouched);
    CDockWidgetView controllerDock;
    auto* controllerView = new CControllerView;
    controllerDock.setView(controllerView);
    manager->assignTargetToNewView(&controllerDock);
    EXPECT_EQ(controllerView->controller, &controller);
    // A null dock has to be accepted and do nothing.
    manager->assignTargetToNewView(nullptr);
    // Takes the local controller out of the context before the remaining steps run.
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
    // Kinds 4 and 3 are always asked for, and 5 only if both are refused. With {5} wanted, 4 and 3
    // fail, 5 is asked and returned. With {3, 4, 5} the result is {4, 3}: the order of asking
    // counts, not that of the wanted list, and 5 is not asked. With nothing wanted the result is
    // empty, with no return to the default codes.
    const ResetCase resets[] = {
        {{5}, {5}, {4, 3, 5}}, {{4}, {4}, {4, 3}}, {{3, 4, 5}, {4, 3}, {4, 3}}, {{}, {}, {4, 3, 5}}};
    for (const ResetCase& reset : resets) {
        custom.wanted = reset.wanted;
        // The list grows with each question, so kinds asked for in an earlier case would spoil the
        // comparison.
        custom.asked.clear();
        EXPECT_EQ(manager->getLayoutResetDockCodes(), reset.codes);
        EXPECT_EQ(custom.asked, reset.asked);
    }
    // Called while the plug-ins and views on the stack still exist, since the manager has been
    // given their addresses.
    shutDown();
}

// Docks made and activated through the dock and view managers, with the
// nodes of a simulated controller.
STARTUP_SCENARIO(ViewWiringFollowsDocks)
{
    TLV_CAL_Tests::CSimulatedController sim;
    // The simulator has to be running before connectedController() is called. Its error text is
    // printed if the start fails.
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CPlainPlugin plugin;
    Manager::getPluginManager()->addPlugin(&plugin, QFileInfo(QStringLiteral("libplain.so")));
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    TLV_CAL::CAbstractNode* first = controller->getNode(QStringLiteral("usr.vars.Int32"));
    TLV_CAL::CAbstractNode* second = controller->getNode(QStringLiteral("usr.job"));
    ASSERT_TRUE(first && second);
    CContextManager* contexts = Manager::getContextManager();
    CDockManager* docks = Manager::getDockManager();
    // The navigator has made the new controller the context.
    contexts->setNodeContext(nullptr);
    // Starting from null, the settings below count as exactly one controller change and one node
    // change, whose previous node is null.
    contexts->setControllerContext(nullptr);
    // Lives to the end of the scenario, so the check before shutDown() covers the reports of all
    // steps from here on.
    Reports reports;

    // ------------------------------------------------------ a view added
    auto* listening = qobject_cast<CListeningDock*>(docks->createDockWidget(CListeningDock::staticMetaObject, -1));
    ASSERT_NE(listening, nullptr);
    CListeningView* listener = listening->view();
    contexts->setControllerContext(controller);
    contexts->setNodeContext(first);
    // One entry, although two contexts were set: the change of controller did not pass as a change
    // of node.
    EXPECT_EQ(listener->nodes, QList<NodePair>{qMakePair(first, nullptr)});
    EXPECT_EQ(listener->controllerChanges, 1);
    EXPECT_EQ(listener->plugins, QList<QObject*>{&plugin});
    EXPECT_EQ(listener->positionReceivers(), 1);
    emit Manager::getOverlayManager()->overlayAdded(QLabel::staticMetaObject);
    EXPECT_EQ(listener->overlays, QStringList{"+QLabel"});

    // The navigator's selection becomes the node context the views hear of.
    auto* navigator = qobject_cast<CNavigatorViewWidget*>(manager->getMainWindow()->getNavigatorView());
    ASSERT_NE(navigator, nullptr);
    // Emitted in place of a user's selection. The node context moves from `first` to `second`, and
    // the listener hears of it through the context manager.
    emit navigator->resourceContextChanged(controller, second);
    EXPECT_EQ(contexts->getNodeContext(), second);
    EXPECT_EQ(listener->nodes.last(), qMakePair(second, first));

    // --------------------------------------------- an editor made active
    auto* editorDock = qobject_cast<CEditorDock*>(docks->createDockWidget(CEditorDock::staticMetaObject, -1));
    ASSERT_NE(editorDock, nullptr);
    CEditorView* editor = editorDock->view();
    EXPECT_EQ(editor->deliveries(), 0) << "only the active view is wired to the actions";
    // The slot is called directly, so the test does not depend on real window activation or focus.
    docks->on_becameActiveDockWidget(editorDock);
    // The context holds the dock, while the signals are wired to the view inside it.
    EXPECT_EQ(contexts->getViewContext(), editorDock);
    EXPECT_EQ(editor->deliveries(), 9);
    EXPECT_TRUE(checked("veProjectionModePerspective"));
    EXPECT_TRUE(checked("veTransformationModeRotate"));
    EXPECT_TRUE(enabled("veTransformationModeRotate"));
    // Its resource context reaches the context manager.
    emit editor->resourceContextChanged(controller, first);
    EXPECT_EQ(contexts->getNodeContext(), first);
    // The listener is not the active view, yet it still hears of the node: context wiring lasts
    // from creation to removal, action wiring only while a view is active.
    EXPECT_EQ(listener->nodes.last(), qMakePair(first, second));

    // Another dock made active: the editor is unwired and its transformation actions are off.
    docks->on_becameActiveDockWidget(listening);
    EXPECT_EQ(contexts->getViewContext(), listening);
    EXPECT_EQ(editor->deliveries(), 0);
    EXPECT_FALSE(enabled("veTransformationModeRotate"));
    EXPECT_FALSE(enabled("veProjectionModePerspective"));

    // ---------------------------------------------------- a view removed
    const int changes = listener->nodes.size();
    // Called while the dock still exists, so its view can be examined after the unwiring. It is
    // also the active dock, hence the view context has to become null.
    Manager::getViewManager()->process_dockWidgetDestroying(listening);
    EXPECT_EQ(contexts->getViewContext(), nullptr);
    // The node context was `first`, so this is a real change and a connection left over would add
    // an entry to the list.
    contexts->setNodeContext(second);
    EXPECT_EQ(listener->nodes.size(), changes);
    EXPECT_TRUE(listener->plugins.isEmpty());
    EXPECT_EQ(listener->positionReceivers(), 0);
    emit Manager::getOverlayManager()->overlayRemoving(QLabel::staticMetaObject);
    EXPECT_EQ(listener->overlays, QStringList{"+QLabel"});
    // Removed only here because the checks above still read the view inside; `listener` and
    // `editor` are not used afterwards.
    docks->removeDockWidget(listening);
    docks->removeDockWidget(editorDock);

    // A new node view gets the node of the context menu, else the node context.
    CDockWidgetView nodeDock;
    auto* nodeView = new CFakeView;
    nodeDock.setView(nodeView);
    contexts->setNodeContext(first);
    manager->assignTargetToNewView(&nodeDock);
    EXPECT_EQ(nodeView->node, first);
    // The node context was last set to `first`. After this request the same dock is assigned again
    // and moves to `second`, so the menu's node goes first and a node the view already holds is
    // replaced.
    manager->process_requestContextMenu(nullptr, second, QPoint());
    manager->assignTargetToNewView(&nodeDock);
    EXPECT_EQ(nodeView->node, second);
    EXPECT_EQ(text(reports.lines), "");
    shutDown();
}

TEST(ViewWiring, FollowsTheDocksAddedActivatedAndRemoved)
{
    QTemporaryDir home;
    // The name is plain text and has to match the STARTUP_SCENARIO name; the compiler does not
    // check it. Failures inside the scenario come back through the exit code, with the output
    // printed to explain them.
    const auto result = StartupScenario::run("ViewWiringFollowsDocks", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(ViewWiring, ConnectsByInterfacesAndUndoesEachConnectionOnce)
{
    // Each test makes its own home folder, so nothing one scenario stores there can affect the
    // other.
    QTemporaryDir home;
    const auto result = StartupScenario::run("ViewWiring", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "ViewWiringTest.moc"
