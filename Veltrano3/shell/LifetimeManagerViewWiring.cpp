// Wiring each view's signals to the application object, the context manager,
// the main window and the plug-ins by the interfaces the view answers.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/editor/VectorEditorOverlayManager.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IPluginConsumer.h"
#include "Veltrano3/interfaces/IVectorEditorInteractionMode.h"
#include "Veltrano3/interfaces/IVectorEditorProjectionMode.h"
#include "Veltrano3/interfaces/IVectorEditorTransformationMode.h"
#include "Veltrano3/interfaces/IVectorEditorViewMode.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QAction>
#include <QDebug>
#include <QMetaMethod>

#include <algorithm>

namespace {

// Interfaces asked for by identifier only; their classes live with the views.
const char* const g_ControllerContextListener = "telvor.widgets.IControllerContextListener/1.0";
// These texts are compared whole, version suffix included. One that differs from the identifier
// the view declares makes the view count as not having the interface, without an error.
const char* const g_NodeContextListener = "telvor.widgets.INodeContextListener/1.0";
const char* const g_ViewContextListener = "telvor.widgets.IViewContextListener/1.0";
const char* const g_SelectionDetails = "telvor.widgets.ISelectionDetails/1.0";
const char* const g_VectorEditorAnimation = "telvor.widgets.IVectorEditorAnimation/1.0";
const char* const g_VectorEditorPreview = "telvor.widgets.IVectorEditorPreview/1.0";

// Written with a space before the asterisk, so it has to pass through normalizedSignature, which
// gives currentPositionChanged(QVector3D*), before a meta-object can find it.
const char* const g_PositionSignal = "currentPositionChanged(QVector3D *)";

bool answers(QObject* view, const char* identifier)
{
    // qt_metacast returns a pointer when the object's class declares the identifier and null
    // otherwise. This permits the test without including the interface's header; the pointer
    // itself is not used.
    return view && view->qt_metacast(identifier);
}

QString wiringPlace(const char* operation)
{
    // Builds the place name for a report: "connectActiveView" becomes
    // "CVeltranoLifetimeManager::connectActiveView()".
    return QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(operation));
}

// Runs one wiring operation; an exception skips the rest of it only.
template <typename Body>
void wiring(QObject* manager, const char* operation, QObject* view, Body body)
{
    // A null view ends the operation quietly. The connect and disconnect methods built on this
    // helper can therefore be given the result of shownView or viewOf unchecked.
    if (!view)
        return;
    try {
        body();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(manager, wiringPlace(operation));
    }
}

// A connection whose failure is reported with the signal's text.
void checkedConnect(QObject* manager, const char* operation, QObject* sender, const char* signal, QObject* receiver,
                    const char* slot, const char* signalText)
{
    // A connect by signature text is checked at run time only: a misspelt or missing signal or
    // slot compiles and makes connect return false. The message makes such a failure visible.
    if (!QObject::connect(sender, signal, receiver, slot))
        CVeltranoMessageHandler::instance()->appendMessage(VT_ConnectToSignalFailed, manager, wiringPlace(operation),
                                                           QStringLiteral("SIGNAL"), QLatin1String(signalText));
}

// One connection as text: signal and slot as the SIGNAL and SLOT macros give them, and a readable
// signal name that is used only when connecting fails.
struct Wire
{
    const char* signal;
    const char* slot;
    const char* signalText;
};

// Runs parallel to g_ContextListenerInterfaces: entry i is connected when the view answers
// interface i. Both tables must keep the same order and length.
const Wire g_ContextListeners[] = {
    {SIGNAL(controllerContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractSystemController*)),
     SLOT(onControllerContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractSystemController*)),
     "CContextManager::controllerContextChanged()"},
    {SIGNAL(nodeContextChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*)),
     SLOT(onNodeContextChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*)),
     "CContextManager::nodeContextChanged()"},
    {SIGNAL(viewContextChanged(QWidget*, QWidget*)), SLOT(onViewContextChanged(QWidget*, QWidget*)),
     "CContextManager::viewContextChanged()"},
};
const char* const g_ContextListenerInterfaces[] = {g_ControllerContextListener, g_NodeContextListener,
                                                   g_ViewContextListener};

// The connect and the disconnect method both walk this table, so a row added here is wired and
// released without further changes.
const Wire g_Manipulator[] = {
    {SIGNAL(performJobNodesTranslate(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>, QPointF)),
     SLOT(process_performJobNodesTranslate(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>, QPointF)),
     "CVectorEditorViewWidget::performJobNodesTranslate()"},
    {SIGNAL(performJobNodesRotate(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>, float, QPointF)),
     SLOT(process_performJobNodesRotate(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>, float, QPointF)),
     "CVectorEditorViewWidget::performJobNodesRotate()"},
    {SIGNAL(performJobNodesScale(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>, QPointF, QPointF)),
     SLOT(process_performJobNodesScale(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>, QPointF, QPointF)),
     "CVectorEditorViewWidget::performJobNodesScale()"},
    {SIGNAL(performJobNodesSlant(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>, QPointF, QPointF)),
     SLOT(process_performJobNodesSlant(TLV_CAL::CAbstractNode*, QList<TLV_CAL::CAbstractNode*>, QPointF, QPointF)),
     "CVectorEditorViewWidget::performJobNodesSlant()"},
};

// The overlay manager reaches the views that have the slot.
const Wire g_Overlays[] = {
    {SIGNAL(overlayAdded(QMetaObject)), SLOT(process_OverlayAdded(QMetaObject)),
     "CVectorEditorOverlayManager::overlayAdded()"},
    {SIGNAL(overlayRemoving(QMetaObject)), SLOT(process_OverlayRemoving(QMetaObject)),
     "CVectorEditorOverlayManager::overlayRemoving()"},
};

// A SLOT() text is the code character followed by the signature.
bool hasSlot(QObject* view, const char* slot)
{
    // slot + 1 steps over the code character: "1process_OverlayAdded(QMetaObject)" is looked up as
    // "process_OverlayAdded(QMetaObject)". indexOfSlot gives -1 for a slot the class lacks.
    return view->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot + 1).constData()) >= 0;
}

// The view a dock shows; any other widget is its own view.
QWidget* shownView(QWidget* widget)
{
    auto* dock = qobject_cast<CDockWidgetView*>(widget);
    return dock ? dock->getView() : widget;
}

// As shownView; a dock without a view and a widget that is no dock leave a
// debug line with the class name.
QWidget* viewOf(QWidget* widget, const char* event)
{
    // The widget itself must not be null, since its class name is read for the debug line; both
    // callers test it before.
    QWidget* view = shownView(widget);
    if (!view || view == widget)
        qDebug() << event << widget->metaObject()->className();
    return view;
}

} // namespace

CVectorEditorOverlayManager* CVeltranoLifetimeManager::getOverlayManager()
{
    return instance()->m_OverlayManager;
}

// Makes the wirings that last as long as the view exists, whether it is active or not. Those for
// the active view only are made in followActiveView.
void CVeltranoLifetimeManager::process_viewAdded(QWidget* pView)
{
    if (!pView)
        return;
    QWidget* view = viewOf(pView, "viewAdded");
    // Only a view hosted in a dock gets its actions here. The null test is needed because
    // installViewActions uses its argument at once, while the connect methods below accept null.
    if (view && view != pView)
        installViewActions(view);
    connectContextListenerInterfaces(view);
    connectPluginConsumerInterface(view);
    connectPositionChangedNotifier(view);
    connectOverlayManagerSignals(view);
}

// Takes back the four wirings made by process_viewAdded, after the signal-stream data of a vector
// editor has been cleared. A connect method added there needs its counterpart here.
void CVeltranoLifetimeManager::process_viewRemoving(QWidget* pView)
{
    if (!pView)
        return;
    QWidget* view = viewOf(pView, "viewRemoving");
    clearSignalStreamSceneData(view);
    disconnectContextListenerInterfaces(view);
    disconnectPluginConsumerInterface(view);
    disconnectPositionChangedNotifier(view);
    disconnectOverlayManagerSignals(view);
}

// Moves the active-view wirings from the previous view to the current one and then refreshes the
// actions that depend on it. Either view may be null.
void CVeltranoLifetimeManager::followActiveView(QWidget* current, QWidget* previous)
{
    // Disconnecting has to come first. If both arguments lead to the same view, the reverse order
    // would remove the connections just made, and it would also disable the transformation actions
    // after the new view had set them.
    disconnectActiveView(shownView(previous));
    connectActiveView(shownView(current));
    updateEditClipboardActions();
    updateEditDeleteAction();
    updateZoomActions();
    updateLayoutActions();
    updateVectorEditorActions();
}

// Refreshes the vector editor actions as a group, both when the window is first shown and after
// each change of the active view.
void CVeltranoLifetimeManager::updateVectorEditorActions()
{
    updateVeViewModeActions();
    updateVeProjectionModeActions();
    updateVeInteractionActions();
    updateVePreviewActions();
    updateVeAnimationActions();
    updateVeLayersComboBox();
}

// ------------------------------------------------------- lifetime wirings

void CVeltranoLifetimeManager::connectContextListenerInterfaces(QObject* view)
{
    wiring(this, "connectContextListenerInterfaces", view, [&] {
        // This return leaves the lambda only, as do the others in these wiring bodies.
        if (!m_ContextManager)
            return;
        // The bound 3 is the length of both tables and must grow with them. A view may answer
        // several of the interfaces and is connected once for each.
        for (int i = 0; i < 3; ++i)
            if (answers(view, g_ContextListenerInterfaces[i]))
                checkedConnect(this, "connectContextListenerInterfaces", m_ContextManager,
                               g_ContextListeners[i].signal, view, g_ContextListeners[i].slot,
                               g_ContextListeners[i].signalText);
    });
}

void CVeltranoLifetimeManager::disconnectContextListenerInterfaces(QObject* view)
{
    wiring(this, "disconnectContextListenerInterfaces", view, [&] {
        if (!m_ContextManager)
            return;
        // Applies the same test and the same table rows as the connect method, so the signal,
        // receiver and slot match those of the connection to be removed.
        for (int i = 0; i < 3; ++i)
            if (answers(view, g_ContextListenerInterfaces[i]))
                disconnect(m_ContextManager, g_ContextListeners[i].signal, view, g_ContextListeners[i].slot);
    });
}

// Hands the plug-ins that the manager lists at this moment to a view that consumes plug-ins. A
// view without the interface is passed over.
void CVeltranoLifetimeManager::connectPluginConsumerInterface(QObject* view)
{
    wiring(this, "connectPluginConsumerInterface", view, [&] {
        auto* consumer = qobject_cast<IPluginConsumer*>(view);
        if (consumer && m_PluginManager)
            for (QObject* plugin : m_PluginManager->getPlugins())
                consumer->attachPlugin(plugin);
    });
}

void CVeltranoLifetimeManager::disconnectPluginConsumerInterface(QObject* view)
{
    wiring(this, "disconnectPluginConsumerInterface", view, [&] {
        auto* consumer = qobject_cast<IPluginConsumer*>(view);
        if (consumer && m_PluginManager)
            for (QObject* plugin : m_PluginManager->getPlugins())
                consumer->detachPlugin(plugin);
    });
}

void CVeltranoLifetimeManager::connectPositionChangedNotifier(QObject* view)
{
    wiring(this, "connectPositionChangedNotifier", view, [&] {
        const QByteArray signal = QMetaObject::normalizedSignature(g_PositionSignal);
        // The view is asked for the signal before connecting. Many views need not have it, and
        // connecting without this test would report each of them as a failed connection.
        if (!m_MainWindow || view->metaObject()->indexOfSignal(signal.constData()) < 0)
            return;
        checkedConnect(this, "connectPositionChangedNotifier", view, SIGNAL(currentPositionChanged(QVector3D*)),
                       m_MainWindow, SLOT(process_currentPositionChanged(QVector3D*)),
                       "CVectorEditorViewWidget::currentPositionChanged()");
    });
}

void CVeltranoLifetimeManager::disconnectPositionChangedNotifier(QObject* view)
{
    wiring(this, "disconnectPositionChangedNotifier", view, [&] {
        const QByteArray signal = QMetaObject::normalizedSignature(g_PositionSignal);
        if (m_MainWindow && view->metaObject()->indexOfSignal(signal.constData()) >= 0)
            disconnect(view, SIGNAL(currentPositionChanged(QVector3D*)), m_MainWindow,
                       SLOT(process_currentPositionChanged(QVector3D*)));
    });
}

// Here the view is the receiver, and having the slot is what qualifies it; no interface is asked
// for. Each of the two signals is tested separately, so a view may follow just one.
void CVeltranoLifetimeManager::connectOverlayManagerSignals(QObject* view)
{
    wiring(this, "connectOverlayManagerSignals", view, [&] {
        if (m_OverlayManager)
            for (const Wire& wire : g_Overlays)
                if (hasSlot(view, wire.slot))
                    checkedConnect(this, "connectOverlayManagerSignals", m_OverlayManager, wire.signal, view,
                                   wire.slot, wire.signalText);
    });
}

void CVeltranoLifetimeManager::disconnectOverlayManagerSignals(QObject* view)
{
    wiring(this, "disconnectOverlayManagerSignals", view, [&] {
        if (m_OverlayManager)
            for (const Wire& wire : g_Overlays)
                if (hasSlot(view, wire.slot))
                    disconnect(m_OverlayManager, wire.signal, view, wire.slot);
    });
}

// ---------------------------------------------------- active-view wirings

void CVeltranoLifetimeManager::connectContextActions(QObject* view)
{
    wiring(this, "connectContextActions", view, [&] {
        CUserInterfaceUtils::connectByName(view, SIGNAL(requestContextMenu(QObject*, QObject*, QPoint)), this,
                                           SLOT(process_requestContextMenu(QObject*, QObject*, QPoint)));
        CUserInterfaceUtils::connectByName(
            this, SIGNAL(renameNodeOperationRequested(QWidget*, TLV_CAL::CAbstractNode*)), view,
            SLOT(process_renameNodeOperationRequested(QWidget*, TLV_CAL::CAbstractNode*)));
        CUserInterfaceUtils::connectByName(
            this, SIGNAL(editVariableValueOperationRequested(QWidget*, TLV_CAL::CAbstractNode*)), view,
            SLOT(process_editVariableValueOperationRequested(QWidget*, TLV_CAL::CAbstractNode*)));
    });
}

void CVeltranoLifetimeManager::disconnectContextActions(QObject* view)
{
    wiring(this, "disconnectContextActions", view, [&] {
        // The three signatures repeat those of connectContextActions and have to be changed
        // together with them.
        CUserInterfaceUtils::disconnectByName(view, SIGNAL(requestContextMenu(QObject*, QObject*, QPoint)), this,
                                              SLOT(process_requestContextMenu(QObject*, QObject*, QPoint)));
        CUserInterfaceUtils::disconnectByName(
            this, SIGNAL(renameNodeOperationRequested(QWidget*, TLV_CAL::CAbstractNode*)), view,
            SLOT(process_renameNodeOperationRequested(QWidget*, TLV_CAL::CAbstractNode*)));
        CUserInterfaceUtils::disconnectByName(
            this, SIGNAL(editVariableValueOperationRequested(QWidget*, TLV_CAL::CAbstractNode*)), view,
            SLOT(process_editVariableValueOperationRequested(QWidget*, TLV_CAL::CAbstractNode*)));
    });
}

// Connects the mode signal and then calls the handler once by hand, because a newly active view
// emits nothing by itself and the actions would keep showing the previous view's mode.
void CVeltranoLifetimeManager::connectVeViewModeInterface(QObject* view)
{
    wiring(this, "connectVeViewModeInterface", view, [&] {
        auto* modes = qobject_cast<IVectorEditorViewMode*>(view);
        if (!modes)
            return;
        checkedConnect(this, "connectVeViewModeInterface", view,
                       SIGNAL(viewModeChanged(VectorEditorViewMode, VectorEditorViewMode)), this,
                       SLOT(process_viewModeChanged(VectorEditorViewMode, VectorEditorViewMode)),
                       "CVectorEditorViewWidget::ViewModeChanged()");
        const VectorEditorViewMode current = modes->getViewMode();
        // process_viewModeChanged does nothing when both modes are equal, so the other mode is
        // passed as the previous one. A view in ViewMode2D gives the pair 2D, 3D, and any other
        // mode gives itself and 2D.
        process_viewModeChanged(current, current == ViewMode2D ? ViewMode3D : ViewMode2D);
    });
}

void CVeltranoLifetimeManager::disconnectVeViewModeInterface(QObject* view)
{
    wiring(this, "disconnectVeViewModeInterface", view, [&] {
        if (qobject_cast<IVectorEditorViewMode*>(view))
            disconnect(view, SIGNAL(viewModeChanged(VectorEditorViewMode, VectorEditorViewMode)), this,
                       SLOT(process_viewModeChanged(VectorEditorViewMode, VectorEditorViewMode)));
    });
}

// Works like the view mode wiring: connect first, then one call by hand to bring the actions in
// line with the new view.
void CVeltranoLifetimeManager::connectVeProjectionModeInterface(QObject* view)
{
    wiring(this, "connectVeProjectionModeInterface", view, [&] {
        auto* modes = qobject_cast<IVectorEditorProjectionMode*>(view);
        if (!modes)
            return;
        checkedConnect(this, "connectVeProjectionModeInterface", view,
                       SIGNAL(projectionModeChanged(VectorEditorProjectionMode, VectorEditorProjectionMode)), this,
                       SLOT(process_projectionModeChanged(VectorEditorProjectionMode, VectorEditorProjectionMode)),
                       "CVectorEditorViewWidget::projectionModeChanged()");
        const VectorEditorProjectionMode current = modes->getProjectionMode();
        // The previous mode is made up so that it differs from the current one; with two equal
        // modes the handler would skip the update. Parallel is paired with perspective, any other
        // mode with parallel.
        process_projectionModeChanged(current, current == ProjectionModeParallel ? ProjectionModePerspective
                                                                                 : ProjectionModeParallel);
    });
}

void CVeltranoLifetimeManager::disconnectVeProjectionModeInterface(QObject* view)
{
    wiring(this, "disconnectVeProjectionModeInterface", view, [&] {
        if (qobject_cast<IVectorEditorProjectionMode*>(view))
            disconnect(view, SIGNAL(projectionModeChanged(VectorEditorProjectionMode, VectorEditorProjectionMode)),
                       this,
                       SLOT(process_projectionModeChanged(VectorEditorProjectionMode, VectorEditorProjectionMode)));
    });
}

void CVeltranoLifetimeManager::connectVeInteractionModeInterface(QObject* view)
{
    wiring(this, "connectVeInteractionModeInterface", view, [&] {
        auto* modes = qobject_cast<IVectorEditorInteractionMode*>(view);
        if (!modes)
            return;
        checkedConnect(
            this, "connectVeInteractionModeInterface", view,
            SIGNAL(interactionModeChanged(VectorEditorInteractionMode, VectorEditorInteractionMode)), this,
            SLOT(process_interactionModeChanged(VectorEditorInteractionMode, VectorEditorInteractionMode)),
            "CVectorEditorViewWidget::interactionModeChanged()");
        // InteractionModeNone stands in for the previous mode. A view in InteractionModeEdit thus
        // passes the handler's comparison and has its action checked; a view that is itself in
        // mode none causes no update here.
        process_interactionModeChanged(modes->getInteractionMode(), InteractionModeNone);
    });
}

void CVeltranoLifetimeManager::disconnectVeInteractionModeInterface(QObject* view)
{
    wiring(this, "disconnectVeInteractionModeInterface", view, [&] {
        if (qobject_cast<IVectorEditorInteractionMode*>(view))
            disconnect(view,
                       SIGNAL(interactionModeChanged(VectorEditorInteractionMode, VectorEditorInteractionMode)),
                       this,
                       SLOT(process_interactionModeChanged(VectorEditorInteractionMode, VectorEditorInteractionMode)));
    });
}

void CVeltranoLifetimeManager::connectVeTransformationModeInterface(QObject* view)
{
    wiring(this, "connectVeTransformationModeInterface", view, [&] {
        auto* modes = qobject_cast<IVectorEditorTransformationMode*>(view);
        if (!modes)
            return;
        checkedConnect(this, "connectVeTransformationModeInterface", view,
                       SIGNAL(transformationModeChanged(VectorEditorTransformationMode,
                                                        VectorEditorTransformationMode)),
                       this,
                       SLOT(process_transformationModeChanged(VectorEditorTransformationMode,
                                                              VectorEditorTransformationMode)),
                       "CVectorEditorViewWidget::transformationModeChanged()");
        // As with the interaction mode, none is passed as the previous mode, so a view in move,
        // rotate or scale mode updates the actions at once and a view in mode none leaves them as
        // they are.
        process_transformationModeChanged(modes->getTransformationMode(), TransformationModeNone);
    });
}

void CVeltranoLifetimeManager::disconnectVeTransformationModeInterface(QObject* view)
{
    wiring(this, "disconnectVeTransformationModeInterface", view, [&] {
        // Done before the interface test, so the three actions are disabled for any non-null view
        // that stops being active, whether or not it has transformation modes. A following view
        // has to enable them again through its own connect.
        if (m_MainWindow)
            for (const char* name : {"veTransformationModeMove", "veTransformationModeRotate",
                                     "veTransformationModeScale"})
                if (QAction* action = m_MainWindow->getAction(QLatin1String(name)))
                    action->setEnabled(false);
        // The signal exists only on views with this interface; for others there was no connection
        // to remove.
        if (qobject_cast<IVectorEditorTransformationMode*>(view))
            disconnect(view,
                       SIGNAL(transformationModeChanged(VectorEditorTransformationMode,
                                                        VectorEditorTransformationMode)),
                       this,
                       SLOT(process_transformationModeChanged(VectorEditorTransformationMode,
                                                              VectorEditorTransformationMode)));
    });
}

// Makes no first call to the handler, unlike the mode wirings. followActiveView refreshes the
// preview actions afterwards through updateVectorEditorActions.
void CVeltranoLifetimeManager::connectVePreviewStateSignals(QObject* view)
{
    wiring(this, "connectVePreviewStateSignals", view, [&] {
        if (answers(view, g_VectorEditorPreview))
            checkedConnect(this, "connectVePreviewStateSignals", view, SIGNAL(previewStateChanged(QObject*, bool)),
                           this, SLOT(process_previewStateChanged(QObject*, bool)),
                           "CVectorEditorViewWidget::previewStateChanged()");
    });
}

void CVeltranoLifetimeManager::disconnectVePreviewStateSignals(QObject* view)
{
    wiring(this, "disconnectVePreviewStateSignals", view, [&] {
        if (answers(view, g_VectorEditorPreview))
            disconnect(view, SIGNAL(previewStateChanged(QObject*, bool)), this,
                       SLOT(process_previewStateChanged(QObject*, bool)));
    });
}

// Follows the pattern of the preview wiring; the first state of the animation actions likewise
// comes from the refresh at the end of followActiveView.
void CVeltranoLifetimeManager::connectVeAnimationStateSignals(QObject* view)
{
    wiring(this, "connectVeAnimationStateSignals", view, [&] {
        if (answers(view, g_VectorEditorAnimation))
            checkedConnect(this, "connectVeAnimationStateSignals", view,
                           SIGNAL(animationStateChanged(QObject*, bool)), this,
                           SLOT(process_animationStateChanged(QObject*, bool)),
                           "CVectorEditorViewWidget::animationStateChanged()");
    });
}

void CVeltranoLifetimeManager::disconnectVeAnimationStateSignals(QObject* view)
{
    wiring(this, "disconnectVeAnimationStateSignals", view, [&] {
        if (answers(view, g_VectorEditorAnimation))
            disconnect(view, SIGNAL(animationStateChanged(QObject*, bool)), this,
                       SLOT(process_animationStateChanged(QObject*, bool)));
    });
}

void CVeltranoLifetimeManager::connectVeManipulatorSignals(QObject* view)
{
    wiring(this, "connectVeManipulatorSignals", view, [&] {
        // The transformation interface serves as the sign that a view can emit the manipulator
        // signals. A view that answers it but lacks one of the four signals is reported as a
        // failed connection.
        if (qobject_cast<IVectorEditorTransformationMode*>(view))
            for (const Wire& wire : g_Manipulator)
                checkedConnect(this, "connectVeManipulatorSignals", view, wire.signal, this, wire.slot,
                               wire.signalText);
    });
}

void CVeltranoLifetimeManager::disconnectVeManipulatorSignals(QObject* view)
{
    wiring(this, "disconnectVeManipulatorSignals", view, [&] {
        if (qobject_cast<IVectorEditorTransformationMode*>(view))
            for (const Wire& wire : g_Manipulator)
                disconnect(view, wire.signal, this, wire.slot);
    });
}

// The receiver is the context manager, not this object, so without a context manager there is
// nothing to wire. The view is again recognised by the transformation interface.
void CVeltranoLifetimeManager::connectVeResourceContextSignals(QObject* view)
{
    wiring(this, "connectVeResourceContextSignals", view, [&] {
        if (m_ContextManager && qobject_cast<IVectorEditorTransformationMode*>(view))
            checkedConnect(
                this, "connectVeResourceContextSignals", view,
                SIGNAL(resourceContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode*)),
                m_ContextManager,
                SLOT(process_resourceContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode*)),
                "CVectorEditorViewWidget::resourceContextChanged()");
    });
}

void CVeltranoLifetimeManager::disconnectVeResourceContextSignals(QObject* view)
{
    wiring(this, "disconnectVeResourceContextSignals", view, [&] {
        if (m_ContextManager && qobject_cast<IVectorEditorTransformationMode*>(view))
            disconnect(
                view, SIGNAL(resourceContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode*)),
                m_ContextManager,
                SLOT(process_resourceContextChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode*)));
    });
}

void CVeltranoLifetimeManager::connectSelectionInterface(QObject* view)
{
    wiring(this, "connectSelectionInterface", view, [&] {
        // The selection signals are expected only from views that answer this interface; others
        // return before the refresh below.
        if (!answers(view, g_SelectionDetails))
            return;
        CUserInterfaceUtils::connectByName(view, SIGNAL(selectionChanged(QObject*)), this,
                                           SLOT(process_selectionChanged(QObject*)));
        CUserInterfaceUtils::connectByName(view, SIGNAL(selectableObjectsChanged(QObject*)), this,
                                           SLOT(process_selectableObjectsChanged(QObject*)));
        // The view may already have a selection when it becomes active, and no signal announces
        // it, so the edit and zoom actions are refreshed once here.
        updateEditActions();
        updateZoomActions();
    });
}

// Removes the two connections without refreshing any action; followActiveView does that once the
// next view is connected.
void CVeltranoLifetimeManager::disconnectSelectionInterface(QObject* view)
{
    wiring(this, "disconnectSelectionInterface", view, [&] {
        if (!answers(view, g_SelectionDetails))
            return;
        CUserInterfaceUtils::disconnectByName(view, SIGNAL(selectionChanged(QObject*)), this,
                                              SLOT(process_selectionChanged(QObject*)));
        CUserInterfaceUtils::disconnectByName(view, SIGNAL(selectableObjectsChanged(QObject*)), this,
                                              SLOT(process_selectableObjectsChanged(QObject*)));
    });
}

// Tries every active-view wiring on the view. Each one tests for itself what the view supports and
// catches its own exceptions, so any widget or null can be passed and one failure does not stop
// the next wiring.
void CVeltranoLifetimeManager::connectActiveView(QObject* view)
{
    connectContextActions(view);
    connectVeViewModeInterface(view);
    connectVeProjectionModeInterface(view);
    connectVeInteractionModeInterface(view);
    connectVeTransformationModeInterface(view);
    connectVePreviewStateSignals(view);
    connectVeAnimationStateSignals(view);
    connectVeManipulatorSignals(view);
    connectVeResourceContextSignals(view);
    connectSelectionInterface(view);
}

// Mirrors connectActiveView entry by entry. A wiring missing here would stay on the old view, and
// its signals would keep changing the actions; when that view became active again, each signal
// would arrive twice.
void CVeltranoLifetimeManager::disconnectActiveView(QObject* view)
{
    disconnectContextActions(view);
    disconnectVeViewModeInterface(view);
    disconnectVeProjectionModeInterface(view);
    disconnectVeInteractionModeInterface(view);
    disconnectVeTransformationModeInterface(view);
    disconnectVePreviewStateSignals(view);
    disconnectVeAnimationStateSignals(view);
    disconnectVeManipulatorSignals(view);
    disconnectVeResourceContextSignals(view);
    disconnectSelectionInterface(view);
}

// ---------------------------------------------------------------- targets

void CVeltranoLifetimeManager::assignTargetToNewView(QObject* dock)
{
    // An object that is no CDockWidgetView, and a dock without a view, end the call without an
    // effect.
    auto* viewDock = qobject_cast<CDockWidgetView*>(dock);
    QWidget* view = viewDock ? viewDock->getView() : nullptr;
    if (!view)
        return;
    // The node interface is tried first, so a view that implements both receives the node and not
    // the controller.
    if (auto* viewed = qobject_cast<IViewedNode*>(view))
        viewed->setViewedNode(getActionNodeContext());
    else if (auto* viewedController = qobject_cast<IViewedController*>(view))
        viewedController->setViewedController(getActionControllerContext());
}

// Gives the dock codes for a layout reset, in a fixed order. Without a custom-UI plug-in these are
// 4 and 3; with one, only those it makes available.
QList<int> CVeltranoLifetimeManager::getLayoutResetDockCodes() const
{
    ICustomUiPlugin* plugin = getCustomUiPlugin();
    if (!plugin)
        return {4, 3};
    QList<int> codes;
    for (const int code : {4, 3})
        if (plugin->isViewAvailable(code))
            codes.append(code);
    // Code 5 is a fallback for when neither 4 nor 3 is available. A plug-in offering 3 and 5 gives
    // {3}, one offering only 5 gives {5}, and one offering none of them gives an empty list.
    if (codes.isEmpty() && plugin->isViewAvailable(5))
        codes.append(5);
    return codes;
}

// ------------------------------------------------ what the active view reports

namespace {

// A slot's failure is reported under its own name; the rest of it is skipped.
template <typename Body>
void guardedSlot(QObject* manager, const char* slot, Body body)
{
    // Qt does not support exceptions that pass from a slot through its signal delivery, so they
    // have to be caught inside the slot.
    try {
        body();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(manager, wiringPlace(slot));
    }
}

// Checks the action of the mode among 'modes'; a mode without an action unchecks them all.
void checkModeAction(CMainWindow* window, int mode, std::initializer_list<std::pair<int, const char*>> modes)
{
    // Tells a mode that has an action in the list from one that has none, such as
    // TransformationModeNone. Only in the second case are checked actions unchecked below.
    const bool known = std::any_of(modes.begin(), modes.end(), [mode](const auto& entry) { return entry.first == mode; });
    for (const auto& [value, name] : modes) {
        QAction* action = window->getAction(QLatin1String(name));
        // For a known mode only its own action is touched: with move, rotate and scale listed,
        // rotate checks the rotate action and this loop leaves the other two alone. Actions the
        // window does not have are skipped.
        if (action && value == mode && !action->isChecked())
            action->setChecked(true);
        else if (action && !known && action->isChecked())
            action->setChecked(false);
    }
}

} // namespace

// Handles the view's signal as well as the first call from connectVeViewModeInterface. Equal modes
// count as no change and cause no update.
void CVeltranoLifetimeManager::process_viewModeChanged(VectorEditorViewMode current, VectorEditorViewMode previous)
{
    guardedSlot(this, "process_viewModeChanged", [&] {
        if (current == previous)
            return;
        updateVeViewModeActions();
        // A new view mode also refreshes the projection and interaction actions, not just its own
        // group.
        updateVeProjectionModeActions();
        updateVeInteractionActions();
    });
}

// Refreshes only the projection actions, and only when the mode really differs; the connect method
// supplies a differing pair for its first call.
void CVeltranoLifetimeManager::process_projectionModeChanged(VectorEditorProjectionMode current,
                                                             VectorEditorProjectionMode previous)
{
    guardedSlot(this, "process_projectionModeChanged", [&] {
        if (current != previous)
            updateVeProjectionModeActions();
    });
}

void CVeltranoLifetimeManager::process_interactionModeChanged(VectorEditorInteractionMode current,
                                                              VectorEditorInteractionMode previous)
{
    guardedSlot(this, "process_interactionModeChanged", [&] {
        // The window test comes before any action is fetched from it. During closing nothing is
        // updated, although the view may still send mode changes.
        if (!m_MainWindow || m_MainWindow->isClosing() || current == previous)
            return;
        // The check marks are set from the signal's argument first; the updaters that follow then
        // find the actions already matching the new mode.
        checkModeAction(m_MainWindow, current,
                        {{InteractionModeObject, "veInteractionModeObject"}, {InteractionModeEdit, "veInteractionModeEdit"}});
        updateVeInteractionActions();
        // Clipboard, select and zoom actions are refreshed along with the interaction group on
        // every change of the interaction mode.
        updateEditClipboardActions();
        updateEditSelectActions();
        updateZoomActions();
    });
}

void CVeltranoLifetimeManager::process_transformationModeChanged(VectorEditorTransformationMode current,
                                                                 VectorEditorTransformationMode previous)
{
    guardedSlot(this, "process_transformationModeChanged", [&] {
        // Same conditions as for the interaction mode: a window that exists and is not closing,
        // and a mode that differs.
        if (!m_MainWindow || m_MainWindow->isClosing() || current == previous)
            return;
        // A mode outside these three matches no entry, so checkModeAction unchecks whichever of
        // the actions is checked.
        checkModeAction(m_MainWindow, current,
                        {{TransformationModeMove, "veTransformationModeMove"},
                         {TransformationModeRotate, "veTransformationModeRotate"},
                         {TransformationModeScale, "veTransformationModeScale"}});
        updateVeTransformationActions();
    });
}

// The sender and the flag are ignored; the signal only triggers updateVePreviewActions, which
// receives neither of them.
void CVeltranoLifetimeManager::process_previewStateChanged(QObject*, bool)
{
    guardedSlot(this, "process_previewStateChanged", [&] { updateVePreviewActions(); });
}

void CVeltranoLifetimeManager::process_animationStateChanged(QObject*, bool)
{
    guardedSlot(this, "process_animationStateChanged", [&] { updateVeAnimationActions(); });
}

// A changed selection refreshes the edit, zoom, interaction and transformation actions. An
// exception in one updater skips those after it in this list.
void CVeltranoLifetimeManager::process_selectionChanged(QObject*)
{
    guardedSlot(this, "process_selectionChanged", [&] {
        updateEditActions();
        updateZoomActions();
        updateVeInteractionActions();
        updateVeTransformationActions();
    });
}

// Covers a change in what could be selected rather than in what is selected, and so refreshes only
// the edit and zoom actions, the same two groups as connectSelectionInterface.
void CVeltranoLifetimeManager::process_selectableObjectsChanged(QObject*)
{
    guardedSlot(this, "process_selectableObjectsChanged", [&] {
        updateEditActions();
        updateZoomActions();
    });
}
