/*
 * Builds the Qt3D Extras mesh behind each primitive scene node and registers it as a component of
 * that node. The six constructors run in the same order: base class, then a mesh parented to the
 * node, then the shape values taken from the header's member defaults, and finally addOwnComponent
 * with the mesh already shaped.
 */
#include "Veltrano3/scene/PrimitiveSceneNodes.h"

#include <Qt3DExtras/QConeMesh>
#include <Qt3DExtras/QCuboidMesh>
#include <Qt3DExtras/QCylinderMesh>
#include <Qt3DExtras/QPlaneMesh>
#include <Qt3DExtras/QSphereMesh>
#include <Qt3DExtras/QTorusMesh>

CCubeSceneNode::CCubeSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CAbstractPrimitiveSceneNode(parent, owner)
    , m_mesh(new Qt3DExtras::QCuboidMesh(this))
{
    // The member defaults are set before this body runs, so the extents are ready to use here.
    // They are doubles while the mesh takes floats, hence the casts.
    m_mesh->setXExtent(float(m_xExtent));
    m_mesh->setYExtent(float(m_yExtent));
    m_mesh->setZExtent(float(m_zExtent));
    m_mesh->setYZMeshResolution(m_yzMeshResolution);
    m_mesh->setXZMeshResolution(m_xzMeshResolution);
    m_mesh->setXYMeshResolution(m_xyMeshResolution);
    addOwnComponent(m_mesh);
}

CSphereSceneNode::CSphereSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CAbstractPrimitiveSceneNode(parent, owner)
    , m_mesh(new Qt3DExtras::QSphereMesh(this))
{
    m_mesh->setRings(m_rings);
    m_mesh->setSlices(m_slices);
    m_mesh->setRadius(float(m_radius));
    addOwnComponent(m_mesh);
}

CTorusSceneNode::CTorusSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CAbstractPrimitiveSceneNode(parent, owner)
    , m_mesh(new Qt3DExtras::QTorusMesh(this))
{
    m_mesh->setRings(m_rings);
    m_mesh->setSlices(m_slices);
    m_mesh->setRadius(float(m_radius));
    // The tube's centre line runs at the main radius, so 4 and 1 give an outer reach of 5 and a
    // hole of radius 3.
    m_mesh->setMinorRadius(float(m_minorRadius));
    addOwnComponent(m_mesh);
}

CCylinderSceneNode::CCylinderSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CAbstractPrimitiveSceneNode(parent, owner)
    , m_mesh(new Qt3DExtras::QCylinderMesh(this))
{
    m_mesh->setRings(m_rings);
    m_mesh->setSlices(m_slices);
    m_mesh->setRadius(float(m_radius));
    m_mesh->setLength(float(m_length));
    addOwnComponent(m_mesh);
}

CConeSceneNode::CConeSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CAbstractPrimitiveSceneNode(parent, owner)
    , m_mesh(new Qt3DExtras::QConeMesh(this))
{
    m_mesh->setRings(m_rings);
    m_mesh->setSlices(m_slices);
    m_mesh->setHasTopEndcap(m_hasTopEndcap);
    m_mesh->setHasBottomEndcap(m_hasBottomEndcap);
    // A top radius of 0 closes the cone to a point, which is why the defaults give it no top
    // endcap.
    m_mesh->setTopRadius(float(m_topRadius));
    m_mesh->setBottomRadius(float(m_bottomRadius));
    m_mesh->setLength(float(m_length));
    addOwnComponent(m_mesh);
}

CPlaneSceneNode::CPlaneSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CAbstractPrimitiveSceneNode(parent, owner)
    , m_mesh(new Qt3DExtras::QPlaneMesh(this))
{
    m_mesh->setWidth(float(m_width));
    // A Qt3D Extras plane lies flat in x and z, so this height is its extent along z, not upwards.
    m_mesh->setHeight(float(m_height));
    m_mesh->setMeshResolution(m_meshResolution);
    addOwnComponent(m_mesh);
}
