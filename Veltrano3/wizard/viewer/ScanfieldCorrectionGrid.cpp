/*
 * Draws three faces of a cube as line pairs in a flat colour. The constructor sets up the
 * material, then builds the geometry and commits it; updateGeometry can rebuild it later from the
 * same constants.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGrid.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

CScanfieldCorrectionGrid::CScanfieldCorrectionGrid(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner)
    , m_material(new CStandardFlatColorMaterial(this))
{
    m_material->init();
    m_material->setColor(QColor(Qt::lightGray));
    addComponent(m_material);
    updateGeometry();
    commitGeometry();
}

CScanfieldCorrectionGrid::~CScanfieldCorrectionGrid()
{
    // The material is detached while the node is still a complete object.
    removeComponent(m_material);
}

void CScanfieldCorrectionGrid::updateGeometry()
{
    clearGeometry();
    {
        // The write lock covers the appending and ends with this block, before checkGeometry runs.
        QWriteLocker locker(geometryLock());
        beginAppend();
        const auto line = [this](const QVector3D& from, const QVector3D& to) {
            addVertex(from);
            addVertex(to);
        };
        for (int i = 0; i <= 10; ++i) {
            // Eleven positions 20 apart: i = 0 gives -100, i = 5 gives 0 and i = 10 gives 100. Two
            // loops per face, one for each direction, make 66 lines or 132 vertices.
            const float t = float(20 * i - 100);
            line(QVector3D(-100, -100, t), QVector3D(-100, 100, t));
        }
        for (int i = 0; i <= 10; ++i) {
            const float t = float(20 * i - 100);
            line(QVector3D(-100, t, -100), QVector3D(-100, t, 100));
        }
        for (int i = 0; i <= 10; ++i) {
            const float t = float(20 * i - 100);
            line(QVector3D(-100, 100, t), QVector3D(100, 100, t));
        }
        for (int i = 0; i <= 10; ++i) {
            const float t = float(20 * i - 100);
            line(QVector3D(t, 100, -100), QVector3D(t, 100, 100));
        }
        for (int i = 0; i <= 10; ++i) {
            const float t = float(20 * i - 100);
            line(QVector3D(-100, t, -100), QVector3D(100, t, -100));
        }
        for (int i = 0; i <= 10; ++i) {
            const float t = float(20 * i - 100);
            line(QVector3D(t, -100, -100), QVector3D(t, 100, -100));
        }
        endAppend();
        setPrimitiveType(Qt3DRender::QGeometryRenderer::Lines);
    }
    checkGeometry();
    setGeometryState(Ready);
}
