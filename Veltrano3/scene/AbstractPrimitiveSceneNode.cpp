/*
 * Gives a primitive its transform, material and handle, and keeps its selection state. Components
 * added through addOwnComponent are recorded, and the destructor detaches exactly those; a layer
 * is added without being recorded.
 */
#include "Veltrano3/scene/AbstractPrimitiveSceneNode.h"

#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/scene/SceneThreads.h"

#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QPhongMaterial>
#include <Qt3DRender/QLayer>

#include <QCoreApplication>
#include <QThread>

CAbstractPrimitiveSceneNode::CAbstractPrimitiveSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CSceneNodeWithOverlays(parent, owner)
    , m_transform(new Qt3DCore::QTransform(this))
    , m_material(new Qt3DExtras::QPhongMaterial(this))
    , m_nodeHandle(quint32(GetUniqueHandle()))
{
    m_material->setAmbient(QColor::fromRgbF(0.0, 0.1, 0.4, 1.0));
    m_material->setDiffuse(QColor::fromRgbF(0.5, 0.5, 0.5, 1.0));
    m_material->setSpecular(QColor::fromRgbF(0.75, 0.75, 0.75, 1.0));
    m_material->setShininess(150.0f);
    addOwnComponent(m_transform);
    addOwnComponent(m_material);
    // A layer set while the base was being constructed cannot have reached the setLayer override
    // of this class, so it is added here.
    if (Qt3DRender::QLayer* inherited = layer())
        addComponent(inherited);
}

CAbstractPrimitiveSceneNode::~CAbstractPrimitiveSceneNode()
{
    // The transform and the material are children of this node, so they still exist here and are
    // deleted later by the QObject destructor.
    for (Qt3DCore::QComponent* component : qAsConst(m_ownComponents))
        removeComponent(component);
}

void CAbstractPrimitiveSceneNode::addOwnComponent(Qt3DCore::QComponent* component)
{
    m_ownComponents.append(component);
    addComponent(component);
}

void CAbstractPrimitiveSceneNode::setSelected(bool selected)
{
    // An unchanged value returns early, so the signal reports real changes only.
    if (!onGuiThread() || selected == m_selected)
        return;
    m_selected = selected;
    emit selectionChanged(this);
}

bool CAbstractPrimitiveSceneNode::isNearRay(const CRay3D&, double)
{
    return true;
}

bool CAbstractPrimitiveSceneNode::isOnSelection(const CRay3D& ray, double tolerance)
{
    // Unless a subclass narrows isNearRay, a selected primitive is hit by any ray.
    return m_selected && isNearRay(ray, tolerance);
}

void CAbstractPrimitiveSceneNode::dumpComponents(QString indent)
{
    CSceneNodeWithOverlays::dumpComponents(indent);
    debugLine(indent + QStringLiteral(" ~ isEnabled = %1").arg(isEnabled() ? 1 : 0));
}

bool CAbstractPrimitiveSceneNode::setLayer(Qt3DRender::QLayer* newLayer)
{
    const bool changed = CSceneNodeWithOverlays::setLayer(newLayer);
    if (changed && newLayer)
        addComponent(newLayer);
    return changed;
}

Qt3DCore::QTransform* CAbstractPrimitiveSceneNode::transform()
{
    return m_transform;
}
