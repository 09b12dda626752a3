#pragma once

#include <QString>
#include <QtPlugin>

// The name of the node a locked view wants to show.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IDesiredNodeName
{
public:
    virtual QString getDesiredNodeName() const = 0;

    virtual ~IDesiredNodeName() = default;
};

#define IDesiredNodeName_iid "telvor.widgets.IDesiredNodeName/1.0"
Q_DECLARE_INTERFACE(IDesiredNodeName, IDesiredNodeName_iid)
