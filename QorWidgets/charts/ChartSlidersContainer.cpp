/*
 * Keeps a set of chart sliders directly in vertex data, one point per slider, with no separate
 * slider objects. A vertex holds the position in x, the type in y, the selectable flag in z and
 * the selected flag in w, and the colour sits in a parallel list at the same index. Getters decode
 * these floats, setters rewrite a vertex with the requested upload mode and signal real changes.
 * Sliders are added first and then handed to the renderer by applyGeometry(); searches and hit
 * tests run over the same vertices.
 */
#include "QorWidgets/charts/ChartSlidersContainer.h"

#include "QorWidgets/charts/ChartSlidersMaterial.h"
#include "TLV_Common/graphics3d/DynamicGeometry.h"
#include "TLV_Common/util/ColorUtil.h"

#include <Qt3DRender/QGeometryRenderer>

#include <cmath>

// Material, geometry and renderer are children of this entity, so Qt's object tree deletes them
// with it; the destructor just detaches the two components.
CChartSlidersContainer::CChartSlidersContainer(Qt3DCore::QNode* parent, QObject* /*unused*/)
    : Qt3DCore::QEntity(parent)
    , m_material(new CChartSlidersMaterial(this))
    , m_geometry(new CDynamicGeometry(this))
    , m_renderer(new Qt3DRender::QGeometryRenderer(this))
{
    addComponent(m_renderer);
    m_material->init();
    m_material->setLineSmooth(true);
    m_material->setLineWidth(1.0f);
    addComponent(m_material);
    m_renderer->setPrimitiveRestartEnabled(false);
}

CChartSlidersContainer::~CChartSlidersContainer()
{
    removeComponent(m_renderer);
    removeComponent(m_material);
}

void CChartSlidersContainer::addSlider(float position, float type, const QColor& color, bool selectable,
                                       bool selected)
{
    // Colour and vertex are appended together so that both lists share one index. The new slider
    // has the last index, count() - 1, which the signal reports.
    m_geometry->appendColor(color);
    m_geometry->appendCustomVertex(QVector4D(position, type, selectable ? 1.0f : 0.0f, selected ? 1.0f : 0.0f));
    emit positionChanged(unsigned(count() - 1), position);
}

void CChartSlidersContainer::addVerticalSlider(float position, QColor color, bool selectable, bool selected)
{
    addSlider(position, 1.0f, color, selectable, selected);
}

void CChartSlidersContainer::addHorizontalSlider(float position, QColor color, bool selectable, bool selected)
{
    addSlider(position, 2.0f, color, selectable, selected);
}

// Needed after adding sliders, as the add methods merely append data and don't pass the geometry
// to the renderer.
void CChartSlidersContainer::applyGeometry()
{
    m_renderer->setPrimitiveType(Qt3DRender::QGeometryRenderer::Points);
    m_geometry->applyGeometry();
    m_renderer->setGeometry(m_geometry);
}

int CChartSlidersContainer::count() const
{
    return int(m_geometry->customVertexCount());
}

float CChartSlidersContainer::getPositionAt(unsigned int index)
{
    // The fallback of 0 looks the same as a slider standing at 0, so callers that need the
    // difference check the index against count().
    return inRange(index) ? m_geometry->customVertexAt(index).x() : 0.0f;
}

void CChartSlidersContainer::setPositionAt(unsigned int index, float position, TLV_Common::GeometryUploadMode mode)
{
    if (!inRange(index))
        return;
    QVector4D vertex = m_geometry->customVertexAt(index);
    // An unchanged position causes neither an upload nor a signal, which keeps listeners that
    // write the position back from looping.
    if (vertex.x() == position)
        return;
    vertex.setX(position);
    m_geometry->setCustomVertex(index, vertex, mode);
    emit positionChanged(index, position);
}

QColor CChartSlidersContainer::getColorAt(unsigned int index)
{
    // Checked against the colour list itself, since that is the list being read; a bad index gives
    // an invalid QColor.
    if (index >= m_geometry->colorCount())
        return QColor();
    return TLV_Common::CColorUtil::colorFromVector4D(m_geometry->colorAt(index));
}

void CChartSlidersContainer::setColorAt(unsigned int index, QColor color, TLV_Common::GeometryUploadMode mode)
{
    if (index < m_geometry->colorCount())
        m_geometry->setColor(index, TLV_Common::CColorUtil::colorToVector4D(color), mode);
}

// Decodes the type with a margin of 0.5 around the stored 1 and 2 instead of comparing floats for
// equality. The borders belong to neither type, so exactly 1.5 is undefined.
CChartSlidersContainer::CHART_SLIDER_TYPE CChartSlidersContainer::getTypeOf(float typeValue)
{
    if (typeValue > 0.5f && typeValue < 1.5f)
        return CST_VERTICAL;
    if (typeValue > 1.5f && typeValue < 2.5f)
        return CST_HORIZONTAL;
    return CST_UNDEFINED;
}

CChartSlidersContainer::CHART_SLIDER_TYPE CChartSlidersContainer::getTypeAt(unsigned int index)
{
    return inRange(index) ? getTypeOf(m_geometry->customVertexAt(index).y()) : CST_UNDEFINED;
}

bool CChartSlidersContainer::getSelectableAt(unsigned int index)
{
    return inRange(index) && m_geometry->customVertexAt(index).z() > 0.5f;
}

bool CChartSlidersContainer::getSelectedAt(unsigned int index)
{
    // A slider that isn't selectable reports unselected, even if it was added with the selected
    // flag set.
    return getSelectableAt(index) && m_geometry->customVertexAt(index).w() > 0.5f;
}

void CChartSlidersContainer::setSelectedAt(unsigned int index, bool selected, TLV_Common::GeometryUploadMode mode)
{
    // Signals go out for real changes alone, and unselectable sliders are left untouched. Other
    // sliders keep their state, so a caller wanting a single selection has to release the old one
    // itself.
    if (!getSelectableAt(index) || getSelectedAt(index) == selected)
        return;
    QVector4D vertex = m_geometry->customVertexAt(index);
    vertex.setW(selected ? 1.0f : 0.0f);
    m_geometry->setCustomVertex(index, vertex, mode);
    emit selectionChanged(index, selected);
}

int CChartSlidersContainer::getIndexOfFirstSelectedSlider()
{
    for (int i = 0; i < count(); ++i) {
        if (getSelectedAt(unsigned(i)))
            return i;
    }
    return -1;
}

// Searches upwards behind the given index without wrapping; -1 starts at the first slider. With
// three sliders of which the middle one is not selectable, 0 leads to 2, and 2 leads to -1.
int CChartSlidersContainer::getIndexOfNextSelectableSlider(int from)
{
    for (int i = qMax(from + 1, 0); i < count(); ++i) {
        if (getSelectableAt(unsigned(i)))
            return i;
    }
    return -1;
}

int CChartSlidersContainer::getIndexOfPrevSelectableSlider(int from)
{
    // With no current slider, or an index beyond the end, the search starts behind the last one:
    // for three sliders, -1 examines 2, 1 and 0. From 0 there is nothing left, and the result is
    // -1.
    const int start = (from == -1 || from > count()) ? count() : from;
    for (int i = start - 1; i >= 0; --i) {
        if (getSelectableAt(unsigned(i)))
            return i;
    }
    return -1;
}

// Returns the first slider within the tolerance, not the nearest: with vertical sliders at 2.0 and
// 2.3, a point at x = 2.25 and a tolerance of 0.5 hit index 0. The comparison is strict, so a
// tolerance of 0 finds nothing.
int CChartSlidersContainer::hitTest(const QVector3D& point, float tolerance, bool selectableOnly)
{
    for (int i = 0; i < count(); ++i) {
        const QVector4D vertex = m_geometry->customVertexAt(unsigned(i));
        const CHART_SLIDER_TYPE type = getTypeOf(vertex.y());
        if (type == CST_UNDEFINED)
            continue;
        // A vertical slider spans the height of the chart, so its distance counts in x alone, and
        // a horizontal one's in y.
        const float distance = std::fabs(vertex.x() - (type == CST_VERTICAL ? point.x() : point.y()));
        if (distance < tolerance && (!selectableOnly || vertex.z() > 0.5f))
            return i;
    }
    return -1;
}

int CChartSlidersContainer::getSliderIndexAtPosition(QVector3D point, float tolerance)
{
    return hitTest(point, tolerance, false);
}

int CChartSlidersContainer::getSelectableSliderIndexAtPosition(QVector3D point, float tolerance)
{
    return hitTest(point, tolerance, true);
}
