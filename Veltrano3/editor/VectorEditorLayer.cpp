/*
 * Stores a layer's id and name and derives the object name from the id: "grid" becomes "grid
 * layer".
 */
#include "Veltrano3/editor/VectorEditorLayer.h"

CVectorEditorLayer::CVectorEditorLayer(Qt3DCore::QNode* parent, QObject* owner, const QString& id,
                                       const QString& name)
    : CVectorEditorSceneNode(parent, owner)
    , m_id(id)
    , m_name(name)
{
    setObjectName(QStringLiteral("%1 layer").arg(id));
}

CVectorEditorLayer::~CVectorEditorLayer() = default;
