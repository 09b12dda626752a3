// The view's interaction: its selection manager, the interaction and
// transformation modes with the manipulator of the current mode, the
// reaction to selection changes, mouse and keys.
#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/Rotate2DManipulator.h"
#include "Veltrano3/editor/Scale2DManipulator.h"
#include "Veltrano3/editor/SceneNodeSelectionManager.h"
#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/interfaces/IDirectObjectManipulator.h"
#include "Veltrano3/interfaces/IEditableObject.h"
#include "Veltrano3/interfaces/IManipulableObject.h"
#include "Veltrano3/interfaces/ISelectableObject.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/ITransformationInfo.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/scene/PolylineSceneNode.h"
#include "Veltrano3/scene/RawLinesSceneNode.h"
#include "Veltrano3/scene/SceneNodeFactory.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "QorWidgets/charts/MaterialInfo.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_Common/graphics3d/GeometryInfo.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/graphics3d/Ray3D.h"
#include "TLV_Common/log/ApplicationLog.h"

#include <Qt3DCore/QComponent>
#include <Qt3DRender/QCamera>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>

using TLV_CAL::CAbstractNode;

namespace {

// Shared by the mouse trigger and Ctrl+E, so both refusals in 3D show the same words. Going
// through the class's tr() gives the text the view's translation context although this is a free
// function.
QString editIn2DOnlyText()
{
    return CVectorEditorViewWidget::tr(
        "Objects can be edited in 2D view mode only.\nEnter the 2D view mode and try again.");
}

} // namespace

// ------------------------------------------------------------------ selection manager

void CVectorEditorViewWidget::createSelectionManager()
{
    auto* manager = new CSceneNodeSelectionManager(this, this);
    manager->setObjectName(QStringLiteral("SelectionManager"));
    m_selectionManager = manager;
    // Queued: the view reacts once the manager has finished its own work.
    QObject::connect(manager, &CSceneNodeSelectionManager::selectionChanged, this,
                     &CVectorEditorViewWidget::process_selectionChanged, Qt::QueuedConnection);
    // Without the queued type this arrives at once when both objects live in the same thread, so a
    // change of the selectable objects can be announced before the queued selection change.
    QObject::connect(manager, &CSceneNodeSelectionManager::selectableObjectsChanged, this,
                     &CVectorEditorViewWidget::process_selectableObjectsChanged);
    // The view is the context object of the lambda, so teardownInteraction() can cut this
    // connection together with the others by naming sender and receiver.
    QObject::connect(manager, &CSceneNodeSelectionManager::manipulatorUpdated, this, [this] { requestRedraw(); });
    // The manager does not carry out the four job-node transformations itself; it raises them as
    // signals and the view takes them from here.
    QObject::connect(manager, &CSceneNodeSelectionManager::performJobNodesTranslate, this,
                     &CVectorEditorViewWidget::performJobNodesTranslate);
    QObject::connect(manager, &CSceneNodeSelectionManager::performJobNodesRotate, this,
                     &CVectorEditorViewWidget::performJobNodesRotate);
    QObject::connect(manager, &CSceneNodeSelectionManager::performJobNodesScale, this,
                     &CVectorEditorViewWidget::performJobNodesScale);
    QObject::connect(manager, &CSceneNodeSelectionManager::performJobNodesSlant, this,
                     &CVectorEditorViewWidget::performJobNodesSlant);
    // Lets the manager follow scene nodes as the factory adds and removes them. The receiver is
    // the manager, not the view, so teardown needs a disconnect of its own for this pair.
    if (m_jobSceneManager) {
        CSceneNodeFactory* factory = m_jobSceneManager->factory();
        QObject::connect(factory, &CSceneNodeFactory::sceneNodeAddedSignal, manager,
                         &CSceneNodeSelectionManager::process_sceneNodeAddedSignal);
        QObject::connect(factory, &CSceneNodeFactory::sceneNodeRemovingSignal, manager,
                         &CSceneNodeSelectionManager::process_sceneNodeRemovingSignal);
    }
}

// Takes the interaction apart from the inside out: first edit mode, then the manipulator, then the
// manager. Each step still needs what the next one removes.
void CVectorEditorViewWidget::teardownInteraction()
{
    if (m_editingObject)
        setInteractionMode(InteractionModeObject);
    // Repeats what leaving edit mode has normally done, so that no connection or pointer stays
    // behind if the switch ended early. A null object is fine here: the stored connections are
    // still cleared.
    disconnectEditingObject(m_editingObject);
    m_editingObject = nullptr;
    // With m_editingObject cleared, the target is the selection manager. It has to give up its
    // manipulator now, before it is deleted below.
    removeManipulator(manipulableTarget());
    if (m_selectionManager) {
        // Gone before the scene nodes it follows.
        QObject::disconnect(m_selectionManager, nullptr, this, nullptr);
        if (m_jobSceneManager)
            QObject::disconnect(m_jobSceneManager->factory(), nullptr, m_selectionManager, nullptr);
        delete m_selectionManager;
        m_selectionManager = nullptr;
    }
}

// Decides who carries the manipulator and answers canManipulate(). The result changes as soon as
// m_editingObject does, so a manipulator must be removed while its own target is still the current
// one. It is null when there is neither an edited object nor a manager.
QObject* CVectorEditorViewWidget::manipulableTarget() const
{
    if (m_editingObject)
        return m_editingObject;
    return m_selectionManager;
}

// ------------------------------------------------------------------ reactions to the selection

void CVectorEditorViewWidget::process_selectionChanged(QObject* sender)
{
    try {
        // The count is read afresh because the manager's signal is queued: by now the selection
        // may differ from the one that raised it.
        const int selected = selectedCount();
        const VectorEditorTransformationMode mode = m_transformationMode;
        // A selection gets a manipulator without being asked: from no mode it goes to move. A mode
        // that the target no longer accepts, such as rotate once a single vertex is left, falls
        // back to move, or to none if moving is refused too.
        if (selected > 0) {
            if (mode == TransformationModeNone)
                setTransformationMode(TransformationModeMove);
            else if (!isTransformationModeAllowed(mode))
                setTransformationMode(isTransformationModeAllowed(TransformationModeMove) ? TransformationModeMove
                                                                                          : TransformationModeNone);
        } else if (selected == 0 && mode != TransformationModeNone) {
            // An empty selection must not keep a manipulator, so the mode goes back to none and
            // setTransformationMode() deletes it.
            setTransformationMode(TransformationModeNone);
        }
        // The resource context follows a single whole object in the active view. Selecting
        // vertices in edit mode has another sender and leaves it alone.
        if (sender == m_selectionManager && m_active && selected == 1)
            updateResourceContext();
        // Sent last, so listeners already find the transformation mode that fits the new
        // selection.
        emit selectionChanged(sender);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::process_selectionChanged()"));
    }
}

void CVectorEditorViewWidget::process_selectableObjectsChanged(QObject* sender)
{
    emit selectableObjectsChanged(sender);
}

// The job node behind the edited object is about to go, so edit mode is left while the scene node
// can still be deselected and disconnected. The sender is not needed, since the view edits one
// object at a time.
void CVectorEditorViewWidget::process_editingNodeDestroying(QObject*)
{
    try {
        if (m_editingObject)
            setInteractionMode(InteractionModeObject);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::process_editingNodeDestroying()"));
    }
}

// ------------------------------------------------------------------ interaction mode

bool CVectorEditorViewWidget::isInteractionModeAllowed(VectorEditorInteractionMode mode)
{
    try {
        switch (mode) {
        case InteractionModeObject:
            return true;
        case InteractionModeEdit:
            // Staying in edit mode is allowed whatever the view mode and the selection are; the
            // tests below concern entering it.
            if (m_interactionMode == InteractionModeEdit)
                return true;
            if (m_viewMode == ViewMode3D || !m_selectionManager)
                return false;
            // Entering takes exactly one selected object, and that object must be editable. Two
            // selected objects give no single candidate, even if both could be edited.
            return m_selectionManager->selectedObjectCount() == 1 &&
                   as<IEditableObject>(m_selectionManager->firstSelectedObject());
        default:
            return false;
        }
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::isInteractionModeAllowed()"));
    }
    return false;
}

// Makes two kinds of connection: those with a handle go to m_editingConnections, those made by
// name are undone by name. disconnectEditingObject() must cover both, so a new connection here
// needs its counterpart there.
void CVectorEditorViewWidget::connectEditingObject(QObject* object)
{
    if (!object)
        return;
    // The scene node and its job node are separate objects, and it is the job node's destruction
    // that ends the editing.
    if (auto* jobSceneNode = qobject_cast<CJobSceneNode*>(object)) {
        if (CAbstractNode* jobNode = jobSceneNode->jobNode())
            m_editingConnections << QObject::connect(jobNode, &CAbstractNode::nodeDestroying, this,
                                                     &CVectorEditorViewWidget::process_editingNodeDestroying);
    }
    // Job-line nodes announce their selection with their own type.
    if (!CUserInterfaceUtils::connectByName(object, "selectionChanged(QObject*)", this,
                                            "process_selectionChanged(QObject*)")) {
        // The fallback when the by-name connection fails. The lambda turns the typed sender into
        // the QObject* that the slot expects. A lambda cannot be disconnected by signature, so its
        // handle has to be stored.
        if (auto* graphic = qobject_cast<CGraphicSceneNode*>(object))
            m_editingConnections << QObject::connect(
                graphic, &CGraphicSceneNode::selectionChanged, this,
                [this](CVectorEditorSceneNode* sender) { process_selectionChanged(sender); });
    }
    // The result is not used: an edited object may do without this signal, and nothing takes its
    // place.
    CUserInterfaceUtils::connectByName(object, "selectableObjectsChanged(QObject*)", this,
                                       "process_selectableObjectsChanged(QObject*)");
}

void CVectorEditorViewWidget::disconnectEditingObject(QObject* object)
{
    // The stored connections go first and do not need the object, so they are released even when
    // it is null. qAsConst keeps the loop from detaching the container.
    for (const QMetaObject::Connection& connection : qAsConst(m_editingConnections))
        QObject::disconnect(connection);
    m_editingConnections.clear();
    if (!object)
        return;
    CUserInterfaceUtils::disconnectByName(object, "selectionChanged(QObject*)", this,
                                          "process_selectionChanged(QObject*)");
    CUserInterfaceUtils::disconnectByName(object, "selectableObjectsChanged(QObject*)", this,
                                          "process_selectableObjectsChanged(QObject*)");
}

// Leaves the old mode completely before it enters the new one, and announces the change at the
// end. It does not ask isInteractionModeAllowed(), so callers make their own checks first.
void CVectorEditorViewWidget::setInteractionMode(VectorEditorInteractionMode mode)
{
    try {
        if (mode == m_interactionMode)
            return;
        const VectorEditorInteractionMode previous = m_interactionMode;
        // Stored before the old object is released: deselecting it can call back into the view,
        // and a nested request for the same mode then returns at the test above.
        m_interactionMode = mode;

        if (previous == InteractionModeEdit && m_editingObject) {
            QObject* object = m_editingObject;
            // Still connected: the deselection takes the manipulator off the object.
            try {
                // The inner try keeps a failure of the edited object from stopping the switch: it
                // is reported, and the object is still disconnected and dropped below.
                if (auto* editable = as<IEditableObject>(object)) {
                    if (auto* modifier = as<ISelectionModifier>(object))
                        modifier->deselectAll();
                    editable->setEditing(false);
                }
            } catch (...) {
                reportException(QStringLiteral("CVectorEditorViewWidget::setInteractionMode()"));
            }
            disconnectEditingObject(object);
        }
        // Cleared before the new candidate is sought, so from here on the forwarded selection
        // methods address the manager again.
        m_editingObject = nullptr;

        if (mode == InteractionModeEdit && m_selectionManager) {
            QObject* candidate = nullptr;
            // The marked object comes before the selected one, because the mouse trigger enters
            // edit mode on a marked object while nothing is selected, and Ctrl+E marks a sole
            // unselected object for this purpose.
            if (m_selectionManager->markedObjectCount() == 1)
                candidate = m_selectionManager->firstMarkedObject();
            else if (m_selectionManager->selectedObjectCount() == 1)
                candidate = m_selectionManager->firstSelectedObject();
            if (auto* editable = as<IEditableObject>(candidate)) {
                // The order matters: the object becomes the forwarding target and is connected
                // before setEditing(true), so whatever it signals while it starts editing already
                // reaches the view and is answered with its own counts.
                m_editingObject = candidate;
                connectEditingObject(candidate);
                editable->setEditing(true);
                // In edit mode the vertices are selected, not the object.
                auto* selectable = as<ISelectableObject>(candidate);
                if (selectable && selectable->isSelected())
                    selectable->setSelected(false);
            }
        }
        // Sent after the switch, so listeners that query the view get the answers of the new
        // target. It is also sent when edit mode was requested and no candidate was found.
        emit interactionModeChanged(mode, previous);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::setInteractionMode()"));
    }
}

// ------------------------------------------------------------------ transformation mode

bool CVectorEditorViewWidget::isTransformationModeAllowed(VectorEditorTransformationMode mode)
{
    // No transformation mode is offered in 3D. In 2D the current target decides, and without a
    // target the answer is false.
    if (m_viewMode == ViewMode3D)
        return false;
    auto* manipulable = as<IManipulableObject>(manipulableTarget());
    return manipulable && manipulable->canManipulate(int(mode));
}

// The target must be the object that received the manipulator, because its pointer is cleared
// here. If another one is passed, the real holder keeps a pointer to a deleted manipulator.
void CVectorEditorViewWidget::removeManipulator(QObject* target)
{
    if (!m_manipulator)
        return;
    CGenericManipulator* manipulator = m_manipulator;
    // The member is cleared before the calls below, so code that they trigger in the view finds no
    // manipulator instead of one that is half removed.
    m_manipulator = nullptr;
    manipulator->setEnabled(false);
    // The cast chooses the QNode overload of setParent(), as a bare nullptr would be ambiguous. It
    // takes the manipulator out of the Qt 3D scene before it is deleted.
    manipulator->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
    // The target lets go of its pointer before the delete at the end.
    if (auto* manipulable = as<IManipulableObject>(target))
        manipulable->setManipulator(nullptr);
    QObject::disconnect(this, &CVectorEditorViewWidget::pixelDimensionsChanged, manipulator,
                        &CGenericManipulator::processPixelDimensionsChanged);
    delete manipulator;
}

// Replaces the current manipulator by the one for the new mode. Without a manipulable target, or
// if the target refuses, mode and manipulator stay as they are and no signal is sent.
void CVectorEditorViewWidget::setTransformationMode(VectorEditorTransformationMode mode)
{
    try {
        QObject* target = manipulableTarget();
        auto* manipulable = as<IManipulableObject>(target);
        if (!manipulable)
            return;
        // Asked for TransformationModeNone too, so a target has to accept that mode for its
        // manipulator to be taken off through this method.
        if (!manipulable->canManipulate(int(mode))) {
            CRawLinesSceneNode* rawLines = editedRawLines();
            // One selected vertex is the refusal that gets an explanation, since clicking through
            // the manipulators runs into it easily. Other refusals stay silent.
            if (rawLines && rawLines->selectedCount() == 1 &&
                (mode == TransformationModeRotate || mode == TransformationModeScale))
                CToast::showToast(tr("A single vertex can't be scaled or rotated.\n You need at least two vertices in "
                                     "the selection to scale or rotate them."));
            return;
        }
        // The same mode again keeps the existing manipulator, and with it any operation that is
        // under way.
        if (mode == m_transformationMode)
            return;
        removeManipulator(target);
        const VectorEditorTransformationMode previous = m_transformationMode;
        m_transformationMode = mode;
        // The mode is already stored here and is announced below even if no manipulator can be
        // made, as in 3D or without the decoration layer.
        if (mode != TransformationModeNone && m_viewMode == ViewMode2D && m_contentDecorationLayer) {
            CGenericManipulator* manipulator = nullptr;
            switch (mode) {
            case TransformationModeMove:
                manipulator = new CMove2DManipulator(m_contentDecorationLayer, this);
                break;
            case TransformationModeRotate:
                manipulator = new CRotate2DManipulator(m_contentDecorationLayer, this);
                break;
            case TransformationModeScale:
                manipulator = new CScale2DManipulator(m_contentDecorationLayer, this);
                break;
            default:
                break;
            }
            if (manipulator) {
                m_manipulator = manipulator;
                manipulator->setEnabled(true);
                // The frame graph's layer is set apart from the scene layer passed to the
                // constructor; without a frame graph the manipulator keeps the layer it has.
                if (m_frameGraph)
                    manipulator->setLayer(m_frameGraph->contentDecorationLayer());
                // Lets the manipulator follow zooming and resizing. removeManipulator() cuts this
                // same pair again.
                QObject::connect(this, &CVectorEditorViewWidget::pixelDimensionsChanged, manipulator,
                                 &CGenericManipulator::processPixelDimensionsChanged);
                // The target receives the manipulator last, when it is enabled, layered and
                // connected.
                manipulable->setManipulator(manipulator);
            }
        }
        requestRedraw();
        emit transformationModeChanged(mode, previous);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::setTransformationMode()"));
    }
}

// ------------------------------------------------------------------ coordinates

QVector3D CVectorEditorViewWidget::unprojectWindowPoint(const QPointF& point, float depth) const
{
    // Turns a window position into a scene point; depth 0 lies on the near plane and depth 1 on
    // the far plane. Without a window or camera the result is a null vector, which callers cannot
    // tell from the origin.
    Qt3DRender::QCamera* camera = m_window ? m_window->camera() : nullptr;
    if (!camera)
        return QVector3D();
    const QRect viewport = m_window->getGLViewport();
    // Window y grows downwards and OpenGL y upwards. QRect's bottom() is top + height - 1, hence
    // the added 1: with a height of 600 from top 0, y = 10 becomes 599 - 10 + 1 = 590.
    const float y = float(viewport.bottom() - viewport.top()) - float(point.y()) + 1.0f;
    return QVector3D(float(point.x()), y, depth)
        .unproject(camera->viewMatrix(), camera->projectionMatrix(), viewport);
}

// The inverse of unprojectWindowPoint() and therefore the same flip: 590 in the viewport above
// comes back as 599 - 590 + 1 = 10. The depth is dropped.
QPointF CVectorEditorViewWidget::projectScenePoint(const QVector3D& point) const
{
    Qt3DRender::QCamera* camera = m_window ? m_window->camera() : nullptr;
    if (!camera)
        return QPointF();
    const QRect viewport = m_window->getGLViewport();
    const QVector3D window = point.project(camera->viewMatrix(), camera->projectionMatrix(), viewport);
    return QPointF(double(window.x()), double(viewport.bottom() - viewport.top()) - double(window.y()) + 1.0);
}

// Fills both results for a window position: the ray through it, and how far from the ray something
// still counts as hit. Both callers have checked m_window, although a missing window is passed on
// here as a null camera and an empty viewport.
void CVectorEditorViewWidget::pickRay(const QPoint& position, CRay3D* ray, float* tolerance) const
{
    Qt3DRender::QCamera* camera = m_window ? m_window->camera() : nullptr;
    const QRect viewport = m_window ? m_window->getGLViewport() : QRect();
    *ray = COpenGLUtils::windowCoordinatesToObjectRay(camera, viewport, position);
    *tolerance = COpenGLUtils::getWorldMouseExtend(camera, viewport, position, 0.0);
}

void CVectorEditorViewWidget::updateSelectionFrame(const QPoint& position)
{
    if (!m_selectionFrame)
        return;
    // The start corner is kept as a scene point and projected again for every update, so it stays
    // on its spot in the drawing if the camera moves during the drag.
    const QPointF start = projectScenePoint(m_frameStartNear);
    // normalized() allows dragging in any direction: from (50, 80) to (20, 30) the width and
    // height are negative at first, and the result starts at (20, 30) with 30 by 50.
    const QRectF rect = QRectF(start, QPointF(position)).normalized();
    const QVector3D topLeft = unprojectWindowPoint(rect.topLeft(), 0.0f);
    // Five points on the near plane for four corners: the first is repeated at the end to close
    // the outline.
    m_selectionFrame->setPoints({topLeft, unprojectWindowPoint(rect.topRight(), 0.0f),
                                 unprojectWindowPoint(rect.bottomRight(), 0.0f),
                                 unprojectWindowPoint(rect.bottomLeft(), 0.0f), topLeft});
}

// ------------------------------------------------------------------ mouse

void CVectorEditorViewWidget::processMousePressEvent(QMouseEvent* event)
{
    // An exception leaving a Qt event handler would end the program.
    try {
        CInputOptions* input = CVeltranoLifetimeManager::getInputOptions();
        if (!input || !event || !m_window)
            return;
        // The dock becomes the active view when its view widget takes the
        // focus; the press lands in the embedded window, which is no child
        // of the widget, so the widget takes it here.
        if (!m_active)
            setFocus(Qt::MouseFocusReason);
        CRay3D ray;
        float tolerance = 0.0f;
        pickRay(event->pos(), &ray, &tolerance);
        // Must come before the tests below: it refreshes what lies near the ray, and with it the
        // marked objects that decide about dragging, edit mode and selection.
        if (!m_editingObject) {
            if (m_selectionManager)
                m_selectionManager->updateObjectsNearRay(ray, tolerance);
        } else if (auto* editable = as<IEditableObject>(m_editingObject)) {
            editable->updateObjectsNearRay(ray, tolerance);
        }

        // A plain left press goes to the manipulator first. Other buttons and modifiers pass it
        // by, which leaves them for the edit trigger, the camera and the selection.
        if (m_manipulator && event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
            const bool onSelection = isMarkedObjectSelected();
            // A press on the selected object itself may drag it without hitting a handle.
            if (auto* direct = as<IDirectObjectManipulator>(m_manipulator))
                direct->setDirectManipulation(onSelection);
            m_manipulator->mousePressEvent(event);
            // The pointer is tested again because the press handler can lead to the manipulator's
            // removal. A press that starts an operation or hits the selection ends here, so it
            // neither moves the camera nor changes the selection.
            if ((m_manipulator && m_manipulator->isOperationRunning()) || onSelection)
                return;
        }

        if (input->isTriggerEditMode(event)) {
            if (m_interactionMode == InteractionModeObject) {
                // In object mode the trigger needs exactly one marked object and an empty
                // selection; two marked objects would leave it open which one is meant.
                QObject* marked = m_selectionManager && markedObjectCount() == 1
                                      ? m_selectionManager->firstMarkedObject()
                                      : nullptr;
                if (as<ISelectableObject>(marked) && as<IEditableObject>(marked) && selectedCount() == 0) {
                    // In 3D the user gets the notice and the press goes no further; otherwise it
                    // would still act on the selection.
                    if (m_viewMode == ViewMode3D) {
                        CToast::showToast(editIn2DOnlyText());
                        return;
                    }
                    setInteractionMode(InteractionModeEdit);
                }
            } else if (m_interactionMode == InteractionModeEdit && markedObjectCount() == 0) {
                setInteractionMode(InteractionModeObject);
            }
        } else {
            m_window->baseProcessMousePressEvent(event);
        }

        // Tested anew because the trigger may have changed the mode: the press that enters edit
        // mode is also handed to the newly edited object, and the one that leaves it goes to the
        // manager.
        if (!m_editingObject) {
            if (m_selectionManager)
                m_selectionManager->processMousePressEvent(event);
        } else if (auto* editable = as<IEditableObject>(m_editingObject)) {
            editable->processMousePressEvent(event, tolerance, ray);
        }
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::processMousePressEvent()"));
    }
}

void CVectorEditorViewWidget::processMouseMoveEvent(QMouseEvent* event)
{
    try {
        if (!event || !m_window)
            return;
        const QPoint position = event->pos();
        // Move events without a change of position are dropped, before any signal or picking work.
        if (position == m_window->lastMousePosition())
            return;
        // Kept in a member because the signal hands out its address. Listeners see the stored
        // value change with the next move and have to copy it if they want to keep it.
        m_currentPosition = COpenGLUtils::windowToObjectCoordinates(m_window->camera(), m_window->getGLViewport(),
                                                                    position, 0.0);
        emit currentPositionChanged(&m_currentPosition);

        if (m_manipulator) {
            bool onSelection = false;
            // Hovering is tested anew for each move, so the manipulator knows before a press
            // whether direct dragging is possible here. For other manipulators onSelection stays
            // false and does not hold the event back.
            if (auto* direct = as<IDirectObjectManipulator>(m_manipulator)) {
                CRay3D ray;
                float tolerance = 0.0f;
                pickRay(position, &ray, &tolerance);
                if (!m_editingObject)
                    onSelection = m_selectionManager && m_selectionManager->isOnSelection(ray, double(tolerance));
                else if (auto* selectable = as<ISelectableObject>(m_editingObject))
                    onSelection = selectable->isOnSelection(ray, double(tolerance));
                direct->setDirectManipulation(onSelection);
            }
            m_manipulator->mouseMoveEvent(event);
            if ((m_manipulator && m_manipulator->isOperationRunning()) || onSelection) {
                // The base handler is skipped on this path, so the last position is noted here;
                // otherwise the comparison at the top would go on using an older one.
                m_window->setLastMousePosition(position);
                return;
            }
        }

        CInputOptions* input = CVeltranoLifetimeManager::getInputOptions();
        const bool frameVisible = m_selectionFrame && m_selectionFrame->isEnabled();
        // (-1, -1) is the mark for "no button pressed", a position that the press itself does not
        // produce.
        const bool pressed = m_window->pressPosition() != QPoint(-1, -1);
        // The frame belongs to the 2D view. A frame that is already visible goes on even without a
        // press position, as long as the event still matches one of the three triggers.
        if (m_viewMode == ViewMode2D && input && m_selectionFrame && (pressed || frameVisible) &&
            (input->isTriggerSelectionFrame(event) || input->isTriggerExtendSelectionFrame(event) ||
             input->isTriggerToggleSelectionFrame(event))) {
            if (frameVisible) {
                updateSelectionFrame(position);
                return;
            }
            const QPoint press = m_window->pressPosition();
            // Small movements during a click must not open a frame. manhattanLength() adds both
            // distances: with a threshold of 4, a move from (10, 10) to (12, 13) gives 5 and
            // starts the frame.
            if ((press - position).manhattanLength() > m_dragThreshold) {
                m_frameStartPoint = press;
                // The outline of the previous frame is dropped before the new one becomes visible.
                // This event just sets the start; the rectangle is drawn with the next move.
                m_selectionFrame->clearPoints();
                m_selectionFrame->setEnabled(true);
                m_frameStartNear = unprojectWindowPoint(QPointF(press), 0.0f);
                m_frameStartFar = unprojectWindowPoint(QPointF(press), 1.0f);
                return;
            }
        }

        // Moves that neither manipulator nor frame has taken go to the window's own handling, and
        // after it to the edited object.
        m_window->baseProcessMouseMoveEvent(event);
        if (auto* editable = as<IEditableObject>(m_editingObject))
            editable->processMouseMoveEvent(event);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::processMouseMoveEvent()"));
    }
}

void CVectorEditorViewWidget::processMouseReleaseEvent(QMouseEvent* event)
{
    try {
        if (!event || !m_window)
            return;
        CInputOptions* input = CVeltranoLifetimeManager::getInputOptions();
        if (!input) {
            // Even without input options the press must end here, or later moves would look like
            // dragging.
            m_window->resetPressPosition();
            return;
        }
        const QPoint press = m_window->pressPosition();
        const QPoint release = m_window->releasePosition();
        const int distance = (press - release).manhattanLength();

        if (m_manipulator) {
            // A running operation ends with this release, which is then used up: no frame, no
            // click and no context menu follow.
            if (m_manipulator->isOperationRunning()) {
                m_manipulator->mouseReleaseEvent(event);
                m_window->resetPressPosition();
                return;
            }
            // The press may have prepared an operation that never started; it is dropped so that
            // the next moves do not continue it.
            m_manipulator->resetOperation();
        }

        // On a release Qt no longer lists the button in buttons(), so the set for the triggers is
        // built from button().
        const Qt::MouseButtons released(event->button());
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        // At most one of the three is true, in the order select, extend, toggle. If the input
        // settings let two of them match, the earlier one wins.
        const bool selectFrame = input->isTriggerSelectionFrame(released, modifiers);
        const bool extendFrame = !selectFrame && input->isTriggerExtendSelectionFrame(released, modifiers);
        const bool toggleFrame = !selectFrame && !extendFrame && input->isTriggerToggleSelectionFrame(released, modifiers);
        if ((selectFrame || extendFrame || toggleFrame) && m_selectionFrame && m_selectionFrame->isEnabled()) {
            // Hidden before its size is checked, so a frame dragged back to its start disappears
            // as well.
            m_selectionFrame->setEnabled(false);
            // A shorter distance is no frame: its start is forgotten and the release goes on as a
            // click.
            if (distance >= m_dragThreshold) {
                const QRectF rect = QRectF(QPointF(m_frameStartPoint), QPointF(release)).normalized();
                CFrustum frustum;
                // Four near corners and then four far ones, both clockwise from the top left. The
                // pairs must match, since each near corner and its far partner span one edge of
                // the volume.
                frustum.update(unprojectWindowPoint(rect.topLeft(), 0.0f), unprojectWindowPoint(rect.topRight(), 0.0f),
                               unprojectWindowPoint(rect.bottomRight(), 0.0f),
                               unprojectWindowPoint(rect.bottomLeft(), 0.0f), unprojectWindowPoint(rect.topLeft(), 1.0f),
                               unprojectWindowPoint(rect.topRight(), 1.0f),
                               unprojectWindowPoint(rect.bottomRight(), 1.0f),
                               unprojectWindowPoint(rect.bottomLeft(), 1.0f));
                m_frameStartPoint = QPoint(-1, -1);
                if (selectFrame)
                    selectInFrustum(frustum);
                else if (extendFrame)
                    extendInFrustum(frustum);
                else
                    toggleInFrustum(frustum);
                // The frame has used up the release, so it does not step the manipulator, open a
                // menu or reach the edited object.
                return;
            }
            m_frameStartPoint = QPoint(-1, -1);
        }

        // A click on the selection steps through the manipulators.
        if (input->isTriggerSelect(m_window->pressButtons(), modifiers) && distance < m_dragThreshold &&
            m_transformationMode != TransformationModeNone && selectedCount() >= 1 && markedObjectCount() >= 1 &&
            isMarkedObjectSelected() && !selectionChangedOnPress()) {
            // The cycle is move, scale, rotate and back to move. The target can refuse a step:
            // with a single raw-lines vertex whose scaling is refused, the mode stays at move and
            // the toast explains why.
            switch (m_transformationMode) {
            case TransformationModeMove:
                setTransformationMode(TransformationModeScale);
                break;
            case TransformationModeScale:
                setTransformationMode(TransformationModeRotate);
                break;
            default:
                setTransformationMode(TransformationModeMove);
                break;
            }
        }

        m_window->baseProcessMouseReleaseEvent(event);

        // A context menu needs a click; a longer drag with the same button does not open it.
        if (input->isTriggerContextMenu(m_window->pressButtons(), modifiers) && distance < m_dragThreshold) {
            // The job node is passed along when a job scene node is being edited. In object mode
            // the receiver gets null and has to look at the selection itself.
            QObject* context = nullptr;
            if (auto* jobSceneNode = qobject_cast<CJobSceneNode*>(m_editingObject.data()))
                context = jobSceneNode->jobNode();
            emit requestContextMenu(this, context, m_window->mapToGlobal(release));
        }

        // The edited object is asked for again here, as the steps before can end the editing. It
        // hears of the release after the window has finished with it.
        if (auto* editable = as<IEditableObject>(m_editingObject))
            editable->processMouseReleaseEvent(event);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::processMouseReleaseEvent()"));
    }
}

void CVectorEditorViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    try {
        if (!event)
            return;
        // One receiver gets the double click; an edited object without IEditableObject does not
        // pass it on to the manager.
        if (m_editingObject) {
            if (auto* editable = as<IEditableObject>(m_editingObject))
                editable->processMouseDoubleClickEvent(event);
        } else if (m_selectionManager) {
            m_selectionManager->processMouseDoubleClickEvent(event);
        }
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::mouseDoubleClickEvent()"));
    }
}

// ------------------------------------------------------------------ keys

void CVectorEditorViewWidget::enterEditModeByKey()
{
    if (!m_selectionManager)
        return;
    QObject* object = nullptr;
    // A sole object need not be selected first. It is marked instead, because setInteractionMode()
    // looks for a marked object before a selected one; if it is already selected, it is found that
    // way.
    if (m_selectionManager->selectableObjectCount() == 1) {
        object = m_selectionManager->firstSelectableObject();
        auto* selectable = as<ISelectableObject>(object);
        if (selectable && !selectable->isSelected())
            m_selectionManager->markObject(object);
    } else if (m_selectionManager->selectedObjectCount() == 1) {
        object = m_selectionManager->firstSelectedObject();
    }
    // Checked before the switch, since setInteractionMode() would otherwise take on edit mode
    // without having an object to edit.
    if (!as<ISelectableObject>(object) || !as<IEditableObject>(object))
        return;
    setInteractionMode(InteractionModeEdit);
}

void CVectorEditorViewWidget::writeContentsSvg()
{
    CAbstractNode* viewed = getViewedNode();
    if (!viewed || !m_jobLinesLayer)
        return;
    // The scene node is looked up by object name, so it has to carry the full name of the viewed
    // job node. findChild() searches the whole tree below the layer.
    auto* sceneNode = m_jobLinesLayer->findChild<CJobSceneNode*>(viewed->getFullName());
    if (!sceneNode)
        return;
    QString svg;
    sceneNode->writeToSVG(svg, m_pageData ? m_pageData->boundingRect() : QRectF());
    CVeltranoEnvironment* environment = CVeltranoLifetimeManager::getEnvironment();
    const QString folder = environment ? environment->appDataPath() : QString();
    // Without a data folder nothing is written, as a bare file name would end up in the current
    // directory.
    if (folder.isEmpty())
        return;
    QFile file(QDir(folder).filePath(QStringLiteral("VeContents.svg")));
    // Truncate replaces the previous export, so the file holds the latest contents alone.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(svg.toUtf8());
}

void CVectorEditorViewWidget::dumpSceneNodeInfos()
{
    if (!m_rootSceneNode)
        return;
    // Walks the whole scene for diagnosis. A node takes part in as many of the three reports as it
    // implements interfaces; the material is found on its components, not on the node.
    for (CVectorEditorSceneNode* node : m_rootSceneNode->allSubSceneNodes()) {
        if (auto* geometry = qobject_cast<IGeometryInfo*>(node))
            geometry->showGeometryInfo();
        if (auto* transformation = qobject_cast<ITransformationInfo*>(node))
            transformation->showTransformations();
        for (Qt3DCore::QComponent* component : node->components())
            if (auto* material = qobject_cast<IMaterialInfo*>(component))
                material->showMaterialInfo();
    }
}

void CVectorEditorViewWidget::keyPressEvent(QKeyEvent* event)
{
    if (!event)
        return;
    try {
        // Arrow keys on the number pad carry KeypadModifier. Without removing it they would fail
        // the exact comparisons with NoModifier, ControlModifier and ShiftModifier below.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const bool in2D = m_viewMode == ViewMode2D;
        CRawLinesSceneNode* rawLines = editedRawLines();
        switch (event->key()) {
        case Qt::Key_A:
            // The permission also brings in the 2D test, so Ctrl+A has no effect on the selection
            // in 3D.
            if (modifiers == Qt::ControlModifier && canSelectAll())
                selectAll();
            break;
        case Qt::Key_D:
            if (modifiers == Qt::ControlModifier && canDeselectAll())
                deselectAll();
            break;
        case Qt::Key_E:
            // The key enters edit mode but does not leave it; with an object already edited
            // nothing happens here, and Escape is the way out.
            if (modifiers == Qt::ControlModifier && !m_editingObject) {
                if (in2D) {
                    enterEditModeByKey();
                } else if (m_selectionManager) {
                    // The same notice as the mouse's edit trigger.
                    QObject* object = m_selectionManager->selectableObjectCount() == 1
                                          ? m_selectionManager->firstSelectableObject()
                                          : (m_selectionManager->selectedObjectCount() == 1
                                                 ? m_selectionManager->firstSelectedObject()
                                                 : nullptr);
                    // The notice appears for an object that could be edited in 2D. Otherwise
                    // changing the view mode, as the text advises, would not help.
                    if (as<ISelectableObject>(object) && as<IEditableObject>(object))
                        CToast::showToast(editIn2DOnlyText());
                }
            }
            break;
        case Qt::Key_T:
            if (modifiers == Qt::ControlModifier && m_viewedController && m_viewedController->isConnected())
                TLV_Common::CApplicationLog::instance()->info(m_viewedController->getTssInfo());
            break;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (!in2D)
                break;
            const bool left = event->key() == Qt::Key_Left;
            // Plain arrows step through whole objects here. With raw lines they step through
            // vertices, with Ctrl through paths, and with Shift they act like Up and Down. Another
            // kind of edited object does not react.
            if (!m_editingObject) {
                if (modifiers == Qt::NoModifier && m_selectionManager) {
                    if (left)
                        m_selectionManager->selectPrevious();
                    else
                        m_selectionManager->selectNext();
                }
            } else if (rawLines) {
                if (modifiers == Qt::NoModifier) {
                    if (left)
                        rawLines->selectPreviousVertex();
                    else
                        rawLines->selectNextVertex();
                } else if (modifiers == Qt::ControlModifier) {
                    if (left)
                        rawLines->selectPreviousPath();
                    else
                        rawLines->selectNextPath();
                } else if (modifiers == Qt::ShiftModifier) {
                    if (left)
                        rawLines->processKeyUp();
                    else
                        rawLines->processKeyDown();
                }
            }
            break;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (in2D && rawLines && modifiers == Qt::ShiftModifier) {
                if (event->key() == Qt::Key_Up)
                    rawLines->processKeyUp();
                else
                    rawLines->processKeyDown();
            }
            break;
        case Qt::Key_Escape:
            // Escape works outwards one step at a time. With three vertices selected the first
            // press clears them and the second leaves edit mode; in object mode it clears the
            // selection.
            if (!m_editingObject) {
                if (m_selectionManager)
                    m_selectionManager->deselectAll();
            } else if (rawLines) {
                if (rawLines->selectedCount() < 1)
                    setInteractionMode(InteractionModeObject);
                else
                    rawLines->deselectAllVertices();
            }
            break;
        case Qt::Key_F2:
            if (rawLines)
                rawLines->editSelection();
            break;
        case Qt::Key_F4:
            COpenGLUtils::showCameraInfo(m_window ? m_window->camera() : nullptr, QStringLiteral("   "));
            break;
        case Qt::Key_F5:
            requestRedraw();
            break;
        case Qt::Key_F6:
            refreshLineData();
            break;
        case Qt::Key_F7:
            zoomToAllObjects(true);
            break;
        case Qt::Key_F8:
            zoomToPage(true, QEasingCurve::InOutCubic);
            break;
        case Qt::Key_F9:
            writeContentsSvg();
            break;
        case Qt::Key_F10:
            // Both dumps are independent, so the scene tree is written even when there is no frame
            // graph.
            if (m_frameGraph)
                m_frameGraph->dumpFrameGraph();
            if (m_rootSceneNode)
                m_rootSceneNode->dumpSceneTree(0, QString());
            break;
        case Qt::Key_F11:
            dumpSceneNodeInfos();
            break;
        default:
            break;
        }
        // The window sees every key, including those handled above, so a key given a meaning here
        // keeps the one it has there.
        if (m_window)
            m_window->baseKeyPressEvent(event);
        // Accepted whether or not a case matched, so key presses in the view do not travel on to
        // its parent widgets.
        event->accept();
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::keyPressEvent()"));
    }
}
