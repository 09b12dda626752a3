#include "Veltrano3/scene/BitmapHandle.h"

#include "Veltrano3/scene/FlatTextureMaterial.h"

#include <Qt3DRender/QAbstractTexture>
#include <Qt3DRender/QTextureImage>

#include <QPixmap>
#include <QReadLocker>
#include <QUrl>
#include <QWriteLocker>

CBitmapHandle::CBitmapHandle(Qt3DCore::QNode* parent, QObject* owner, int position, const QString& imagePath)
    : CGenericHandle(parent, owner, position), m_material(new CFlatTextureMaterial(this))
{
    m_imageSize = QPixmap(imagePath).size();
    m_material->initTechnique();
    if (Qt3DRender::QAbstractTexture* texture = m_material->texture())
        texture->setGenerateMipMaps(false);
    // Resource paths (":/...") become "qrc:" URLs; others are local files.
    const QUrl source = imagePath.startsWith(QLatin1Char(':'))
                            ? QUrl(QStringLiteral("qrc") + imagePath)
                            : QUrl::fromLocalFile(imagePath);
    m_material->setTextureSource(source);
    if (Qt3DRender::QTextureImage* image = m_material->textureImage())
        image->setMirrored(false);
    addComponent(m_material);
}

CBitmapHandle::~CBitmapHandle()
{
    removeComponent(m_material);
}

void CBitmapHandle::updateGeometry()
{
    clearGeometry();
    {
        QWriteLocker locker(geometryLock());
        const float hw = size().width() > 0.0 ? float(size().width()) / 2.0f : 1.0f;
        const float hh = size().height() > 0.0 ? float(size().height()) / 2.0f : 1.0f;
        beginAppend();
        addIndexedVertex(QVector3D(-hw, hh, 0.0f));
        addTextureCoordinate(QVector2D(0.0f, 0.0f));
        addIndexedVertex(QVector3D(-hw, -hh, 0.0f));
        addTextureCoordinate(QVector2D(0.0f, 1.0f));
        addIndexedVertex(QVector3D(hw, -hh, 0.0f));
        addTextureCoordinate(QVector2D(1.0f, 1.0f));
        addIndexedVertex(QVector3D(hw, hh, 0.0f));
        addTextureCoordinate(QVector2D(1.0f, 0.0f));
        endAppend();
    }
    setObjectName(handlePositionName(handlePosition()) + QStringLiteral(" Bitmap Handle"));
    setPrimitiveType(Qt3DRender::QGeometryRenderer::TriangleFan);
    checkGeometry();
    setGeometryState(Ready);
}
