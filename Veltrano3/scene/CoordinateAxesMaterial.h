#pragma once

#include <Qt3DRender/QMaterial>

#include <QMatrix4x4>
#include <QMetaObject>
#include <QVariant>

namespace Qt3DRender {
class QEffect;
class QFilterKey;
class QParameter;
class QRenderPass;
class QTechnique;
} // namespace Qt3DRender

// Places a pixel-sized axis cross in a window corner and turns it with the
// scene camera's orientation only; the letters stay upright beyond the tips.
// The owner calls init once after construction.
class CCoordinateAxesMaterial : public Qt3DRender::QMaterial
{
    Q_OBJECT
    Q_PROPERTY(float lineLength READ lineLength WRITE setLineLength NOTIFY lineLengthChanged)
    Q_PROPERTY(float halfWidth READ halfWidth WRITE setHalfWidth NOTIFY halfWidthChanged)
    Q_PROPERTY(float halfHeight READ halfHeight WRITE setHalfHeight NOTIFY halfHeightChanged)
    Q_PROPERTY(float distance READ distance WRITE setDistance NOTIFY distanceChanged)
    Q_PROPERTY(QMatrix4x4 orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)

public:
    explicit CCoordinateAxesMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CCoordinateAxesMaterial() override;

    void init();

    float lineLength() const;
    float halfWidth() const;
    float halfHeight() const;
    float distance() const;
    QMatrix4x4 orientation() const;

signals:
    void lineLengthChanged(float value);
    void halfWidthChanged(float value);
    void halfHeightChanged(float value);
    void distanceChanged(float value);
    void orientationChanged(QMatrix4x4 value);

public slots:
    void setLineLength(float value);
    void setHalfWidth(float value);
    void setHalfHeight(float value);
    void setDistance(float value);
    void setOrientation(const QMatrix4x4& value);
    void handleLineLengthChanged(QVariant var);
    void handleHalfWidthChanged(QVariant var);
    void handleHalfHeightChanged(QVariant var);
    void handleDistanceChanged(QVariant var);
    void handleOrientationChanged(QVariant var);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QParameter* m_lineLength = nullptr;
    Qt3DRender::QParameter* m_halfWidth = nullptr;
    Qt3DRender::QParameter* m_halfHeight = nullptr;
    Qt3DRender::QParameter* m_distance = nullptr;
    Qt3DRender::QParameter* m_orientation = nullptr;
    QList<QMetaObject::Connection> m_connections;
};
