#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QObject>
#include <QPointer>

namespace TLV_CAL {
class CAbstractNode;
}

// The children of a node as the user sees them: without a leading unnamed
// variable set.
class CInvisibleNodeFilter : public QObject
{
    Q_OBJECT
public:
    CInvisibleNodeFilter(TLV_CAL::CAbstractNode* node, QObject* parent);

    bool hasChildNodeHandles() { return childNodeHandlesCount() > 0; }
    int childNodeHandlesCount();
    // All ones outside 0 .. count - 1.
    HNodeObject childNodeHandlesAt(int row);
    // -1 (all ones) when the handle is no visible child.
    int childNodeHandlesIndexOf(HNodeObject handle);

private:
    int hiddenCount();

    QPointer<TLV_CAL::CAbstractNode> m_Node;
};
