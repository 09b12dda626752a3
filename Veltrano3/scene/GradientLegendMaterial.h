#pragma once

#include <Qt3DRender/QMaterial>

#include <QList>
#include <QMetaObject>
#include <QVariant>

namespace Qt3DRender {
class QAbstractTexture;
class QBlendEquationArguments;
class QEffect;
class QFilterKey;
class QParameter;
class QRenderPass;
class QTechnique;
class QTexture2D;
} // namespace Qt3DRender

// Draws the legend's picture into a corner of the viewport (1 top right,
// 2 top left, 3 bottom left, any other bottom right) at its pixel size,
// blended by the picture's alpha. The owner calls initTechnique once right
// after construction.
class CGradientLegendMaterial : public Qt3DRender::QMaterial
{
    Q_OBJECT
    Q_PROPERTY(int imageWidth READ imageWidth WRITE setImageWidth NOTIFY imageWidthChanged)
    Q_PROPERTY(int imageHeight READ imageHeight WRITE setImageHeight NOTIFY imageHeightChanged)
    Q_PROPERTY(int imagePosition READ imagePosition WRITE setImagePosition NOTIFY imagePositionChanged)
    Q_PROPERTY(Qt3DRender::QAbstractTexture* texture READ texture WRITE setTexture NOTIFY textureChanged)

public:
    explicit CGradientLegendMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CGradientLegendMaterial() override;

    void initTechnique();
    int imageWidth() const;
    int imageHeight() const;
    int imagePosition() const;
    Qt3DRender::QAbstractTexture* texture() const;
    // The texture the legend's picture is added to.
    Qt3DRender::QTexture2D* legendTexture() const { return m_texture; }

signals:
    void imageWidthChanged(float value);
    void imageHeightChanged(float value);
    void imagePositionChanged(float value);
    void textureChanged(Qt3DRender::QAbstractTexture* normal);

public slots:
    void setImageWidth(int value);
    void setImageHeight(int value);
    void setImagePosition(int value);
    void setTexture(Qt3DRender::QAbstractTexture* normal);
    void handleImageWidthChanged(QVariant var);
    void handleImageHeightChanged(QVariant var);
    void handleImagePositionChanged(QVariant var);
    void handleTextureChanged(QVariant var);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QBlendEquationArguments* m_blendArguments = nullptr;
    Qt3DRender::QTexture2D* m_texture = nullptr;
    Qt3DRender::QParameter* m_imageWidth = nullptr;
    Qt3DRender::QParameter* m_imageHeight = nullptr;
    Qt3DRender::QParameter* m_imagePosition = nullptr;
    Qt3DRender::QParameter* m_textureParameter = nullptr;
    QList<QMetaObject::Connection> m_parameterConnections;
};
