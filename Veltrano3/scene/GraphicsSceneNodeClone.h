#pragma once

#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <QMatrix4x4>
#include <QPointer>

class CExtendedFlatColorMaterial;
class CGraphicSceneNode;

// Where a job-line node's lines end up while a manipulator is dragged: draws
// the source node's own geometry renderer (shared, never copied) in the
// inactive-objects colour, placed by the source's world matrix at cloning
// time followed by the manipulator's current transformation. GUI thread only.
class CGraphicsSceneNodeClone : public CVectorEditorSceneNode
{
    Q_OBJECT

public:
    CGraphicsSceneNodeClone(Qt3DCore::QNode* parent, QObject* owner, bool isClone);
    ~CGraphicsSceneNodeClone() override;

    // Null is ignored: the clone keeps its source.
    void setSourceNode(CGraphicSceneNode* node);
    CGraphicSceneNode* sourceNode() const;

    void setOriginalTransformation(const QMatrix4x4& transformation);
    QMatrix4x4 originalTransformation() const { return m_originalTransformation; }
    // The manipulator's transformation, applied after the original one.
    void setExtraTransformation(const QMatrix4x4& transformation);
    QMatrix4x4 extraTransformation() const { return m_temporaryTransformation; }

    CExtendedFlatColorMaterial* material() const { return m_material; }

    void updateTransformation() override;
    void showTransformations() override;

public slots:
    void processViewMatrixChanged();
    void processProjectionMatrixChanged();

private:
    QPointer<CGraphicSceneNode> m_sourceNode;
    QMatrix4x4 m_originalTransformation;
    QMatrix4x4 m_temporaryTransformation;
    CExtendedFlatColorMaterial* m_material = nullptr;
};
