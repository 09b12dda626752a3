#pragma once

#include <QUuid>
#include <QtPlugin>

// Chooses what an object shows by an identifier (a plug-in dock: the
// plug-in's view). The operations keep their order; the destructor comes last.
class IUuidWriter
{
public:
    virtual void setUuid(QUuid id) = 0;

    virtual ~IUuidWriter() = default;
};

#define IUuidWriter_iid "telvor.widgets.IUuidWriter/1.0"
Q_DECLARE_INTERFACE(IUuidWriter, IUuidWriter_iid)
