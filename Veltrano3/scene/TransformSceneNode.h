#pragma once

#include "Veltrano3/scene/GeometricSceneNode.h"

// The scene node of a "Transform2D" job node: its children are scaled,
// slanted, rotated and moved as the job's variables say (scales and slants in
// percent, the angle in degrees).
class CTransformSceneNode : public CGeometricSceneNode
{
    Q_OBJECT

public:
    CTransformSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CTransformSceneNode() override;

    void createVariableConnections() override;
    void destroyVariableConnections() override;
    void writeSvgBegin(QString& svg, uint level) override;
    void writeSvgEnd(QString& svg, uint level) override;
    void updateModelMatrix() override;

    // The group opening of a node whose model matrix places its subtree: the
    // matrix is written unless the node is neutral or the matrix is the identity.
    static void writeSvgMatrixGroupBegin(CJobSceneNode* node, QString& svg, uint level);

public slots:
    void offsetXChanged(QObject* sender);
    void offsetYChanged(QObject* sender);
    void scaleXChanged(QObject* sender);
    void scaleYChanged(QObject* sender);
    void slantXChanged(QObject* sender);
    void slantYChanged(QObject* sender);
    void angleChanged(QObject* sender);

private:
    void storeValue(QObject* sender, float& field, double divisor, const char* place);

    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    // A job without a scale variable leaves its children unscaled.
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_slantX = 0.0f;
    float m_slantY = 0.0f;
    float m_angle = 0.0f;
};
