#pragma once

#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

#include <QList>

#include <functional>

namespace TLV_CAL {
class CAbstractNode;
}

// What the transformations of job nodes share: the viewed job node, in whose
// coordinates they apply, and the handles of the nodes to change.
class CJobNodesCommandBaseClass : public CGenericControllerCommand
{
public:
    CJobNodesCommandBaseClass(TLV_CAL::CAbstractNode* viewedNode, const QList<TLV_CAL::CAbstractNode*>& nodesToChange,
                              QUndoCommand* parent = nullptr);

protected:
    // The float epsilon: smaller values count as zero.
    static bool isNonZero(double value);
    // Numbers of the texts: C locale, six significant digits.
    static QString number(double value);
    using Transformation =
        std::function<uint(TLV_CAL::CAbstractSystemController*, HNodeObject, const QList<HNodeObject>&)>;
    // Sends one transformation of the stored nodes, unless the controller is gone.
    void send(const Transformation& transformation);

    HNodeObject m_viewedNodeHandle = TLV_INVALID_HANDLE_VALUE;
    QList<HNodeObject> m_nodeHandles;
};
