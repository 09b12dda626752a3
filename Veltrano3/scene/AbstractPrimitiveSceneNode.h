#pragma once

#include "TLV_CAL/nodes/NodeReaders.h"
#include "Veltrano3/interfaces/IMarkableObject.h"
#include "Veltrano3/interfaces/ISelectableObject.h"
#include "Veltrano3/scene/SceneNodeWithOverlays.h"

namespace Qt3DCore {
class QTransform;
}
namespace Qt3DExtras {
class QPhongMaterial;
}

// The base of the parametric solids (cube, sphere, ...): a transform and a
// Phong material of its own, and a handle from the protocol library's
// counter under which the job scene manager keys it like a controller node.
// A primitive counts as near to every ray. GUI thread only.
class CAbstractPrimitiveSceneNode : public CSceneNodeWithOverlays,
                                    public TLV_CAL::INodeHandleReader,
                                    public IMarkableObject,
                                    public ISelectableObject
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::INodeHandleReader IMarkableObject ISelectableObject)

public:
    CAbstractPrimitiveSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CAbstractPrimitiveSceneNode() override;

    Qt3DExtras::QPhongMaterial* material() const { return m_material; }

    bool isMarked() override { return m_marked; }
    void setMarked(bool marked) override { m_marked = marked; }

    bool isSelected() override { return m_selected; }
    void setSelected(bool selected) override;
    bool isNearRay(const CRay3D& ray, double tolerance) override;
    bool isOnSelection(const CRay3D& ray, double tolerance) override;

    HNodeObject getNodeHandle() const override { return HNodeObject(m_nodeHandle); }

signals:
    void selectionChanged(Qt3DCore::QEntity* sender);

public slots:
    void dumpComponents(QString indent) override;
    bool setLayer(Qt3DRender::QLayer* layer) override;
    // The factory places a new primitive through it.
    virtual Qt3DCore::QTransform* transform();

protected:
    // Each primitive adds its mesh through this, so that the destructor
    // takes it off again with the node's other components.
    void addOwnComponent(Qt3DCore::QComponent* component);

private:
    Qt3DCore::QTransform* m_transform = nullptr;
    Qt3DExtras::QPhongMaterial* m_material = nullptr;
    quint32 m_nodeHandle = 0;
    bool m_marked = false;
    bool m_selected = false;
    QList<Qt3DCore::QComponent*> m_ownComponents;
};
