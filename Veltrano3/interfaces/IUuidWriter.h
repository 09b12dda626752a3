#pragma once

#include <QUuid>
#include <QtPlugin>

// Selects the plug-in view a dock shows by its identifier.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IUuidWriter
{
public:
    virtual void setUuid(const QUuid& id) = 0;
    virtual ~IUuidWriter() = default;
};

#define IUuidWriter_iid "telvor.widgets.IUuidWriter/1.0"
Q_DECLARE_INTERFACE(IUuidWriter, IUuidWriter_iid)
