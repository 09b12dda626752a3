#pragma once

#include "Veltrano3/scene/JobSceneNode.h"

#include <QVector>

// The scene node of a "PenMap" job node: it maps the pen numbers 1 to 32 of
// the lines below it to the pen names in the job's "Pen1" … "Pen32" and
// announces every change.
class CPenMapSceneNode : public CJobSceneNode
{
    Q_OBJECT

public:
    CPenMapSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CPenMapSceneNode() override;

    void createVariableConnections() override;
    void destroyVariableConnections() override;
    void applyExecState(ExecType newState, ExecType oldState) override;

    // Empty outside 1 to 32.
    QString mappedPenName(int penNumber) const;

signals:
    void execStateChanged(CJobSceneNode::ExecType newState, CJobSceneNode::ExecType oldState);
    void penNameChanged(CJobSceneNode* sender, QString newPenName, QString oldPenName);

public slots:
    void penNameVariableChanged(QObject* sender);

private:
    static constexpr int PenCount = 32;
    // Entry 0 is not used.
    QVector<QString> m_penNames = QVector<QString>(PenCount + 1);
};
