/*
 * Shows a painted picture on a textured rectangle. The setters pass their values to the texture
 * image, updateLegend recomputes its size and hands size and corner to the material, and
 * updateGeometry builds the rectangle from that size. So updateLegend has to come before
 * updateGeometry, or the rectangle keeps the former size.
 */
#include "Veltrano3/scene/GradientLegendSceneNode.h"

#include "Veltrano3/scene/GradientLegendMaterial.h"
#include "Veltrano3/scene/GradientLegendTextureImage.h"

#include <Qt3DCore/QTransform>
#include <Qt3DRender/QTexture>

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

CGradientLegendSceneNode::CGradientLegendSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner)
{
    m_transform = new Qt3DCore::QTransform(this);
    m_material = new CGradientLegendMaterial(this);
    m_textureImage = new CGradientLegendTextureImage(this);
    m_material->initTechnique();
    // The picture is drawn at its own pixel size, so smaller levels would not be used.
    m_material->legendTexture()->setGenerateMipMaps(false);
    addComponent(m_transform);
    addComponent(m_material);
    m_material->legendTexture()->addTextureImage(m_textureImage);
    m_enabledConnection =
        connect(this, &Qt3DCore::QNode::enabledChanged, this, &CGradientLegendSceneNode::processEnabledChanged);
}

CGradientLegendSceneNode::~CGradientLegendSceneNode()
{
    // Cut first, so that a change of the enabled state during teardown no longer asks the texture
    // image for a repaint.
    disconnect(m_enabledConnection);
    removeComponent(m_transform);
    removeComponent(m_material);
    Qt3DRender::QTexture2D* texture = m_material->legendTexture();
    // textureImages() returns a list of its own, so removing images inside the loop does not
    // disturb the iteration.
    const auto images = texture->textureImages();
    for (Qt3DRender::QAbstractTextureImage* image : images)
        texture->removeTextureImage(image);
}

void CGradientLegendSceneNode::setPaletteName(const QString& name)
{
    m_textureImage->setPaletteName(name);
}

void CGradientLegendSceneNode::setMinimum(float minimum)
{
    m_textureImage->setMinimum(minimum);
}

void CGradientLegendSceneNode::setMaximum(float maximum)
{
    m_textureImage->setMaximum(maximum);
}

void CGradientLegendSceneNode::setDecimals(unsigned decimals)
{
    m_textureImage->setDecimals(decimals);
}

void CGradientLegendSceneNode::setLegendPosition(unsigned position)
{
    m_textureImage->setLegendPosition(position);
}

void CGradientLegendSceneNode::updateLegend()
{
    // Must precede size(). With an unchanged size it requests a repaint, so new limits or a new
    // palette show up too.
    m_textureImage->updateSize();
    const QSize size = m_textureImage->size();
    m_material->setImageWidth(size.width());
    m_material->setImageHeight(size.height());
    m_material->setImagePosition(m_textureImage->legendPosition());
}

void CGradientLegendSceneNode::updateGeometry()
{
    clearGeometry();
    {
        // The write lock covers only the appends and is released at the end of this block, before
        // the geometry is checked and marked Ready.
        QWriteLocker locker(geometryLock());
        const QSize size = m_textureImage->size();
        const float width = float(size.width());
        const float height = float(size.height());
        beginAppend();
        // Texture v runs against y, which puts the picture's first row at the top: for 300 x 400
        // the vertex (0, 400) gets (0, 0) and (300, 0) gets (1, 1). The corners go
        // counter-clockwise, and the fan makes two triangles of them.
        addIndexedVertex(QVector3D(0.0f, height, 0.0f));
        addTextureCoordinate(QVector2D(0.0f, 0.0f));
        addIndexedVertex(QVector3D(0.0f, 0.0f, 0.0f));
        addTextureCoordinate(QVector2D(0.0f, 1.0f));
        addIndexedVertex(QVector3D(width, 0.0f, 0.0f));
        addTextureCoordinate(QVector2D(1.0f, 1.0f));
        addIndexedVertex(QVector3D(width, height, 0.0f));
        addTextureCoordinate(QVector2D(1.0f, 0.0f));
        endAppend();
        setPrimitiveType(Qt3DRender::QGeometryRenderer::TriangleFan);
    }
    checkGeometry();
    setGeometryState(Ready);
}

void CGradientLegendSceneNode::updateTextureImage()
{
    if (QThread::currentThread() != qApp->thread())
        qDebug().noquote() << QStringLiteral("%1::updateTextureImage must be executed in the main thread.")
                                  .arg(QString::fromLatin1(metaObject()->className()));
    // A disabled node skips the repaint; processEnabledChanged makes up for it when the node is
    // enabled.
    if (isEnabled())
        m_textureImage->update(QRect());
}

void CGradientLegendSceneNode::processEnabledChanged(bool enabled)
{
    // The null rectangle stands for the whole picture.
    if (enabled)
        m_textureImage->update(QRect());
}
