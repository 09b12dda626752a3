#pragma once

#include <QString>
#include <QtPlugin>

// The identifier of the controller a locked view wants to show.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IDesiredControllerId
{
public:
    virtual QString getDesiredControllerId() const = 0;

    virtual ~IDesiredControllerId() = default;
};

#define IDesiredControllerId_iid "telvor.widgets.IDesiredControllerId/1.0"
Q_DECLARE_INTERFACE(IDesiredControllerId, IDesiredControllerId_iid)
