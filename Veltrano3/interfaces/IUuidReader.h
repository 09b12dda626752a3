#pragma once

#include <QUuid>
#include <QtPlugin>

// The identifier of what an object shows (a plug-in dock: its view's id).
// The operations keep their order; the destructor comes last.
class IUuidReader
{
public:
    virtual QUuid getUuid() = 0;

    virtual ~IUuidReader() = default;
};

#define IUuidReader_iid "telvor.widgets.IUuidReader/1.0"
Q_DECLARE_INTERFACE(IUuidReader, IUuidReader_iid)
