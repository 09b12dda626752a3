/*
 * Collects the handles of the viewed node and of the nodes to change at construction, and later
 * passes them to the operation a derived command supplies, if the controller can still be found.
 */
#include "Veltrano3/navigator/commands/JobNodesCommandBaseClass.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <cfloat>
#include <cmath>

CJobNodesCommandBaseClass::CJobNodesCommandBaseClass(TLV_CAL::CAbstractNode* viewedNode,
                                                     const QList<TLV_CAL::CAbstractNode*>& nodesToChange,
                                                     QUndoCommand* parent)
    : CGenericControllerCommand(parent)
{
    // Without a viewed node no controller is set, and send() does nothing.
    if (viewedNode) {
        setController(viewedNode->getOwner());
        m_viewedNodeHandle = viewedNode->getNodeHandle();
    }
    for (TLV_CAL::CAbstractNode* node : nodesToChange)
        if (node)
            m_nodeHandles.append(node->getNodeHandle());
}

// The limit is about 1.19e-7, so 0.001 counts and 1e-7 does not; NaN fails the comparison and
// counts as zero.
bool CJobNodesCommandBaseClass::isNonZero(double value)
{
    return std::abs(value) > double(FLT_EPSILON);
}

// 12.3456789 becomes "12.3457" and 1234567 becomes "1.23457e+06".
QString CJobNodesCommandBaseClass::number(double value)
{
    return QString::number(value, 'g', 6);
}

void CJobNodesCommandBaseClass::send(const Transformation& transformation)
{
    // The stored handles are sent as they are: a job's elements keep theirs
    // while the job is viewed.
    if (TLV_CAL::CAbstractSystemController* controller = getController())
        m_operationId = transformation(controller, m_viewedNodeHandle, m_nodeHandles);
}
