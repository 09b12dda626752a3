/*
 * Declares the 3D window that shows a controller's correction grid as three families of planes.
 * Each axis has one container node and one list of plane nodes: the X and Y lists share a node
 * class, the Z list uses its own. setDataSource() names the controller to show, showPlane() picks
 * a plane by kind and index, and setViewStyle() picks the look. Changes of the selection are
 * announced by one signal without arguments, so listeners read the selected indices and positions
 * back through the getters.
 */
#pragma once

#include "TLV_Common/graphics3d/Generic3DWindow.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QList>

namespace Qt3DCore {
class QTransform;
}
namespace Qt3DRender {
class QCamera;
}
class CCoordinateAxes3DSceneNode;
class CGLWindowFrame;
class CScanfieldCorrectionFramegraph;
class CScanfieldCorrectionGrid;
class CScanfieldCorrectionGridState;
class CSfcHorizontalPlaneSceneNode;
class CSfcLegendSceneNode;
class CSfcVerticalPlaneSceneNode;
class CVectorEditorSceneNode;

// The correction viewer's 3D window: fetches a controller's correction grid,
// shows its Z planes (dots, crosses, wireframe or solid) or its X or Y planes,
// and lets the operator select a sample with the keyboard or the mouse.
class CScanfieldCorrectionWidget : public CGeneric3DWindow
{
    Q_OBJECT

public:
    // These numbers are passed as plain int to showPlane() and planeContainer(), so the compiler
    // does not notice a caller that still uses an old numbering.
    enum EPlaneKind
    {
        XPlanes = 0,
        YPlanes = 1,
        ZPlanes = 2
    };

    explicit CScanfieldCorrectionWidget(QScreen* screen = nullptr);
    ~CScanfieldCorrectionWidget() override;

    // Fetches and shows the grid of the controller; -1 empties the view. The
    // handle already shown does nothing, also after a failed fetch.
    void setDataSource(HController handle);
    // A handle other than -1 does not prove that a grid is shown, because the handle also stays
    // current after a failed fetch.
    HController dataSource() const { return m_handle; }
    void showPlane(int planeKind, int index);
    void setViewStyle(int style);
    int viewStyle() const { return m_viewStyle; }
    void resetView(bool animated);
    void clearSelection();

    int xCount() const;
    int yCount() const;
    int zCount() const;
    int selectedX() const;
    int selectedY() const;
    int selectedZ() const;
    int xPlaneCount() const { return m_xPlanes.size(); }
    int yPlaneCount() const { return m_yPlanes.size(); }
    int zPlaneCount() const { return m_zPlanes.size(); }

    float selectedPositionX() const;
    float selectedPositionY() const;
    float selectedPositionZ() const;
    float selectedSampleX() const;
    float selectedSampleY() const;
    float selectedSampleZ() const;

    // For the dialog's and the tests' eyes.
    CScanfieldCorrectionFramegraph* framegraph() const { return m_framegraph; }
    // Returns a reference to the member list, so a caller sees later changes to it; a caller that
    // needs a fixed set has to copy the list.
    const QList<CSfcHorizontalPlaneSceneNode*>& horizontalPlanes() const { return m_zPlanes; }
    const QList<CSfcVerticalPlaneSceneNode*>& xPlanes() const { return m_xPlanes; }
    const QList<CSfcVerticalPlaneSceneNode*>& yPlanes() const { return m_yPlanes; }
    CVectorEditorSceneNode* planeContainer(int planeKind) const;
    CSfcLegendSceneNode* legend() const { return m_legend; }
    Qt3DCore::QEntity* rootNode() const;

    // The message texts of a failed fetch: cause and remedy.
    static QPair<QString, QString> fetchFailureTexts(int result);

public slots:
    void setSelectedIndexX(int value);
    void setSelectedIndexY(int value);
    void setSelectedIndexZ(int value);
    void onViewMatrixChanged();

signals:
    void selectedIndexChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void processMousePressEvent(QMouseEvent* event) override;
    // The spelling has to match the virtual function of the base class; because of override,
    // renaming it only here does not compile.
    bool isSceneRoationEnabled() override;

private:
    void init();
    void deinit();
    void clearPlanes();
    void buildPlanes();
    bool zPlanesShown() const;
    void updateLegend();
    void calculateDefaultCamera(Qt3DRender::QCamera* camera);
    void updateViewportCamera();
    void updateWindowFrameCamera();
    void applySelectionToMaterials(int x, int y);
    // A template because the Z planes are of another node class than the X and Y planes.
    template <class Node>
    void enableOnly(const QList<Node*>& planes, int index);

    HController m_handle = -1;
    CScanfieldCorrectionGridState* m_state = nullptr;
    CScanfieldCorrectionFramegraph* m_framegraph = nullptr;
    CVectorEditorSceneNode* m_root = nullptr;
    CVectorEditorSceneNode* m_content = nullptr;
    Qt3DCore::QTransform* m_contentTransform = nullptr;
    Qt3DRender::QCamera* m_viewportCamera = nullptr;
    Qt3DRender::QCamera* m_windowFrameCamera = nullptr;
    CScanfieldCorrectionGrid* m_grid = nullptr;
    CVectorEditorSceneNode* m_xContainer = nullptr;
    QList<CSfcVerticalPlaneSceneNode*> m_xPlanes;
    CVectorEditorSceneNode* m_yContainer = nullptr;
    QList<CSfcVerticalPlaneSceneNode*> m_yPlanes;
    CVectorEditorSceneNode* m_zContainer = nullptr;
    QList<CSfcHorizontalPlaneSceneNode*> m_zPlanes;
    CCoordinateAxes3DSceneNode* m_axes = nullptr;
    CSfcLegendSceneNode* m_legend = nullptr;
    CGLWindowFrame* m_windowFrame = nullptr;
    // 0 means dots in CSfcHorizontalPlaneSceneNode. A plane node itself starts at -1, so passing
    // it this 0 counts as a change and attaches its material.
    int m_viewStyle = 0;
};
