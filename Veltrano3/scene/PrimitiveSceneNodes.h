/*
 * Declares six scene nodes that differ in the mesh they own and in the numbers that shape it. The
 * constructor copies the member defaults into the mesh, so a new default size or resolution is set
 * here and needs no change elsewhere in the class. The mesh() accessors lend the pointer out while
 * the node keeps ownership.
 */
#pragma once

#include "Veltrano3/scene/AbstractPrimitiveSceneNode.h"

#include <QSize>

namespace Qt3DExtras {
// Forward declarations are enough because the classes below hold just pointers. Code that calls
// into the result of a mesh() accessor has to include the Qt3D Extras header itself.
class QConeMesh;
class QCuboidMesh;
class QCylinderMesh;
class QPlaneMesh;
class QSphereMesh;
class QTorusMesh;
} // namespace Qt3DExtras

// The six parametric solids. Each applies its fixed parameters to its Qt3D
// Extras mesh once, in the constructor; the factory creates them by type
// number (cube 0, sphere 1, torus 2, cylinder 3, cone 4, plane 5).

class CCubeSceneNode : public CAbstractPrimitiveSceneNode
{
    Q_OBJECT

public:
    CCubeSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    Qt3DExtras::QCuboidMesh* mesh() const { return m_mesh; }

private:
    // Created as a child of this node and deleted with it, so callers of mesh() must not delete
    // it.
    Qt3DExtras::QCuboidMesh* m_mesh = nullptr;
    double m_xExtent = 10.0;
    double m_yExtent = 10.0;
    double m_zExtent = 10.0;
    // Vertices per direction on a pair of faces: 2 by 2 is just the four corners, which is enough
    // for a flat face.
    QSize m_yzMeshResolution{2, 2};
    QSize m_xzMeshResolution{2, 2};
    QSize m_xyMeshResolution{2, 2};
};

class CSphereSceneNode : public CAbstractPrimitiveSceneNode
{
    Q_OBJECT

public:
    CSphereSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    Qt3DExtras::QSphereMesh* mesh() const { return m_mesh; }

private:
    Qt3DExtras::QSphereMesh* m_mesh = nullptr;
    qint32 m_rings = 20;
    qint32 m_slices = 20;
    // A radius of 5 makes the sphere 10 across, as wide as the cube.
    double m_radius = 5.0;
};

class CTorusSceneNode : public CAbstractPrimitiveSceneNode
{
    Q_OBJECT

public:
    CTorusSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    Qt3DExtras::QTorusMesh* mesh() const { return m_mesh; }

private:
    Qt3DExtras::QTorusMesh* m_mesh = nullptr;
    qint32 m_rings = 100;
    qint32 m_slices = 20;
    double m_radius = 4.0;
    double m_minorRadius = 1.0;
};

class CCylinderSceneNode : public CAbstractPrimitiveSceneNode
{
    Q_OBJECT

public:
    CCylinderSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    Qt3DExtras::QCylinderMesh* mesh() const { return m_mesh; }

private:
    Qt3DExtras::QCylinderMesh* m_mesh = nullptr;
    qint32 m_rings = 100;
    qint32 m_slices = 20;
    double m_radius = 5.0;
    // With a radius of 5 the default cylinder is 10 across and 5 long.
    double m_length = 5.0;
};

class CConeSceneNode : public CAbstractPrimitiveSceneNode
{
    Q_OBJECT

public:
    CConeSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    Qt3DExtras::QConeMesh* mesh() const { return m_mesh; }

private:
    Qt3DExtras::QConeMesh* m_mesh = nullptr;
    qint32 m_rings = 100;
    qint32 m_slices = 20;
    bool m_hasTopEndcap = false;
    bool m_hasBottomEndcap = true;
    double m_topRadius = 0.0;
    double m_bottomRadius = 4.0;
    double m_length = 10.0;
};

class CPlaneSceneNode : public CAbstractPrimitiveSceneNode
{
    Q_OBJECT

public:
    CPlaneSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    Qt3DExtras::QPlaneMesh* mesh() const { return m_mesh; }

private:
    Qt3DExtras::QPlaneMesh* m_mesh = nullptr;
    double m_width = 10.0;
    double m_height = 10.0;
    QSize m_meshResolution{2, 2};
};
