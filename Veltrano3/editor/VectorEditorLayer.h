#pragma once

#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <QString>

// One layer of the vector editor's scene: it carries one frame-graph layer,
// so everything placed below it is drawn in that layer's pass; switching the
// layer is the node's enabled state.
class CVectorEditorLayer : public CVectorEditorSceneNode
{
    Q_OBJECT

public:
    // 'owner' is the view; the object name is "<id> layer".
    CVectorEditorLayer(Qt3DCore::QNode* parent, QObject* owner, const QString& id, const QString& name);
    ~CVectorEditorLayer() override;

    QString id() const { return m_id; }
    QString name() const { return m_name; }

private:
    QString m_id;
    QString m_name;
};
