#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QObject>
#include <QString>

namespace TLV_CAL {

// What views need of anything that stands for a controller node: mirror
// nodes here, navigator and scene items in the program.
class INodeTypeReader
{
public:
    virtual ~INodeTypeReader() = default;
    virtual QString getType() = 0;
    virtual QString getTopType() = 0;
    virtual QString getSubType() = 0;
};

class INodeHandleReader
{
public:
    virtual ~INodeHandleReader() = default;
    virtual HNodeObject getNodeHandle() const = 0;
};

class IParentNodeHandleReader
{
public:
    virtual ~IParentNodeHandleReader() = default;
    virtual HNodeObject getParentNodeHandle() const = 0;
};

} // namespace TLV_CAL

Q_DECLARE_INTERFACE(TLV_CAL::INodeTypeReader, "telvor.classes.INodeTypeReader/1.0")
Q_DECLARE_INTERFACE(TLV_CAL::INodeHandleReader, "telvor.classes.INodeHandleReader/1.0")
Q_DECLARE_INTERFACE(TLV_CAL::IParentNodeHandleReader, "telvor.classes.IParentNodeHandleReader/1.0")
