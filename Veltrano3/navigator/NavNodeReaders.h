/*
 * Gives access to a model's nav nodes by handle, by index and through the whole map, without
 * depending on the model's class. CNavigatorViewFilter casts its source model to these interfaces
 * and copes with a null result.
 */
#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QMap>
#include <QModelIndex>
#include <QtPlugin>

class CAbstractNavNode;

// All ones: no nav node.
constexpr HNodeObject kInvalidNavHandle = HNodeObject(TLV_INVALID_HANDLE_VALUE);

using NavNodeMap = QMap<HNodeObject, CAbstractNavNode*>;

// The owner's map from handle to nav node, through which nav nodes register.
class INavNodeMapReader
{
public:
    virtual ~INavNodeMapReader() = default;
    virtual NavNodeMap* getNavNodeMap() = 0;
};

class INavNodeObjectReader
{
public:
    virtual ~INavNodeObjectReader() = default;
    virtual CAbstractNavNode* getNavNode(HNodeObject handle) = 0;
};

class INavNodeIndexReader
{
public:
    virtual ~INavNodeIndexReader() = default;
    virtual QModelIndex getNavNodeIndex(CAbstractNavNode* navNode, int column) = 0;
};

// These declarations let qobject_cast find an interface on a QObject; the cast needs the
// identifier given here.
Q_DECLARE_INTERFACE(INavNodeMapReader, "telvor.classes.INavNodeMapReader/1.0")
Q_DECLARE_INTERFACE(INavNodeObjectReader, "telvor.classes.INavNodeObjectReader/1.0")
Q_DECLARE_INTERFACE(INavNodeIndexReader, "telvor.classes.INavNodeIndexReader/1.0")
