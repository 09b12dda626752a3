/*
 * Combines two stored matrices into the model matrix of a flat-coloured node and hands the full
 * model-view-projection product to its material. Either setter stores its matrix and rebuilds the
 * model matrix from both, so they may be called in any order. The camera's view and projection
 * signals lead to updateTransformation(), which reads the world, view and projection matrices
 * afresh instead of caching them. The source node is only kept for callers to ask for; no matrix
 * is computed from it here.
 */
#include "Veltrano3/scene/GraphicsSceneNodeClone.h"

#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/scene/ExtendedFlatColorMaterial.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QLayer>

namespace {

// The default of the inactive-objects colour, for a program without options.
const QColor DefaultInactiveColor = QColor::fromRgbF(0.5, 0.5, 0.5);

QString matrixText(const QMatrix4x4& matrix)
{
    QStringList values;
    // Written row by row, not in QMatrix4x4's column-major storage order: a translation by 5 along
    // x shows the 5 as the fourth value.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            values << QString::number(double(matrix(row, column)), 'g', 6);
    return QStringLiteral("QMatrix4x4(") + values.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList matrixRowLines(const QMatrix4x4& matrix)
{
    QStringList lines;
    // Each arg() fills the lowest-numbered placeholder left, so the calls must stay in this order;
    // row 0 of an identity matrix reads 1 0 0 0.
    for (int row = 0; row < 4; ++row)
        lines << QStringLiteral("     row %1 = %2 %3 %4 %5")
                     .arg(row)
                     .arg(double(matrix(row, 0)), 0, 'g', 6)
                     .arg(double(matrix(row, 1)), 0, 'g', 6)
                     .arg(double(matrix(row, 2)), 0, 'g', 6)
                     .arg(double(matrix(row, 3)), 0, 'g', 6);
    return lines;
}

} // namespace

CGraphicsSceneNodeClone::CGraphicsSceneNodeClone(Qt3DCore::QNode* parent, QObject* owner, bool isClone)
    : CVectorEditorSceneNode(parent, owner, isClone)
{
    m_material = new CExtendedFlatColorMaterial(this);
    m_material->setObjectName(QStringLiteral("material of %1").arg(description()));
    m_material->initTechnique();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    m_material->setColor(options ? options->getVectorEditorObjectsInactiveColor()->getValue() : DefaultInactiveColor);
    if (!components().contains(m_material))
        addComponent(m_material);
    if (Qt3DRender::QLayer* ownLayer = layer(); ownLayer && !components().contains(ownLayer))
        addComponent(ownLayer);
    // The camera is looked up once for these connections. If there is none at this moment, later
    // camera changes do not reach the node through them.
    if (Qt3DRender::QCamera* camera = glCamera()) {
        connect(camera, &Qt3DRender::QCamera::viewMatrixChanged, this,
                &CGraphicsSceneNodeClone::processViewMatrixChanged);
        connect(camera, &Qt3DRender::QCamera::projectionMatrixChanged, this,
                &CGraphicsSceneNodeClone::processProjectionMatrixChanged);
    }
}

CGraphicsSceneNodeClone::~CGraphicsSceneNodeClone()
{
    // The shared geometry renderer stays with the source node.
    if (m_material && components().contains(m_material))
        removeComponent(m_material);
}

void CGraphicsSceneNodeClone::setSourceNode(CGraphicSceneNode* node)
{
    if (node && node != m_sourceNode)
        m_sourceNode = node;
}

CGraphicSceneNode* CGraphicsSceneNodeClone::sourceNode() const
{
    // Null before a source was set, and again once the source node is destroyed, because the
    // QPointer clears itself.
    return m_sourceNode.data();
}

void CGraphicsSceneNodeClone::setOriginalTransformation(const QMatrix4x4& transformation)
{
    if (transformation == m_originalTransformation)
        return;
    m_originalTransformation = transformation;
    // The right-hand matrix acts first. If the original moves x by 10 and the temporary one scales
    // by 2, a point at x = 0 goes to 10 and then to 20; the swapped product would give 10.
    setModelMatrix(m_temporaryTransformation * m_originalTransformation);
}

void CGraphicsSceneNodeClone::setExtraTransformation(const QMatrix4x4& transformation)
{
    if (transformation == m_temporaryTransformation)
        return;
    m_temporaryTransformation = transformation;
    setModelMatrix(m_temporaryTransformation * m_originalTransformation);
}

void CGraphicsSceneNodeClone::updateTransformation()
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CGraphicsSceneNodeClone::updateTransformation()"), [this] {
        Qt3DRender::QCamera* camera = glCamera();
        // Without a camera no product can be formed, and the material keeps the matrix it last
        // received.
        if (!m_material || !camera)
            return;
        const QMatrix4x4 world = worldModelMatrix();
        const QMatrix4x4 view = camera->viewMatrix();
        const QMatrix4x4 projection = camera->projectionMatrix();
        debugLine(QStringLiteral("model:"));
        debugLine(matrixText(world));
        debugLine(QStringLiteral("view:"));
        debugLine(matrixText(view));
        debugLine(QStringLiteral("projection:"));
        debugLine(matrixText(projection));
        debugLine(QStringLiteral("mvp 1:"));
        debugLine(matrixText(projection * view * world));
        debugLine(QStringLiteral("mvp 2:"));
        // This reversed product is only printed. The material gets projection * view * world,
        // which takes a vertex through world, view and projection in that order.
        debugLine(matrixText(world * view * projection));
        m_material->setJoblinesModelViewProjection(projection * view * world);
    });
}

void CGraphicsSceneNodeClone::processViewMatrixChanged()
{
    updateTransformation();
}

void CGraphicsSceneNodeClone::processProjectionMatrixChanged()
{
    updateTransformation();
}

void CGraphicsSceneNodeClone::showTransformations()
{
    CVectorEditorSceneNode::showTransformations();
    LifetimeManagerSlots::reported(this, QStringLiteral("CGraphicsSceneNodeClone::showTransformations()"), [this] {
        const struct
        {
            const char* heading;
            const QMatrix4x4& matrix;
        } shown[] = {
            {"  originalTransformation : ", m_originalTransformation},
            {"  temporaryTransformation : ", m_temporaryTransformation},
        };
        for (const auto& entry : shown) {
            // An identity matrix changes nothing and is left out, so a newly built clone lists
            // neither.
            if (entry.matrix.isIdentity())
                continue;
            debugLine(QString::fromLatin1(entry.heading));
            for (const QString& line : matrixRowLines(entry.matrix))
                debugLine(line);
        }
    });
}
