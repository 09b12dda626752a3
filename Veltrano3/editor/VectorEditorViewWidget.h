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
#include "Veltrano3/scene/JobPreviewSceneNode.h"

#include <QColor>
#include <QEasingCurve>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QVector3D>
#include <QWidget>

#include <array>

class CCoordinateAxes2DSceneNode;
class CCoordinateAxes3DSceneNode;
class CGLWindowFrame;
class CJobPreviewSceneNode;
class CJobSceneManager;
class CPageData;
class CPolylineSceneNode;
class CTssSceneManager;
class CVectorEditorFrameGraph;
class CVectorEditorLayer;
class CVectorEditorLayerList;
class CVectorEditorSceneNode;
class CVectorEditorWindow;
class QParallelAnimationGroup;
class QPropertyAnimation;
namespace Qt3DCore {
class QEntity;
class QNode;
class QTransform;
} // namespace Qt3DCore
namespace Qt3DRender {
class QCamera;
class QPointLight;
} // namespace Qt3DRender
namespace TLV_CAL {
class CDeviceNode;
} // namespace TLV_CAL

// One entry of the layers the user can switch.
struct CVeSwitchableLayer
{
    QString name;
    Qt3DCore::QNode* node = nullptr;
    QIcon icon;
    bool dependsOnJobExecution = false;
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
                                public ISelectionModifier,
                                public IClipboardPermissions,
                                public IClipboardModifier,
                                public IRawLinesModifier,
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


    // Selection: neutral until the selection manager is wired.
    int selectableCount() override { return 0; }
    int selectedCount() override { return 0; }
    int markedObjectCount() override { return 0; }
    int selectedObjectIndex() override { return -1; }
    bool isMarkedObjectSelected() override { return false; }
    bool selectionChangedOnPress() override { return false; }
    CBox3D selectionBounds() override { return CBox3D(); }
    void invalidateSelectionBounds() override { }
    bool canSelectAll() override { return false; }
    bool canDeselectAll() override { return false; }
    bool canInvertSelection() override { return false; }
    bool canSelectNext() override { return false; }
    bool canSelectPrevious() override { return false; }
    bool canDeleteSelection() override { return false; }
    void resetSelection() override { }
    void selectAll() override { }
    void deselectAll() override { }
    // Also the raw-lines commands of the same names.
    void invertSelection() override { }
    void selectNext() override { }
    void selectPrevious() override { }
    void deleteSelection() override { }

    // Clipboard: neutral until editing is wired.
    bool canCut() override { return false; }
    bool canCopy() override { return false; }
    bool canPaste() override { return false; }
    void cut() override { }
    void copy() override { }
    void paste() override { }

    // Raw-lines commands: neutral until editing is wired.
    quint32 permissionMask() override { return 0; }
    void selectAllVertices() override { }
    void deselectAllVertices() override { }
    void selectNextVertex() override { }
    void selectPreviousVertex() override { }
    void selectNextPath() override { }
    void selectPreviousPath() override { }
    void selectPath() override { }
    void deselectPath() override { }
    void editSelection() override { }
    void clipboardCut() override { }
    void clipboardCopy() override { }
    void clipboardPaste() override { }
    void addDot() override { }
    void insertVertex() override { }
    void deleteVertex() override { }
    void newLine() override { }
    void prependLine() override { }
    void appendLine() override { }
    void split() override { }
    void join() override { }
    void open() override { }
    // Hides QObject::connect inside this class: call QObject::connect there.
    void connect() override { }
    void pathMakeFirst() override { }
    void pathMoveUp() override { }
    void pathMoveDown() override { }
    void pathMakeLast() override { }
    void pathReverse() override { }
    void pathClose() override { }
    void pathSetStartPoint() override { }
    void createFromSubnodes() override { }
    void fill() override { }
    void optimize() override { }
    void shuffle() override { }
    void setPenId() override { }
    void addOffset() override { }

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
    void setInteractionMode(VectorEditorInteractionMode) override { }
    bool isInteractionModeAllowed(VectorEditorInteractionMode mode) override { return mode == InteractionModeObject; }
    VectorEditorProjectionMode getProjectionMode() override { return m_projectionMode; }
    void setProjectionMode(VectorEditorProjectionMode mode) override;
    bool isProjectionModeAllowed(VectorEditorProjectionMode mode) override;
    VectorEditorTransformationMode getTransformationMode() override { return m_transformationMode; }
    void setTransformationMode(VectorEditorTransformationMode) override { }
    bool isTransformationModeAllowed(VectorEditorTransformationMode) override { return false; }
    VectorEditorViewMode getViewMode() override { return m_viewMode; }
    void setViewMode(VectorEditorViewMode mode) override;

    CJobSceneNode* editingObject() override { return nullptr; }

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

    // Line-order animation: neutral until it is built.
    bool isAnimationSupported() override { return false; }
    bool canStartAnimation() override { return false; }
    void startAnimation() override { }
    void stopAnimation() override { }
    bool isAnimationRunning() override { return false; }
    bool canIncreaseAnimationSpeed() override { return false; }
    void increaseAnimationSpeed() override { }
    bool canDecreaseAnimationSpeed() override { return false; }
    void decreaseAnimationSpeed() override { }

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
    // Navigator nodes dragged onto the view.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    int m_lineOrderLoopMode = 1;
    int m_lineOrderPause = 1500;
    double m_timePerVertex = 10.0;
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
    QPointer<TLV_CAL::CAbstractNode> m_watchedViewedNode;
    bool m_active = false;
};
