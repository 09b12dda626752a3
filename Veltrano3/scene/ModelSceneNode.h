#pragma once

#include "TLV_Common/graphics3d/GeometryInfo.h"
#include "Veltrano3/interfaces/IMarkableObject.h"
#include "Veltrano3/interfaces/ISelectableObject.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

namespace Qt3DCore {
class QTransform;
}

// One part of a machine model: what it shows is the entity tree that a Qt3D
// scene loader (added by the factory) builds below it. The model source is
// the name under which the part is known; the device model moves the part
// through its transform. GUI thread only.
class CModelSceneNode : public CVectorEditorSceneNode, public IGeometryInfo, public IMarkableObject, public ISelectableObject
{
    Q_OBJECT
    Q_INTERFACES(IGeometryInfo IMarkableObject ISelectableObject)

public:
    CModelSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CModelSceneNode() override;

    void setModelSource(const QString& modelSource) { m_modelSource = modelSource; }
    QString modelSource() const { return m_modelSource; }
    Qt3DCore::QTransform* transform() const { return m_transform; }

    bool isMarked() override { return m_marked; }
    void setMarked(bool marked) override { m_marked = marked; }

    bool isSelected() override { return m_selected; }
    void setSelected(bool selected) override;
    bool isNearRay(const CRay3D& ray, double tolerance) override;
    bool isOnSelection(const CRay3D& ray, double tolerance) override;

    void showGeometryInfo() override;

public slots:
    void sceneNodeRegistered(uint operationId) override;
    // In the node's transform; kept once every scene loader of the node has
    // loaded.
    CBox3D boundingBox() override;
    void dumpSceneTree(uint level, QString indent) override;
    void dumpComponents(QString indent) override;
    bool setLayer(Qt3DRender::QLayer* layer) override;

private:
    // The entities a loader created are drawn in the node's layer too.
    void addLayerToEntities(Qt3DRender::QLayer* layer);
    // Whether every scene loader of the node has loaded; follows each one's
    // status from then on.
    bool loadersReady();
    void processLoaderStatusChanged();

    Qt3DCore::QTransform* m_transform = nullptr;
    QString m_modelSource;
    CBox3D m_boundingBox;
    bool m_boundingBoxComputed = false;
    bool m_marked = false;
    bool m_selected = false;
};
