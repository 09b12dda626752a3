/*
 * Shifts child rows by one when the node's first child is an unnamed variable set, so row 0 here
 * is row 1 of the node. A null or deleted node counts as childless.
 */
#include "Veltrano3/navigator/InvisibleNodeFilter.h"

#include "TLV_CAL/nodes/AbstractNode.h"

CInvisibleNodeFilter::CInvisibleNodeFilter(TLV_CAL::CAbstractNode* node, QObject* parent)
    : QObject(parent)
    , m_Node(node)
{
}

int CInvisibleNodeFilter::hiddenCount()
{
    return m_Node && m_Node->firstChildNodeIsUnnamedVarSet() ? 1 : 0;
}

int CInvisibleNodeFilter::childNodeHandlesCount()
{
    return m_Node ? qMax(0, m_Node->childNodeHandlesCount() - hiddenCount()) : 0;
}

int CInvisibleNodeFilter::childNodeHandlesIndexOf(HNodeObject handle)
{
    if (!m_Node)
        return -1;
    const int index = m_Node->childNodeHandlesIndexOf(handle) - hiddenCount();
    // The hidden child gives 0 - 1 = -1, an unknown handle -1 - 1 = -2; both become -1.
    return index < 0 ? -1 : index;
}

HNodeObject CInvisibleNodeFilter::childNodeHandlesAt(int row)
{
    if (!m_Node || row < 0 || row >= childNodeHandlesCount())
        return HNodeObject(TLV_INVALID_HANDLE_VALUE);
    return m_Node->childNodeHandlesAt(row + hiddenCount());
}
