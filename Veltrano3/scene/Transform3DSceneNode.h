#pragma once

#include "Veltrano3/scene/GeometricSceneNode.h"

// The scene node of a "Transform3D" job node: rows 1 to 3 of its children's
// matrix are the job's variables "m11" to "m34".
class CTransform3DSceneNode : public CGeometricSceneNode
{
    Q_OBJECT

public:
    CTransform3DSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CTransform3DSceneNode() override;

    void createVariableConnections() override;
    void destroyVariableConnections() override;
    void updateModelMatrix() override;

public slots:
    void matrixElementChanged(QObject* sender);

private:
    // Rows 0 to 2 of the matrix; row 3 stays (0, 0, 0, 1).
    float m_elements[3][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
};
