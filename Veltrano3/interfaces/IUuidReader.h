#pragma once

#include <QUuid>
#include <QtPlugin>

// The identifier of the plug-in view a dock shows (null: none).
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IUuidReader
{
public:
    virtual QUuid getUuid() const = 0;
    virtual ~IUuidReader() = default;
};

#define IUuidReader_iid "telvor.widgets.IUuidReader/1.0"
Q_DECLARE_INTERFACE(IUuidReader, IUuidReader_iid)
