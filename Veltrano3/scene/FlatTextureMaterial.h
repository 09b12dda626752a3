#pragma once

#include <Qt3DRender/QMaterial>

#include <QMetaObject>
#include <QUrl>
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
class QTextureImage;
} // namespace Qt3DRender

// Geometry drawn with a 2D texture, blended over what is drawn already by the
// texture's alpha (the bitmap handles of the manipulators). The owner calls
// initTechnique once right after construction.
class CFlatTextureMaterial : public Qt3DRender::QMaterial
{
    Q_OBJECT
    Q_PROPERTY(Qt3DRender::QAbstractTexture* texture READ texture WRITE setTexture NOTIFY textureChanged)

public:
    explicit CFlatTextureMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CFlatTextureMaterial() override;

    void initTechnique();
    Qt3DRender::QAbstractTexture* texture() const;
    // The first call creates the texture image; later calls change its source.
    void setTextureSource(const QUrl& source);
    Qt3DRender::QTextureImage* textureImage() const { return m_textureImage; }

signals:
    void textureChanged(Qt3DRender::QAbstractTexture* normal);

public slots:
    void setTexture(Qt3DRender::QAbstractTexture* normal);
    void handleTextureChanged(QVariant var);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QBlendEquationArguments* m_blendArguments = nullptr;
    Qt3DRender::QTextureImage* m_textureImage = nullptr;
    Qt3DRender::QTexture2D* m_texture = nullptr;
    Qt3DRender::QParameter* m_textureParameter = nullptr;
    QMetaObject::Connection m_textureConnection;
};
