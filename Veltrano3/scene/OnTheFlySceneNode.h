#pragma once

#include "Veltrano3/scene/GeometricSceneNode.h"

// The scene node of an "OnTheFly" job node: its children are moved by the
// job's offset; the z offset only on boards of type 1, which have a z axis.
class COnTheFlySceneNode : public CGeometricSceneNode
{
    Q_OBJECT

public:
    COnTheFlySceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~COnTheFlySceneNode() override;

    void createVariableConnections() override;
    void destroyVariableConnections() override;
    void writeSvgBegin(QString& svg, uint level) override;
    void writeSvgEnd(QString& svg, uint level) override;
    void updateModelMatrix() override;

public slots:
    void offsetXChanged(QObject* sender);
    void offsetYChanged(QObject* sender);
    void offsetZChanged(QObject* sender);

private:
    // A job node without a controller counts as another board type.
    bool followsOffsetZ() const;
    void storeValue(QObject* sender, float& field, const char* place);

    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_offsetZ = 0.0f;
};
