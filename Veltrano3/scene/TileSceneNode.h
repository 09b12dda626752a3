#pragma once

#include "Veltrano3/scene/JobSceneNode.h"

namespace Qt3DCore {
class QTransform;
}

// The scene node of a "Tile" job node: a transform component places its
// children at the tile's offset, angle and mirroring, whatever the tile's
// exec state, and follows the tile's variables when they change.
class CTileSceneNode : public CJobSceneNode
{
    Q_OBJECT

public:
    CTileSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CTileSceneNode() override;

    void createVariableConnections() override;
    void destroyVariableConnections() override;

    Qt3DCore::QTransform* transform() const { return m_transform; }
    // translate(dx, dy) · rotate(angle about z) · the mirrors.
    QMatrix4x4 tileMatrix() const;

public slots:
    void tileVariableChanged(QObject* sender);

private:
    void applyTileMatrix();

    Qt3DCore::QTransform* m_transform = nullptr;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_angle = 0.0f;
    bool m_mirrorX = false;
    bool m_mirrorY = false;
};
