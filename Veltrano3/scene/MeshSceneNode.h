#pragma once

#include "TLV_Common/graphics3d/GeometryInfo.h"
#include "Veltrano3/interfaces/IMarkableObject.h"
#include "Veltrano3/interfaces/ISelectableObject.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <QColor>
#include <QUrl>

namespace Qt3DCore {
class QTransform;
}
namespace Qt3DExtras {
class QPhongMaterial;
}
namespace Qt3DRender {
class QMesh;
}

// Shows one mesh file ("obj", "ply" or "stl", from a local file or a
// resource) through Qt3D's mesh component, which loads it on the render
// aspect. The selected state shows in the material's ambient colour.
// GUI thread only.
class CMeshSceneNode : public CVectorEditorSceneNode, public IGeometryInfo, public IMarkableObject, public ISelectableObject
{
    Q_OBJECT
    Q_INTERFACES(IGeometryInfo IMarkableObject ISelectableObject)

public:
    CMeshSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CMeshSceneNode() override;

    // Rejected sources are kept too, so that asking again does nothing.
    void loadMesh(const QUrl& source);
    QUrl source() const { return m_source; }
    QString name() const { return m_name; }
    QString suffix() const { return m_suffix; }

    Qt3DCore::QTransform* transform() const { return m_transform; }
    Qt3DExtras::QPhongMaterial* material() const { return m_material; }
    Qt3DRender::QMesh* mesh() const { return m_mesh; }

    bool isMarked() override { return m_marked; }
    void setMarked(bool marked) override { m_marked = marked; }

    bool isSelected() override { return m_selected; }
    void setSelected(bool selected) override;
    bool isNearRay(const CRay3D& ray, double tolerance) override;
    bool isOnSelection(const CRay3D& ray, double tolerance) override;

    void showGeometryInfo() override;

public slots:
    // In the node's transform; kept once the mesh has loaded.
    CBox3D boundingBox() override;
    void dumpSceneTree(uint level, QString indent) override;
    bool setLayer(Qt3DRender::QLayer* layer) override;

private:
    QColor wantedAmbientColor() const;
    void processMeshStatusChanged();

    Qt3DCore::QTransform* m_transform = nullptr;
    Qt3DExtras::QPhongMaterial* m_material = nullptr;
    Qt3DRender::QMesh* m_mesh = nullptr;
    QUrl m_source;
    QString m_name;
    QString m_suffix;
    CBox3D m_boundingBox;
    bool m_boundingBoxComputed = false;
    bool m_marked = false;
    bool m_selected = false;
    QColor m_defaultAmbientColor = QColor::fromRgbF(0.0, 0.1, 0.4, 1.0);
};
