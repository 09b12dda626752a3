/*
 * Keeps one set of field values and derives rectangles and a matrix from them. Bulk changes by
 * readFromNode(), copyFrom() and reset() go through the setters, because these drop the cached
 * rectangles. The rectangle getters rebuild a dropped one on the next call and so are not const.
 */
#include "Veltrano3/scene/HeadProperties.h"

namespace {

// Half of a value, computed in double and stored as float.
float half(float value)
{
    return float(double(value) * 0.5);
}

// Returns whether the field changed, so that setting an equal value neither drops a cache nor
// emits a signal.
template <typename T>
bool store(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

CHeadProperties::CHeadProperties(QObject* parent)
    : QObject(parent)
{
}

// A null node leaves all values as they are. The position is not read here and keeps its value.
void CHeadProperties::readFromNode(TLV_CAL::CAbstractNode* distNode)
{
    if (!distNode)
        return;
    setRotation(distNode->valueByNameAsFloat(QStringLiteral("rotation"), 0.0f));
    setLhScale(distNode->valueByNameAsFloat(QStringLiteral("lh_scale"), 1.0f));
    setFieldScale(distNode->valueByNameAsFloat(QStringLiteral("field_scale"), 100.0f));
    setXOffset(distNode->valueByNameAsFloat(QStringLiteral("x_offset"), 0.0f));
    setYOffset(distNode->valueByNameAsFloat(QStringLiteral("y_offset"), 0.0f));
    setXField(distNode->valueByNameAsFloat(QStringLiteral("x_field"), 200.0f));
    setYField(distNode->valueByNameAsFloat(QStringLiteral("y_field"), 200.0f));
}

// Copies value by value through the setters, so changed() can be emitted up to five times, at
// times with only some of the values copied.
void CHeadProperties::copyFrom(const CHeadProperties* other)
{
    if (!other)
        return;
    setPositionX(other->m_positionX);
    setPositionY(other->m_positionY);
    setRotation(other->m_rotation);
    setLhScale(other->m_lhScale);
    setFieldScale(other->m_fieldScale);
    setXOffset(other->m_xOffset);
    setYOffset(other->m_yOffset);
    setXField(other->m_xField);
    setYField(other->m_yField);
}

void CHeadProperties::reset()
{
    setPositionX(0.0f);
    setPositionY(0.0f);
    setRotation(0.0f);
    setLhScale(1.0f);
    setFieldScale(100.0f);
    setXOffset(0.0f);
    setYOffset(0.0f);
    setXField(200.0f);
    setYField(200.0f);
}

void CHeadProperties::setLhScale(float value)
{
    if (!store(m_lhScale, value))
        return;
    m_scaledMarkFieldValid = false;
    emit changed(this);
}

void CHeadProperties::setFieldScale(float value)
{
    if (!store(m_fieldScale, value))
        return;
    m_markFieldValid = false;
    m_scaledMarkFieldValid = false;
    emit changed(this);
}

void CHeadProperties::setXOffset(float value)
{
    if (store(m_xOffset, value))
        m_clipFieldValid = false;
}

void CHeadProperties::setYOffset(float value)
{
    if (store(m_yOffset, value))
        m_clipFieldValid = false;
}

void CHeadProperties::setXField(float value)
{
    if (store(m_xField, value))
        m_clipFieldValid = false;
}

void CHeadProperties::setYField(float value)
{
    if (store(m_yField, value))
        m_clipFieldValid = false;
}

void CHeadProperties::setPositionX(float value)
{
    if (store(m_positionX, value))
        emit changed(this);
}

void CHeadProperties::setPositionY(float value)
{
    if (store(m_positionY, value))
        emit changed(this);
}

void CHeadProperties::setRotation(float value)
{
    if (store(m_rotation, value))
        emit changed(this);
}

QRectF CHeadProperties::markFieldRect()
{
    // With a field scale of 100, h is 50 and the rectangle before normalized() is (-50, 50, 100,
    // -100); after it, the top is -50 and the height +100.
    if (!m_markFieldValid) {
        const float h = half(m_fieldScale);
        m_markField = QRectF(-h, h, m_fieldScale, -m_fieldScale).normalized();
        m_markFieldValid = true;
    }
    return m_markField;
}

QRectF CHeadProperties::scaledMarkFieldRect()
{
    if (!m_scaledMarkFieldValid) {
        // A scale of zero or less is not divided by; the plain field scale is used. A field of 100
        // at scale 2 gives s = 50 and h = 25. The height stays negative here, so top is 25 and
        // bottom -25.
        const float s = m_lhScale > 0.0f ? m_fieldScale / m_lhScale : m_fieldScale;
        const float h = half(s);
        m_scaledMarkField = QRectF(-h, h, s, -s);
        m_scaledMarkFieldValid = true;
    }
    return m_scaledMarkField;
}

QRectF CHeadProperties::clipFieldRect()
{
    if (!m_clipFieldValid) {
        // With x offset 10 and x field 200 the left edge is 10 - 100 = -90 and the right edge 110.
        // The height is negative, as in scaledMarkFieldRect().
        m_clipField = QRectF(m_xOffset - half(m_xField), half(m_yField) - m_yOffset, m_xField, -m_yField);
        m_clipFieldValid = true;
    }
    return m_clipField;
}

QMatrix4x4 CHeadProperties::offsetMatrix() const
{
    QMatrix4x4 matrix;
    matrix.translate(-m_positionX, -m_positionY, 0.0f);
    return matrix;
}

