#pragma once

#include "TLV_CAL/nodes/AbstractJobNode.h"

#include <QObject>
#include <QPointer>

// A node of the vector editor's job scene that shows one job node (first
// form: the job node it shows).
class CJobSceneNode : public QObject
{
    Q_OBJECT
public:
    explicit CJobSceneNode(TLV_CAL::CAbstractJobNode* jobNode, QObject* parent = nullptr)
        : QObject(parent), m_JobNode(jobNode)
    {
    }

    // Null once the job node has gone.
    TLV_CAL::CAbstractJobNode* jobNode() const { return m_JobNode; }

private:
    QPointer<TLV_CAL::CAbstractJobNode> m_JobNode;
};
