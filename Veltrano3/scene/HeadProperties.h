/*
 * Holds plain float values next to rectangles computed from them on demand. Each rectangle has its
 * own valid flag, which the setters of its inputs clear and its getter sets again. A new input to
 * a rectangle therefore needs its setter to clear that flag, or the getter keeps returning the old
 * rectangle.
 */
#pragma once

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QMatrix4x4>
#include <QObject>
#include <QRectF>

// One scan head's field geometry, read from a "dist_xy" node of the device
// root. The rectangles are cached until a value they depend on changes.
class CHeadProperties : public QObject
{
    Q_OBJECT

public:
    explicit CHeadProperties(QObject* parent = nullptr);

    void readFromNode(TLV_CAL::CAbstractNode* distNode);
    void copyFrom(const CHeadProperties* other);
    void reset();

    float lhScale() const { return m_lhScale; }
    float fieldScale() const { return m_fieldScale; }
    float xOffset() const { return m_xOffset; }
    float yOffset() const { return m_yOffset; }
    float xField() const { return m_xField; }
    float yField() const { return m_yField; }
    float positionX() const { return m_positionX; }
    float positionY() const { return m_positionY; }
    float rotation() const { return m_rotation; }

    void setLhScale(float value);
    void setFieldScale(float value);
    void setXOffset(float value);
    void setYOffset(float value);
    void setXField(float value);
    void setYField(float value);
    void setPositionX(float value);
    void setPositionY(float value);
    void setRotation(float value);

    // The mark field comes back normalized, while the other two keep a negative height for
    // positive field sizes, with top above bottom in value.
    QRectF markFieldRect();
    QRectF scaledMarkFieldRect();
    QRectF clipFieldRect();
    QMatrix4x4 offsetMatrix() const;

signals:
    void changed(QObject* sender);

private:
    // These start values are repeated in reset() and readFromNode(); change them together.
    float m_lhScale = 1.0f;
    float m_fieldScale = 100.0f;
    float m_xOffset = 0.0f;
    float m_yOffset = 0.0f;
    float m_xField = 200.0f;
    float m_yField = 200.0f;
    float m_positionX = 0.0f;
    float m_positionY = 0.0f;
    float m_rotation = 0.0f;
    bool m_scaledMarkFieldValid = false;
    QRectF m_scaledMarkField;
    bool m_markFieldValid = false;
    QRectF m_markField;
    bool m_clipFieldValid = false;
    QRectF m_clipField;
};
