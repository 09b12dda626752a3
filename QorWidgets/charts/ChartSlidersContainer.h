/*
 * Describes a Qt 3D entity that holds a plot's marker lines and finds them again by index, by
 * selection state or by a point with a tolerance. The public adders name the direction of a line,
 * while the private addSlider carries it as a float beside the position. Setters take an upload
 * mode with each change; the adders take none, and applyGeometry stands as a call of its own. Two
 * signals report position and selection by slider index.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Common/graphics3d/GeometryUploadMode.h"

#include <Qt3DCore/QEntity>

#include <QColor>
#include <QVector3D>

namespace Qt3DRender {
class QGeometryRenderer;
}
class CDynamicGeometry;
class CChartSlidersMaterial;

// Marker lines of a plot, one point per slider in one geometry: colour in
// "vertexColor", (position, type, selectable, selected) in "customVertex".
// Sliders are only ever added; out-of-range indices read neutral values and
// change nothing.
class QORWIDGETS_EXPORT CChartSlidersContainer : public Qt3DCore::QEntity
{
    Q_OBJECT

public:
    // These values travel as floats through addSlider and come back through getTypeOf, so they
    // need to stay small whole numbers, which a float holds exactly.
    enum CHART_SLIDER_TYPE
    {
        CST_UNDEFINED = 0,
        CST_VERTICAL = 1,
        CST_HORIZONTAL = 2
    };

    explicit CChartSlidersContainer(Qt3DCore::QNode* parent = nullptr, QObject* unused = nullptr);
    ~CChartSlidersContainer() override;

    void addVerticalSlider(float position, QColor color, bool selectable, bool selected);
    void addHorizontalSlider(float position, QColor color, bool selectable, bool selected);
    void applyGeometry();
    int count() const;

    float getPositionAt(unsigned int index);
    void setPositionAt(unsigned int index, float position, TLV_Common::GeometryUploadMode mode);
    QColor getColorAt(unsigned int index);
    void setColorAt(unsigned int index, QColor color, TLV_Common::GeometryUploadMode mode);
    CHART_SLIDER_TYPE getTypeAt(unsigned int index);
    bool getSelectableAt(unsigned int index);
    bool getSelectedAt(unsigned int index);
    void setSelectedAt(unsigned int index, bool selected, TLV_Common::GeometryUploadMode mode);

    int getIndexOfFirstSelectedSlider();
    int getIndexOfNextSelectableSlider(int from);
    int getIndexOfPrevSelectableSlider(int from);
    int getSliderIndexAtPosition(QVector3D point, float tolerance);
    int getSelectableSliderIndexAtPosition(QVector3D point, float tolerance);

    CChartSlidersMaterial* material() const { return m_material; }
    CDynamicGeometry* sliderGeometry() const { return m_geometry; }
    Qt3DRender::QGeometryRenderer* renderer() const { return m_renderer; }

signals:
    void positionChanged(unsigned int index, float position);
    void selectionChanged(unsigned int index, bool selected);

protected:
    CHART_SLIDER_TYPE getTypeOf(float typeValue);

private:
    void addSlider(float position, float type, const QColor& color, bool selectable, bool selected);
    // One comparison covers both ends: with three sliders 0 to 2 pass, and an int of -1 handed in
    // becomes a huge unsigned value and fails.
    bool inRange(unsigned int index) const { return index < unsigned(count()); }
    int hitTest(const QVector3D& point, float tolerance, bool selectableOnly);

    CChartSlidersMaterial* m_material;
    CDynamicGeometry* m_geometry;
    Qt3DRender::QGeometryRenderer* m_renderer;
};
