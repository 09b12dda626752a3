/*
 * Declares a 3D window that combines the chart's scene objects with the interaction state for its
 * sliders. Construction builds the scene, and the accessors hand out pointers to its parts, which
 * become invalid once deinit() has run. Data layers are addressed by their index in a list, while
 * sliders are managed by a separate container whose selection signal feeds back into this class.
 * Input arrives through overridden event handlers, and three of the boolean flags answer the base
 * class when it asks which camera movements are allowed.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/charts/ChartSlidersContainer.h"
#include "TLV_Common/graphics3d/Box3D.h"
#include "TLV_Common/graphics3d/Generic3DWindow.h"

#include <QColor>
#include <QList>
#include <QVector2D>

namespace Qt3DCore {
class QEntity;
}
namespace Qt3DRender {
class QCamera;
class QMaterial;
} // namespace Qt3DRender
class CChartGridSceneNode;
class CChartPlotFrameGraph;
class CChartPlotGeometry;
class CGenericChartDataSceneNode;
class CGLWindowFrame;

// The drawing surface of a chart: data layers, marker sliders and a border
// over a background colour, seen through an orthographic camera. Sliders can
// be walked with Tab/Backtab, moved with the arrow keys and dragged.
class QORWIDGETS_EXPORT CChartPlotWidget : public CGeneric3DWindow
{
    Q_OBJECT

public:
    explicit CChartPlotWidget(QScreen* screen = nullptr);
    ~CChartPlotWidget() override;

    // Already run by the constructor. Calling it again needs deinit() first, since it overwrites
    // the scene pointers without releasing what they held.
    void init();
    void deinit();

    void appendDataLayer();
    void appendFastDataLayer();
    // Out-of-range indices give null and remove nothing.
    void removeDataLayer(int index);
    CGenericChartDataSceneNode* dataLayer(int index) const;
    // Valid indices run from 0 to this count minus 1, and the count shrinks with
    // removeDataLayer().
    int dataLayerCount() const { return m_dataLayers.size(); }
    CChartPlotGeometry* geometry(int index) const;
    // The layer takes the geometry over; out-of-range indices delete it.
    void setLayerGeometry(int index, CChartPlotGeometry* geometry);
    Qt3DRender::QMaterial* material(int index) const;
    // Null after deinit(), so a pointer fetched earlier must not be kept across that call.
    CChartSlidersContainer* sliders() const { return m_sliders; }

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(QColor color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(QColor color);
    bool borderShow() const { return m_borderShow; }
    void setBorderShow(bool show);
    // These switches are off by default; a chart reacts to panning, zooming or slider input after
    // its owner turns them on. Zooming also gates the F8 key.
    void setScenePanningEnabled(bool enabled) { m_scenePanningEnabled = enabled; }
    void setSceneZoomingEnabled(bool enabled) { m_sceneZoomingEnabled = enabled; }
    void setSlidersMovementEnabled(bool enabled) { m_slidersMovementEnabled = enabled; }

    // Corners are in world units, the same units as slider positions, with minimum as the lower
    // left.
    void zoomTo(QVector2D minimum, QVector2D maximum);
    void zoomTo(const CBox3D& box);

    CChartPlotFrameGraph* frameGraph() const { return m_frameGraph; }
    Qt3DRender::QCamera* borderCamera() const { return m_borderCamera; }
    int selectedSlider() const { return m_selectedSlider; }

public slots:
    // Connected to the container in init(). Code that changes a selection goes through the
    // container and lets this slot update the index.
    void onSelectionChanged(unsigned int index, bool selected);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void processFocusInEvent(QFocusEvent* event) override;
    void processFocusOutEvent(QFocusEvent* event) override;
    void processMousePressEvent(QMouseEvent* event) override;
    void processMouseMoveEvent(QMouseEvent* event) override;
    void processMouseReleaseEvent(QMouseEvent* event) override;
    bool isSceneZoomingEnabled() override { return m_sceneZoomingEnabled; }
    bool isScenePanningEnabled() override { return m_scenePanningEnabled; }
    bool isSceneRoationEnabled() override { return m_sceneRotationEnabled; }

    void deselectCurrentSlider();
    bool selectNextSlider();
    bool selectPrevSlider();
    // Virtual so that a subclass can choose its own step. The result is a positive distance; the
    // key handler adds the sign for the direction.
    virtual float getVerticalSlidersIncrement(Qt::KeyboardModifiers modifiers);
    virtual float getHorizontalSlidersIncrement(Qt::KeyboardModifiers modifiers);

private:
    template <class Layer>
    void appendLayer();
    void handleKey(QKeyEvent* event);
    void moveSelectedSlider(CChartSlidersContainer::CHART_SLIDER_TYPE type, float delta);
    float slidersIncrement(Qt::KeyboardModifiers modifiers, int axis);
    bool isSelectedIndexValid() const;
    bool inVisibleRange(float position, CChartSlidersContainer::CHART_SLIDER_TYPE type) const;
    QVector3D mouseWorldPosition(const QPoint& position);
    void zoomToData();
    void updateBorderCameraAspect();

    CChartPlotFrameGraph* m_frameGraph = nullptr;
    Qt3DCore::QEntity* m_rootEntity = nullptr;
    Qt3DRender::QCamera* m_borderCamera = nullptr;
    CChartGridSceneNode* m_grid = nullptr;
    // Order defines the layer index. The widget deletes these nodes itself, in removeDataLayer()
    // or deinit().
    QList<CGenericChartDataSceneNode*> m_dataLayers;
    CChartSlidersContainer* m_sliders = nullptr;
    CGLWindowFrame* m_windowFrame = nullptr;
    QColor m_backgroundColor;
    bool m_borderShow = true;
    QColor m_borderColor;
    bool m_sceneZoomingEnabled = false;
    bool m_scenePanningEnabled = false;
    bool m_sceneRotationEnabled = false;
    bool m_slidersMovementEnabled = false;
    // -1 means no selection. It is written in onSelectionChanged() alone, so it mirrors the
    // container's state.
    int m_selectedSlider = -1;
    // Separate from the selection, because a slider stays selected after its drag has ended; -1
    // means no drag is running.
    int m_draggedSlider = -1;
    CChartSlidersContainer::CHART_SLIDER_TYPE m_dragType = CChartSlidersContainer::CST_UNDEFINED;
};
