#pragma once

#include "Veltrano3/scene/JobSceneNode.h"

// The scene node of a "UsePen" job node: it follows the name of the pen the
// lines below it use ("p_name") and announces every change.
class CUsePenSceneNode : public CJobSceneNode
{
    Q_OBJECT

public:
    CUsePenSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CUsePenSceneNode() override;

    void createVariableConnections() override;
    void destroyVariableConnections() override;
    void applyExecState(ExecType newState, ExecType oldState) override;

    QString penName() const { return m_penName; }

signals:
    void execStateChanged(CJobSceneNode::ExecType newState, CJobSceneNode::ExecType oldState);
    void penNameChanged(CJobSceneNode* sender, QString newPenName, QString oldPenName);

public slots:
    void penNameVariableChanged(QObject* sender);

private:
    QString m_penName;
};
