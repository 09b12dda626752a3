/*
 * Turns one job of a controller into an editable picture inside a widget, with
 * CVectorEditorViewWidget as the hub between program, window and scene. Context slots set the
 * viewed controller and node, and the window hands its mouse and key events back to the view,
 * which drives selection, editing and camera from them. Two small abstract bases stand between the
 * view and the two command interfaces whose slot names clash. The viewed controller, the edited
 * object and some other objects are held in QPointer, which turns null when they are deleted, so
 * they need a null test before use.
 */
#pragma once

#include "TLV_Common/graphics3d/Box3D.h"
#include "TLV_Common/graphics3d/Frustum.h"
#include "TLV_Common/graphics3d/GLViewport.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/interfaces/IClipboardModifier.h"
#include "Veltrano3/interfaces/IClipboardPermissions.h"
#include "Veltrano3/interfaces/IControllerContextListener.h"
#include "Veltrano3/interfaces/IDesiredControllerId.h"
#include "Veltrano3/interfaces/IDesiredNodeName.h"
#include "Veltrano3/interfaces/IEditingObject.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/interfaces/IGridDimensions.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/INodeContextListener.h"
#include "Veltrano3/interfaces/IRawLinesModifier.h"
#include "Veltrano3/interfaces/IRefreshLineData.h"
#include "Veltrano3/interfaces/ISceneNodeViewStyle.h"
#include "Veltrano3/interfaces/ISelectionBoundsrect.h"
#include "Veltrano3/interfaces/ISelectionDetails.h"
#include "Veltrano3/interfaces/ISelectionModifier.h"
#include "Veltrano3/interfaces/ISelectionPermissions.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IVectorEditorAnimation.h"
#include "Veltrano3/interfaces/IVectorEditorInteractionMode.h"
#include "Veltrano3/interfaces/IVectorEditorLayers.h"
#include "Veltrano3/interfaces/IVectorEditorPreview.h"
#include "Veltrano3/interfaces/IVectorEditorProjectionMode.h"
#include "Veltrano3/interfaces/IVectorEditorTransformationMode.h"
#include "Veltrano3/interfaces/IVectorEditorViewMode.h"
#include "Veltrano3/interfaces/IViewContextListener.h"
#include "Veltrano3/interfaces/IViewFrustum.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IWidgetData.h"
#include "Veltrano3/interfaces/IZoomHandler.h"
#include "Veltrano3/scene/GenericManipulator.h"
#include "Veltrano3/scene/JobPreviewSceneNode.h"

#include <QAbstractAnimation>
#include <QColor>
#include <QEasingCurve>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QReadWriteLock>
#include <QVector3D>
#include <QWidget>

#include <array>

// The classes declared from here on appear in this header only through pointers, plain or inside a
// container, so a declaration is enough. A source file that dereferences a pointer it got from one
// of the getters has to include the defining header itself.
class CCoordinateAxes2DSceneNode;
// The 2D and the 3D axes have a pointer each, not one pointer that changes with the view mode.
// Both start null, so coordinateAxes3D() returns null until the view has set it, whatever
// m_viewMode says.
class CCoordinateAxes3DSceneNode;
// Kept in m_windowFrame without a getter, so code outside the view cannot reach it through this
// class; a change to how it is used needs checking only in the view's own sources.
class CGLWindowFrame;
// lineOrderNodes() returns a list by value, a snapshot of plain pointers. Nodes deleted afterwards
// leave dangling entries in it, so use the list at once and do not keep it across a return to the
// event loop.
class CGraphicSceneNode;
// m_previewNode is a QPointer and becomes null when the node is deleted. QPointer converts between
// this class and QObject, which takes the complete type, so this declaration alone would not do
// for code that assigns or reads the member.
class CJobPreviewSceneNode;
// jobSceneManager() is virtual, unlike tssSceneManager(), so a derived view can supply another
// manager. Code that reads m_jobSceneManager directly goes past such an override; use the getter
// where the override has to count. During the view's constructor the getter still resolves to the
// view's own version.
class CJobSceneManager;
// pageData() is a const method but hands out a pointer to changeable data: the const covers the
// view's pointer, not the page. A caller can therefore alter the page through a const view, and
// has to expect null before the pointer is set.
class CPageData;
// The selection frame starts from one window point, but that point stands for a whole line of
// sight in the scene. The view therefore keeps its start as two scene points, m_frameStartNear at
// depth 0 and m_frameStartFar at depth 1, beside m_frameStartPoint. The last starts at (-1, -1),
// outside the window's rectangle, whose origin is (0, 0).
class CPolylineSceneNode;
// The edited object is stored as a plain QObject because its class is not fixed; editedRawLines()
// narrows it to this one. Expect null from it, since m_editingObject starts empty and empties
// itself when the object is deleted.
class CRawLinesSceneNode;
// pickRay() returns nothing and gives its result through two pointers, ray and tolerance, so the
// caller has to provide storage for both. They come from one call so that they describe the same
// window position and the same camera state; do not combine a ray with the tolerance of an earlier
// call.
class CRay3D;
// process_selectionChanged() and process_selectableObjectsChanged() take their sender as a plain
// QObject, so senders of different classes can be connected to the same slot. A slot that needs
// more than QObject offers has to cast the sender and test the result.
class CSceneNodeSelectionManager;
// process_tssSceneNodesChanged() carries no argument, so it cannot tell which nodes came or went;
// the current state has to be asked for, not taken from the signal.
class CTssSceneManager;
// Reached from outside through frameGraph(), which returns the bare pointer: null before the view
// sets it, and not cleared for a caller who kept a copy. Fetch it again instead of storing it
// beyond the view's teardown.
class CVectorEditorFrameGraph;
// Layers are addressed in two ways: by id in layerById() and layerVisibilityChanged, and by index
// in layerName(), isLayerActive() and setLayerActive(). An index is only meaningful from 0 to
// layerCount() - 1, so with a count of 4 the last one is 3. An unknown id gives null, so test the
// result of layerById() before using it.
class CVectorEditorLayer;
// This list is separate from m_switchableLayers, which has its own element type,
// CVeSwitchableLayer. An index that belongs to layerName() or layerIcon() therefore has no meaning
// here; go by the layer's id to get from one to the other.
class CVectorEditorLayerList;
// Additions to the scene are reported in steps: process_sceneNodeAddedSignal() and
// process_operationFinished() both carry an operationId. The id ties a node to its operation, so
// that the end of one operation is not taken for the end of another that overlaps it.
class CVectorEditorSceneNode;
// The 3D window is not itself a widget, so m_windowContainer holds its place inside the view. Its
// input does not come through the usual widget handlers, which is why the view offers
// windowResized(), windowShown() and the processMouse methods publicly for the window side to
// call.
class CVectorEditorWindow;
// QWidget declares keyPressEvent() protected; the view overrides it in its public section so that
// the window can pass a key event straight to it. Moving the override back to protected would
// break such calls. The same holds for mouseDoubleClickEvent().
class QKeyEvent;
// Press, move and release have names of their own instead of overriding the QWidget handlers, so a
// mouse event Qt delivers to the widget itself does not end up in them. They follow one another in
// that order and share the frame start members between calls. The event belongs to the caller and
// is valid only during the call, so copy out what a later step needs.
class QMouseEvent;
// A parallel group runs its animations at the same time, which lets several camera properties
// change together during one zoom; run one after the other they would show in-between views. In Qt
// a group owns the animations added to it and deletes them with itself.
class QParallelAnimationGroup;
// m_zoomAnimations keeps plain pointers to the single property animations, so that their start and
// end values can be set without searching a group. The list does not notice a deletion: if the
// animations go, it has to be cleared along with them.
class QPropertyAnimation;
// A sequential group plays its children one after another, as line order requires.
// m_lineOrderAnimationLock, declared beside the pointer, is recursive: stopping an animation can
// run its state-change slot synchronously, and a slot locking again in the same thread would
// otherwise wait for itself. Even so, a thread holding it for reading cannot take it for writing;
// release the read lock first.
class QSequentialAnimationGroup;
// m_fitTimer works together with m_fitBox and m_fitTicks. The box and the count have to survive
// from one tick to the next for fitIfSettled() to tell whether the drawing still changes, so they
// are members and not locals. Ticks need a running event loop and do not arrive while the view's
// thread is busy.
class QTimer;
namespace Qt3DCore {
// m_lightEntities, m_lights and m_lightTransforms are parallel arrays: one index means the same
// light in all three. Their empty braces set the pointers to null, which an array without an
// initialiser would not do. lightEntities() lists only the lights that exist, so its positions may
// differ from the array's: if only entries 1 and 2 are set, the list has size 2 and starts with
// entry 1.
class QEntity;
// This is the common base of Qt 3D entities, components and frame graph nodes.
// CVeSwitchableLayer::node uses it so that an entry can refer to whichever kind of node switches
// its layer on and off.
class QNode;
// Qt has a second QTransform, the 2D matrix class of Qt Gui. Always write the namespace here,
// since the unqualified name would pick that other class or fail to compile, depending on the
// headers included.
class QTransform;
} // namespace Qt3DCore
namespace Qt3DRender {
// The view keeps two cameras, m_viewportCamera and m_windowFrameCamera, so say which one is meant.
// gridStepForCamera() takes its camera as an argument and is not tied to either. Keep
// connectCameraSignals() and disconnectCameraSignals() in balance: an ordinary Qt connection made
// twice calls its slot twice for one change.
class QCamera;
// A Qt 3D point light has no position of its own; it shines from where the transform of its entity
// puts it. To move the light at an index, change the entry at that index in m_lightTransforms, not
// the one in m_lights, which holds properties such as colour and intensity.
class QPointLight;
} // namespace Qt3DRender
namespace TLV_CAL {
// The device slots name the controller as well as the device, so a slot can tell whether the
// device belongs to the viewed controller. Keep the TLV_CAL:: prefix in signal and slot
// signatures: connections made by name compare the written text, and a shortened type would not
// match.
class CDeviceNode;
} // namespace TLV_CAL

// One entry of the layers the user can switch.
struct CVeSwitchableLayer
{
    // QString starts out empty by itself; the raw pointer and the flag below need their
    // initialisers, because without them a default-created entry would hold indeterminate values.
    QString name;
    // The entry does not own the node. Copying an entry copies just the pointer, and unlike a
    // QPointer it is not cleared when the node is deleted, so entries have to be dropped or
    // rebuilt before their nodes go.
    Qt3DCore::QNode* node = nullptr;
    // A default QIcon is null and draws nothing, so an entry without an icon is valid. QIcon
    // shares its data between copies, which keeps returning it by value from layerIcon() cheap.
    QIcon icon;
    // False unless set, so an entry built from name, node and icon alone counts as independent of
    // job execution; a layer that does depend on it has to say so.
    bool dependsOnJobExecution = false;
};

// invertSelection and deleteSelection are both selection and raw-lines
// commands; these two bases give each interface's slot a body of its own.
class CVectorEditorSelectionCommands : public ISelectionModifier
{
public:
    // A call through an ISelectionModifier pointer lands here and goes on to
    // invertObjectSelection(), which the view implements. With final, the view cannot declare an
    // invertSelection() of its own, which would override the slot of both interfaces at once and
    // make the two commands the same. As the name comes from two bases, calling it on a
    // CVectorEditorViewWidget pointer is ambiguous and does not compile; go through the interface.
    void invertSelection() final { invertObjectSelection(); }
    // Forwards without any test, so whether there is something to delete has to be settled by the
    // caller, for instance with canDeleteSelection(), or inside deleteObjectSelection().
    void deleteSelection() final { deleteObjectSelection(); }

protected:
    // Protected, so outside callers come in through the public slot. The view overrides it in its
    // private section, which makes no difference to the virtual call. Do not call the slot from a
    // constructor or destructor of this base: the view's override is not in place then, and the
    // call would hit a pure function.
    virtual void invertObjectSelection() = 0;
    // This name and rawlinesDeleteSelection() have to stay different. With equal names and
    // signatures in both bases, one function in the view would override both hooks, and the clash
    // these bases resolve would be back.
    virtual void deleteObjectSelection() = 0;
};

// Settles only the two clashing slots and leaves the other raw-lines commands for the view to
// override directly. The view contains this base beside CVectorEditorSelectionCommands as two
// separate parts, and the type of the interface pointer decides which part a call enters.
class CVectorEditorRawLinesCommands : public IRawLinesModifier
{
public:
    // For one view v, static_cast<IRawLinesModifier*>(v)->invertSelection() ends in
    // rawlinesInvertSelection(), while the same call through ISelectionModifier ends in
    // invertObjectSelection().
    void invertSelection() final { rawlinesInvertSelection(); }
    // Both interfaces offer this call under the same name, so code holding the wrong interface
    // pointer still compiles and runs the other deletion. Check the pointer's type when changing a
    // caller.
    void deleteSelection() final { rawlinesDeleteSelection(); }

protected:
    // The slot does not look at the interaction mode, so this hook can be reached when no raw
    // lines are being edited. The implementation has to cope with that case itself.
    virtual void rawlinesInvertSelection() = 0;
    // Runs inside the slot call and returns nothing, so a caller cannot see from the call itself
    // whether anything was deleted.
    virtual void rawlinesDeleteSelection() = 0;
};

// The 2D/3D vector editor view of one job of one controller: its 3D window
// shows the job scene, the page with its grid and decorations, the machine
// models of the controller's devices and the signal-stream data, in the
// layers and passes of its own frame graph, through a content camera that
// zooms and pans. The rest of the program reaches it through its interfaces.
class CVectorEditorViewWidget : public QWidget,
                                public IGLViewport,
                                public IWidgetData,
                                public IControllerContextListener,
                                public INodeContextListener,
                                public IViewContextListener,
                                public ISelectionDetails,
                                public ISelectionBoundsrect,
                                public ISelectionPermissions,
                                public CVectorEditorSelectionCommands,
                                public IClipboardPermissions,
                                public IClipboardModifier,
                                public CVectorEditorRawLinesCommands,
                                public IEventFilterWhiteList,
                                public IViewedNode,
                                public ILockView,
                                public IDesiredNodeName,
                                public IDesiredControllerId,
                                public IFollowNodeContext,
                                public ISceneNodeViewStyle,
                                public IVectorEditorInteractionMode,
                                public IVectorEditorProjectionMode,
                                public IVectorEditorTransformationMode,
                                public IVectorEditorViewMode,
                                public IEditingObject,
                                public IGLCamera,
                                public IGridDimensions,
                                public IViewFrustum,
                                public IRefreshLineData,
                                public IVectorEditorLayers,
                                public IVectorEditorPreview,
                                public IVectorEditorAnimation,
                                public IZoomHandler,
                                public IUiTranslation
{
    Q_OBJECT
    Q_INTERFACES(IGLViewport IWidgetData IControllerContextListener INodeContextListener IViewContextListener
                     ISelectionDetails ISelectionBoundsrect ISelectionPermissions ISelectionModifier
                         IClipboardPermissions IClipboardModifier IRawLinesModifier IEventFilterWhiteList IViewedNode
                             ILockView IDesiredNodeName IDesiredControllerId IFollowNodeContext ISceneNodeViewStyle
                                 IVectorEditorInteractionMode IVectorEditorProjectionMode
                                     IVectorEditorTransformationMode IVectorEditorViewMode IEditingObject IGLCamera
                                         IGridDimensions IViewFrustum IRefreshLineData IVectorEditorLayers
                                             IVectorEditorPreview IVectorEditorAnimation IZoomHandler IUiTranslation)

public:
    explicit CVectorEditorViewWidget(QWidget* parent = nullptr);
    ~CVectorEditorViewWidget() override;

    // 0 constructed, 1 initialisation running (or failed), 2 initialised, 3 torn down.
    int initState() const { return m_initState; }
    // Tears the scene down; the destructor runs it too, a second run does nothing.
    void teardown();

    CVectorEditorWindow* window3D() const { return m_window; }
    // Whether this process can draw with OpenGL; otherwise the window stays hidden.
    static bool isOpenGLAvailable();
    virtual CJobSceneManager* jobSceneManager() const { return m_jobSceneManager; }
    CTssSceneManager* tssSceneManager() const { return m_tssSceneManager; }
    CPageData* pageData() const { return m_pageData; }
    CVectorEditorFrameGraph* frameGraph() const { return m_frameGraph; }
    CVectorEditorSceneNode* rootSceneNode() const { return m_rootSceneNode; }
    CVectorEditorLayerList* layerList() const { return m_layerList; }
    // The layer of that id ("JobLines", "MachineModel", ...), or null.
    CVectorEditorLayer* layerById(const QString& id) const;
    CCoordinateAxes2DSceneNode* coordinateAxes2D() const { return m_coordinateAxes2D; }
    CCoordinateAxes3DSceneNode* coordinateAxes3D() const { return m_coordinateAxes3D; }
    Qt3DRender::QCamera* viewportCamera() const { return m_viewportCamera; }
    Qt3DRender::QCamera* windowFrameCamera() const { return m_windowFrameCamera; }
    QStringList activeLayerNames() const { return m_activeLayerNames; }
    TLV_CAL::CAbstractSystemController* viewedController() const { return m_viewedController; }
    // The light entities that exist (key, fill, back), created with the first model.
    QList<Qt3DCore::QEntity*> lightEntities() const;
    bool isFirstShowDone() const { return m_firstShowDone; }
    QParallelAnimationGroup* zoomAnimationGroup() const { return m_zoomAnimationGroup; }

    // IGLViewport: the window's rectangle at (0, 0).
    QRect getGLViewport() override;

    // IWidgetData: the saved state in the layout file (VectorEditorViewWidgetContext.cpp).
    QByteArray getWidgetData() const override;
    bool setWidgetData(const QByteArray& data, int version) override;


    // Selection, clipboard and raw-lines commands: forwarded to the edited
    // object in edit mode, otherwise to the selection manager.
    int selectableCount() override;
    int selectedCount() override;
    int markedObjectCount() override;
    int selectedObjectIndex() override;
    bool isMarkedObjectSelected() override;
    bool selectionChangedOnPress() override;
    CBox3D selectionBounds() override;
    void invalidateSelectionBounds() override;
    bool canSelectAll() override;
    bool canDeselectAll() override;
    bool canInvertSelection() override;
    bool canSelectNext() override;
    bool canSelectPrevious() override;
    bool canDeleteSelection() override;
    void resetSelection() override;
    void selectAll() override;
    void deselectAll() override;
    void selectNext() override;
    void selectPrevious() override;

    bool canCut() override;
    bool canCopy() override;
    bool canPaste() override;
    void cut() override;
    void copy() override;
    void paste() override;

    quint32 permissionMask() override { return 0xFFFFFFFFu; }
    void selectAllVertices() override;
    void deselectAllVertices() override;
    void selectNextVertex() override;
    void selectPreviousVertex() override;
    void selectNextPath() override;
    void selectPreviousPath() override;
    void selectPath() override;
    void deselectPath() override;
    void editSelection() override;
    void clipboardCut() override;
    void clipboardCopy() override;
    void clipboardPaste() override;
    void addDot() override;
    void insertVertex() override;
    void deleteVertex() override;
    void newLine() override;
    void prependLine() override;
    void appendLine() override;
    void split() override;
    void join() override;
    void open() override;
    // Hides QObject::connect inside this class: call QObject::connect there.
    void connect() override;
    void pathMakeFirst() override;
    void pathMoveUp() override;
    void pathMoveDown() override;
    void pathMakeLast() override;
    void pathReverse() override;
    void pathClose() override;
    void pathSetStartPoint() override;
    void createFromSubnodes() override;
    void fill() override;
    void optimize() override;
    void shuffle() override;
    void setPenId() override;
    void addOffset() override;

    QStringList getClassNamesWhiteList() const override;

    TLV_CAL::CAbstractNode* getViewedNode() const override;
    void setViewedNode(TLV_CAL::CAbstractNode* node) override;
    void setViewedController(TLV_CAL::CAbstractSystemController* controller);

    bool isViewLocked() const override { return m_viewLocked; }
    void setViewLocked(bool locked) override;
    QString getDesiredNodeName() const override { return m_desiredNodeName; }
    QString getDesiredControllerId() const override { return m_desiredControllerId; }
    bool isFollowingNodeContext() const override { return m_followNodeContext; }
    void setFollowNodeContext(bool follow) override;

    // Styles of the job-line nodes, read from the options at every call.
    QColor standardPenColor() override;
    QColor selectedColor() override;
    QColor inactiveColor() override;
    bool isHighlightShown() override;
    QColor highlightColor() override;
    bool isLineStartPointShown() override;
    QColor lineStartPointColor() override;
    int lineStartPointSize() override;
    bool isLineEndPointArrowShown() override;
    QColor lineEndPointArrowColor() override;
    int lineEndPointArrowLength() override;
    int lineEndPointArrowWidth() override;
    QColor previewHeadLineColor() override;
    QColor previewJumpLineColor() override;
    QColor previewTailLineColor() override;
    QColor previewMainLineColor() override;

    // Modes
    VectorEditorInteractionMode getInteractionMode() override { return m_interactionMode; }
    void setInteractionMode(VectorEditorInteractionMode mode) override;
    bool isInteractionModeAllowed(VectorEditorInteractionMode mode) override;
    VectorEditorProjectionMode getProjectionMode() override { return m_projectionMode; }
    void setProjectionMode(VectorEditorProjectionMode mode) override;
    bool isProjectionModeAllowed(VectorEditorProjectionMode mode) override;
    VectorEditorTransformationMode getTransformationMode() override { return m_transformationMode; }
    void setTransformationMode(VectorEditorTransformationMode mode) override;
    bool isTransformationModeAllowed(VectorEditorTransformationMode mode) override;
    VectorEditorViewMode getViewMode() override { return m_viewMode; }
    void setViewMode(VectorEditorViewMode mode) override;

    CJobSceneNode* editingObject() override;

    Qt3DRender::QCamera* getGLCamera() override;

    // Grid dimensions
    double gridStep() override { return m_gridStep; }
    double minorGridStep() override { return m_minorGridStep; }
    double gridSubdivision() override { return m_gridSubdivision; }
    QVector3D gridOrigin() override { return m_gridOrigin; }
    QVector3D minorGridOrigin() override { return m_minorGridOrigin; }
    QVector3D worldTopLeft() const { return m_worldTopLeft; }
    QVector3D worldBottomRight() const { return m_worldBottomRight; }
    void updateGridDimensions();
    double gridStepForCamera(Qt3DRender::QCamera* camera);

    CFrustum* getViewFrustum() override { return &m_contentFrustum; }

    void refreshLineData() override;

    // Switchable layers
    int layerCount() override;
    QString layerName(int index) override;
    bool isLayerActive(int index) override;
    void setLayerActive(int index, bool active) override;
    QIcon layerIcon(int index) override;
    QList<CVeSwitchableLayer>& getSwitchableLayersList();

    // Job preview: the view builds no preview layer, so these answer neutrally.
    void startPreviewUpdate() override;
    void abortPreviewUpdate() override;
    bool isPreviewUpdating() override;
    bool isPreviewVisible() override;
    CJobPreviewSceneNode* jobPreviewNode();

    // Line-order animation: the job-line nodes drawn up vertex by vertex in
    // the order the controller marks them.
    bool isAnimationSupported() override { return true; }
    bool canStartAnimation() override;
    void startAnimation() override;
    void stopAnimation() override;
    bool isAnimationRunning() override;
    bool canIncreaseAnimationSpeed() override;
    void increaseAnimationSpeed() override;
    bool canDecreaseAnimationSpeed() override;
    void decreaseAnimationSpeed() override;
    // The running animation, or null.
    QSequentialAnimationGroup* lineOrderAnimation() const { return m_lineOrderAnimation; }
    // 1: endless loop with a pause after each pass; otherwise one pass.
    int lineOrderLoopMode() const { return m_lineOrderLoopMode; }
    void setLineOrderLoopMode(int mode) { m_lineOrderLoopMode = mode; }
    int lineOrderPause() const { return m_lineOrderPause; }
    void setLineOrderPause(int milliseconds) { m_lineOrderPause = milliseconds; }
    double timePerVertex() const { return m_timePerVertex; }
    void setTimePerVertex(double milliseconds) { m_timePerVertex = milliseconds; }

    // Zoom
    void zoomIn() override;
    void zoomOut() override;
    void zoomToSelection() override;
    void zoomToAllObjects() override;
    void zoomToPage() override;
    virtual void zoom(int steps, QPoint position, bool animated);
    void zoomToBounds(const CBox3D& box, bool animated, QEasingCurve curve);
    void zoomToAllObjects(bool animated);
    void zoomToSelection(bool animated);
    void zoomToPage(bool animated, QEasingCurve curve);
    bool setViewToXYPlane(bool notifyWhenFinished);

    // Machine models and lights
    void updateMachineModels(TLV_CAL::CAbstractSystemController* controller);
    void updateLights();

    virtual bool isHighlightedNode(TLV_CAL::CAbstractNode* node);
    void updateHighlighting();
    void updateJobLinesLayerState();

    void clearTssSceneData();
    // Redraws; called by name after the preferences dialog.
    Q_INVOKABLE void applyPreferences();
    // How often the preferences were applied.
    int preferencesReadCount() const { return m_preferencesReadCount; }

    // The name assistive tools read.
    void retranslateUi() override { setAccessibleName(tr("Vector Editor")); }

    // From the window and its container.
    void windowResized(const QSize& size, const QSize& oldSize);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void windowShown();

    // ---- Context, lock, drop and saved state (VectorEditorViewWidgetContext.cpp)
    bool isActiveView() const { return m_active; }
    // Emits the single selected job object as the resource context.
    void updateResourceContext();
    // Navigator nodes dragged onto the view.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // ---- Interaction: the selection manager, edit mode, the manipulator of
    // the transformation mode, mouse and keys.
    CSceneNodeSelectionManager* selectionManager() const { return m_selectionManager; }
    CGenericManipulator* manipulator() const { return m_manipulator; }
    QObject* editedObject() const { return m_editingObject; }
    CPolylineSceneNode* selectionFrame() const { return m_selectionFrame; }
    QVector3D currentPosition() const { return m_currentPosition; }
    // Frame selection in edit mode by the edited object, else by the manager.
    virtual void selectInRect(const QRectF& rect);
    virtual void deselectInRect(const QRectF& rect);
    virtual void extendInRect(const QRectF& rect);
    virtual void toggleInRect(const QRectF& rect);
    virtual void selectInFrustum(const CFrustum& frustum);
    virtual void deselectInFrustum(const CFrustum& frustum);
    virtual void extendInFrustum(const CFrustum& frustum);
    virtual void toggleInFrustum(const CFrustum& frustum);
    // The window hands its input here; the view calls the window's own
    // navigation around its selection and editing.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void processMousePressEvent(QMouseEvent* event);
    void processMouseMoveEvent(QMouseEvent* event);
    void processMouseReleaseEvent(QMouseEvent* event);

public slots:
    void process_selectionChanged(QObject* sender);
    void process_selectableObjectsChanged(QObject* sender);
    void process_editingNodeDestroying(QObject* sender);

private:
    // The object's interface; null for a null object or one without it.
    template <class Interface>
    static Interface* as(QObject* object)
    {
        // qobject_cast asks the object's meta-object for the interface, so the interface has to be
        // declared to Qt and the object's class has to list it in Q_INTERFACES; a class that
        // merely inherits it gives null. An object already inside its QObject destructor answers
        // as a plain QObject and gives null too. The result neither owns nor guards the object, so
        // use it at once and ask again later instead of storing it.
        return object ? qobject_cast<Interface*>(object) : nullptr;
    }

    void invertObjectSelection() override;
    void deleteObjectSelection() override;
    void rawlinesInvertSelection() override;
    void rawlinesDeleteSelection() override;
    void createSelectionManager();
    void teardownInteraction();
    void removeManipulator(QObject* target);
    void connectEditingObject(QObject* object);
    void disconnectEditingObject(QObject* object);
    void enterEditModeByKey();
    void writeContentsSvg();
    void dumpSceneNodeInfos();
    QObject* manipulableTarget() const;
    CRawLinesSceneNode* editedRawLines() const;
    // Scene point of a window point at depth 0 (near) or 1 (far).
    QVector3D unprojectWindowPoint(const QPointF& point, float depth) const;
    QPointF projectScenePoint(const QVector3D& point) const;
    void pickRay(const QPoint& position, CRay3D* ray, float* tolerance) const;
    void updateSelectionFrame(const QPoint& position);

    CSceneNodeSelectionManager* m_selectionManager = nullptr;
    QPointer<QObject> m_editingObject;
    QList<QMetaObject::Connection> m_editingConnections;
    QPointer<CGenericManipulator> m_manipulator;
    QPoint m_frameStartPoint{-1, -1};
    QVector3D m_frameStartNear;
    QVector3D m_frameStartFar;
    int m_dragThreshold = 3;

signals:
    void classNamesWhiteListChanged(QObject* sender);
    void currentPositionChanged(QVector3D* pPosition);
    void selectionChanged(QObject* sender);
    void selectableObjectsChanged(QObject* sender);
    void pixelDimensionsChanged(QObject* sender);
    void gridDimensionsChanged(QObject* sender);
    void previewStateChanged(QObject* sender, bool isUpdating);
    void animationStateChanged(QObject* sender, bool isRunning);
    void viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode, TLV_CAL::CAbstractNode* previousViewedNode);
    void viewModeChanged(VectorEditorViewMode currentMode, VectorEditorViewMode previousMode);
    void projectionModeChanged(VectorEditorProjectionMode currentMode, VectorEditorProjectionMode previousMode);
    void interactionModeChanged(VectorEditorInteractionMode currentMode, VectorEditorInteractionMode previousMode);
    void transformationModeChanged(VectorEditorTransformationMode currentMode,
                                   VectorEditorTransformationMode previousMode);
    void viewLockStateChanged(bool currentState);
    void followNodeContextStateChanged(bool currentState);
    void performJobNodesTranslate(TLV_CAL::CAbstractNode* pViewedNode, QList<TLV_CAL::CAbstractNode*> nodesToChange,
                                  QPointF offset);
    void performJobNodesRotate(TLV_CAL::CAbstractNode* pViewedNode, QList<TLV_CAL::CAbstractNode*> nodesToChange,
                               float angle, QPointF rotationCenter);
    void performJobNodesScale(TLV_CAL::CAbstractNode* pViewedNode, QList<TLV_CAL::CAbstractNode*> nodesToChange,
                              QPointF scale, QPointF origin);
    void performJobNodesSlant(TLV_CAL::CAbstractNode* pViewedNode, QList<TLV_CAL::CAbstractNode*> nodesToChange,
                              QPointF slantFactors, QPointF slantOrigin);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint position);
    void resourceContextChanged(TLV_CAL::CAbstractSystemController* newControllerContext,
                                TLV_CAL::CAbstractNode* newNodeContext);
    void layerVisibilityChanged(QObject* sender, QString id, bool state);

public slots:
    // Context listeners; the shell connects them by name.
    void onControllerContextChanged(TLV_CAL::CAbstractSystemController* currentContext,
                                    TLV_CAL::CAbstractSystemController* previousContext) override;
    void onNodeContextChanged(TLV_CAL::CAbstractNode* currentContext, TLV_CAL::CAbstractNode* previousContext) override;
    void onViewContextChanged(QWidget* currentContext, QWidget* previousContext) override;
    void process_nodeDestroying(QObject* sender);
    void process_activeStateChanged(bool newActiveState);
    void process_mainWindowClosing();
    // Overlay classes reach the scene nodes as they are created; the view itself keeps none.
    void process_OverlayAdded(QMetaObject) { }
    void process_OverlayRemoving(QMetaObject) { }
    void process_sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);
    void process_operationFinished(uint operationId, CVectorEditorSceneNode* pSceneNode);
    void process_tssSceneNodesChanged();
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void process_systemControllerDestroying(TLV_CAL::CAbstractSystemController* sender);
    void process_deviceCreated(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* pDeviceNode);
    void process_deviceDeleted(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* pDeviceNode);
    void process_veltranoOptionsVePageBackColorChanged();
    void process_veltranoOptionsVePaintModeChanged();
    void layerUpdated();
    void onViewMatrixChanged();
    void onProjectionMatrixChanged(const QMatrix4x4& projectionMatrix);
    void onSetViewToXYPlaneFinished();
    void process_lineOrderAnimationDestroyed(QObject* sender);
    void process_lineOrderAnimationStateChanged(QAbstractAnimation::State newState,
                                                QAbstractAnimation::State oldState);

private:
    void init();
    void createOptionConnections();
    void destroyOptionConnections();
    void createControllerListConnections();
    void createControllerConnections(TLV_CAL::CAbstractSystemController* controller);
    void destroyControllerConnections(TLV_CAL::CAbstractSystemController* controller);
    void initZoomAnimations();
    void connectCameraSignals();
    void disconnectCameraSignals();
    void updateViewportCamera();
    void updateWindowFrameCamera();
    void updateLightPlacement();
    void requestRedraw();
    // Window width and height in pixels, as float.
    float windowWidthF() const;
    float windowHeightF() const;
    void reportException(const QString& place);

    int m_initState = 0;
    CPageData* m_pageData = nullptr;
    CJobSceneManager* m_jobSceneManager = nullptr;
    CTssSceneManager* m_tssSceneManager = nullptr;
    QPointer<TLV_CAL::CAbstractNode> m_nodeContext;
    QPointer<TLV_CAL::CAbstractSystemController> m_viewedController;
    bool m_viewLocked = false;
    bool m_followNodeContext = false;
    QString m_desiredNodeName;
    QString m_desiredControllerId;
    QStringList m_activeLayerNames;
    CVectorEditorWindow* m_window = nullptr;
    QWidget* m_windowContainer = nullptr;
    CVectorEditorFrameGraph* m_frameGraph = nullptr;
    CVectorEditorSceneNode* m_rootSceneNode = nullptr;
    Qt3DRender::QCamera* m_viewportCamera = nullptr;
    Qt3DRender::QCamera* m_windowFrameCamera = nullptr;
    CFrustum m_contentFrustum;
    QList<CVeSwitchableLayer> m_switchableLayers;
    bool m_switchableLayersValid = false;
    CVectorEditorLayerList* m_layerList = nullptr;
    CVectorEditorLayer* m_backgroundLayer = nullptr;
    CVectorEditorLayer* m_backdropLayer = nullptr;
    CVectorEditorLayer* m_gridLayer = nullptr;
    CVectorEditorLayer* m_backgroundDecorationLayer = nullptr;
    CVectorEditorLayer* m_jobLinesLayer = nullptr;
    CVectorEditorLayer* m_tssDataLayer = nullptr;
    CVectorEditorLayer* m_machineModelLayer = nullptr;
    CVectorEditorLayer* m_contentDecorationLayer = nullptr;
    CVectorEditorLayer* m_viewportLayer = nullptr;
    CCoordinateAxes2DSceneNode* m_coordinateAxes2D = nullptr;
    CCoordinateAxes3DSceneNode* m_coordinateAxes3D = nullptr;
    CPolylineSceneNode* m_selectionFrame = nullptr;
    CGLWindowFrame* m_windowFrame = nullptr;
    std::array<Qt3DCore::QEntity*, 3> m_lightEntities{};
    std::array<Qt3DRender::QPointLight*, 3> m_lights{};
    std::array<Qt3DCore::QTransform*, 3> m_lightTransforms{};
    CVectorEditorSceneNode* m_previewLayer = nullptr;
    QPointer<CJobPreviewSceneNode> m_previewNode;
    QParallelAnimationGroup* m_zoomAnimationGroup = nullptr;
    QList<QPropertyAnimation*> m_zoomAnimations;
    // Line-order animation
    void retimeLineOrderAnimation(double newTimePerVertex, double oldTimePerVertex);
    void discardLineOrderAnimation();
    QList<CGraphicSceneNode*> lineOrderNodes() const;
    QSequentialAnimationGroup* m_lineOrderAnimation = nullptr;
    QReadWriteLock m_lineOrderAnimationLock{QReadWriteLock::Recursive};
    int m_lineOrderLoopMode = 1;
    int m_lineOrderPause = 1500;
    double m_timePerVertex = 10.0;
    static constexpr double m_minTimePerVertex = 0.5;
    static constexpr double m_maxTimePerVertex = 50.0;
    QVector3D m_currentPosition;
    VectorEditorViewMode m_viewMode = ViewMode2D;
    VectorEditorProjectionMode m_projectionMode = ProjectionModeParallel;
    VectorEditorInteractionMode m_interactionMode = InteractionModeObject;
    VectorEditorTransformationMode m_transformationMode = TransformationModeNone;
    bool m_firstShowDone = false;
    QSize m_handledWindowSize;
    double m_gridPixelSpacing = 75.0;
    double m_gridSubdivision = 10.0;
    double m_gridStep = 0.0;
    double m_minorGridStep = 0.0;
    QVector3D m_gridOrigin;
    QVector3D m_minorGridOrigin;
    QVector3D m_worldTopLeft;
    QVector3D m_worldBottomRight;
    int m_preferencesReadCount = 0;

    // ---- Context, lock, drop and saved state (VectorEditorViewWidgetContext.cpp)
    // The viewed node and controller as a node context gives them.
    void applyNodeContext(TLV_CAL::CAbstractNode* context);
    // Follows the viewed node's destruction; the job scene manager may let
    // go of it first.
    void watchViewedNode(TLV_CAL::CAbstractNode* node);
    // The viewed node went away; a locked view keeps the names to find it again.
    void forgetViewedNode();
    void acceptDisplayableDrag(QDropEvent* event);
    // A locked view's node again after its controller connected, once the tree is complete.
    void showDesiredNodeOnceTreeComplete(TLV_CAL::CAbstractSystemController* controller, int attempt);
    // Shows the restored node, fitted to the view once its lines have come.
    void showRestoredNode(TLV_CAL::CAbstractNode* node);
    // A restored view fits what it shows once the drawing has settled.
    void fitOnceDrawn();
    void fitIfSettled();
    // A lock to a node that is gone holds an empty view: it is released, with a note.
    void releaseLostLock(QString nodeName, const QString& controllerName, bool entryGone = false);
    QPointer<TLV_CAL::CAbstractNode> m_watchedViewedNode;
    QTimer* m_fitTimer = nullptr;
    CBox3D m_fitBox;
    int m_fitTicks = 0;
    bool m_active = false;
};
