/*
 * Declares a ready-made viewport node that is put to use in three steps: construct it, give it a
 * surface and its three cameras, and attach its layers to scene entities. The constructor builds
 * the whole tree, and the setters merely forward to single nodes in it, so they can be called in
 * any order and again later. Scene code needs nothing but the layer getters to choose the pass in
 * which an entity is drawn. The dump methods only read the tree.
 */
#pragma once

#include <Qt3DRender/QViewport>

#include <QColor>

namespace Qt3DCore {
class QEntity;
class QNode;
} // namespace Qt3DCore
namespace Qt3DRender {
// Forward declarations are enough here because these types appear only as pointers; the base class
// QViewport needs its full definition.
class QBlendEquation;
class QBlendEquationArguments;
class QCameraSelector;
class QClearBuffers;
class QCullFace;
class QDepthTest;
class QLayer;
class QLayerFilter;
class QNoDraw;
class QRenderStateSet;
class QRenderSurfaceSelector;
} // namespace Qt3DRender

// The vector editor's frame graph: a clear pass, eight content passes under
// the content camera, the coordinate-axes pass under the viewport camera and
// the window frame under its own camera, each pass selecting one recursive
// layer. The frame graph owns the layers; the view hands them to its layer
// nodes, so whatever is placed below a layer node is drawn in that pass.
class CVectorEditorFrameGraph : public Qt3DRender::QViewport
{
    Q_OBJECT

public:
    // A parent takes ownership, as with any QNode; without one the creator must delete the frame
    // graph or hand it on.
    explicit CVectorEditorFrameGraph(Qt3DCore::QNode* parent = nullptr);
    ~CVectorEditorFrameGraph() override;

    // Takes a QObject because Qt3D accepts both windows and offscreen surfaces here.
    void setSurface(QObject* surface);
    void setClearColor(const QColor& color);
    // The three cameras are independent: each goes to its own selector and affects only the passes
    // below it.
    void setContentCamera(Qt3DCore::QEntity* camera);
    void setViewportCamera(Qt3DCore::QEntity* camera);
    void setWindowFrameCamera(Qt3DCore::QEntity* camera);

    // The getters return the same pointer for the whole life of the frame graph and never null, as
    // the constructor creates every layer. Ownership stays here, so callers must not delete a
    // layer.
    Qt3DRender::QLayer* backgroundLayer() const { return m_backgroundLayer; }
    Qt3DRender::QLayer* backdropLayer() const { return m_backdropLayer; }
    Qt3DRender::QLayer* gridLayer() const { return m_gridLayer; }
    Qt3DRender::QLayer* backgroundDecorationLayer() const { return m_backgroundDecorationLayer; }
    Qt3DRender::QLayer* jobLinesLayer() const { return m_jobLinesLayer; }
    Qt3DRender::QLayer* tssDataLayer() const { return m_tssDataLayer; }
    Qt3DRender::QLayer* machineModelLayer() const { return m_machineModelLayer; }
    Qt3DRender::QLayer* contentDecorationLayer() const { return m_contentDecorationLayer; }
    Qt3DRender::QLayer* viewportLayer() const { return m_viewportLayer; }
    Qt3DRender::QLayer* windowFrameLayer() const { return m_windowFrameLayer; }

    // Writes the tree below the frame graph to the debug output.
    void dumpFrameGraph();

    // "<object name or class name>, Id = <Qt3D id>"; empty for null.
    static QString nodeDescription(Qt3DCore::QNode* node);

private:
    // Prints the descendants of 'node', not the node itself, which is why dumpFrameGraph() writes
    // the root's line first.
    void dumpChildren(Qt3DCore::QNode* node, const QString& prefix);

    // All the pointers below are set once in the constructor and owned through the QObject parent
    // chain, so none is deleted by hand.
    Qt3DRender::QRenderSurfaceSelector* m_surfaceSelector = nullptr;
    Qt3DRender::QClearBuffers* m_clearBuffer = nullptr;
    // Ends the clear branch; it has to stay that branch's leaf, or the clear pass would start
    // drawing entities.
    Qt3DRender::QNoDraw* m_noDraw = nullptr;
    Qt3DRender::QCameraSelector* m_contentCameraSelector = nullptr;
    Qt3DRender::QRenderStateSet* m_backdropRenderStateSet = nullptr;
    Qt3DRender::QLayerFilter* m_backdropLayerFilter = nullptr;
    Qt3DRender::QRenderStateSet* m_backgroundDecorationRenderStateSet = nullptr;
    Qt3DRender::QDepthTest* m_backgroundDecorationDepthTest = nullptr;
    Qt3DRender::QLayerFilter* m_backgroundDecorationLayerFilter = nullptr;
    // Shared by the job lines and TSS data filters below, unlike the other sets, which serve one
    // pass each.
    Qt3DRender::QRenderStateSet* m_contentRenderStateSet = nullptr;
    Qt3DRender::QDepthTest* m_contentDepthTest = nullptr;
    Qt3DRender::QLayerFilter* m_jobLinesLayerFilter = nullptr;
    Qt3DRender::QLayerFilter* m_tssDataLayerFilter = nullptr;
    Qt3DRender::QRenderStateSet* m_backgroundRenderStateSet = nullptr;
    Qt3DRender::QDepthTest* m_backgroundDepthTest = nullptr;
    Qt3DRender::QLayerFilter* m_backgroundLayerFilter = nullptr;
    Qt3DRender::QRenderStateSet* m_gridRenderStateSet = nullptr;
    Qt3DRender::QDepthTest* m_gridDepthTest = nullptr;
    Qt3DRender::QLayerFilter* m_gridLayerFilter = nullptr;
    Qt3DRender::QRenderStateSet* m_machineModelRenderStateSet = nullptr;
    Qt3DRender::QDepthTest* m_machineModelDepthTest = nullptr;
    Qt3DRender::QCullFace* m_machineModelCullFace = nullptr;
    Qt3DRender::QLayerFilter* m_machineModelLayerFilter = nullptr;
    Qt3DRender::QRenderStateSet* m_contentDecorationRenderStateSet = nullptr;
    Qt3DRender::QLayerFilter* m_contentDecorationLayerFilter = nullptr;
    Qt3DRender::QCameraSelector* m_viewportCameraSelector = nullptr;
    Qt3DRender::QRenderStateSet* m_viewportRenderStateSet = nullptr;
    Qt3DRender::QLayerFilter* m_viewportLayerFilter = nullptr;
    Qt3DRender::QCameraSelector* m_windowFrameCameraSelector = nullptr;
    Qt3DRender::QLayerFilter* m_windowFrameLayerFilter = nullptr;
    // Lies below its layer filter, the reverse of the other branches, so this set is the leaf of
    // its pass.
    Qt3DRender::QRenderStateSet* m_windowFrameRenderStateSet = nullptr;
    Qt3DRender::QBlendEquation* m_windowFrameBlendEquation = nullptr;
    Qt3DRender::QBlendEquationArguments* m_windowFrameBlendEquationArguments = nullptr;

    // Parented to the frame graph itself, not to the filters that refer to them.
    Qt3DRender::QLayer* m_backgroundLayer = nullptr;
    Qt3DRender::QLayer* m_backdropLayer = nullptr;
    Qt3DRender::QLayer* m_gridLayer = nullptr;
    Qt3DRender::QLayer* m_backgroundDecorationLayer = nullptr;
    Qt3DRender::QLayer* m_jobLinesLayer = nullptr;
    Qt3DRender::QLayer* m_tssDataLayer = nullptr;
    Qt3DRender::QLayer* m_machineModelLayer = nullptr;
    Qt3DRender::QLayer* m_contentDecorationLayer = nullptr;
    Qt3DRender::QLayer* m_viewportLayer = nullptr;
    Qt3DRender::QLayer* m_windowFrameLayer = nullptr;
};
