#pragma once

#include <QtPlugin>

// The column of a table's current selection, told to a header model that
// highlights it.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class ISelectedColumn
{
public:
    virtual int getSelectedColumn() const = 0;
    virtual void setSelectedColumn(int column) = 0;

    virtual ~ISelectedColumn() = default;
};

#define ISelectedColumn_iid "telvor.widgets.ISelectedColumn/1.0"
Q_DECLARE_INTERFACE(ISelectedColumn, ISelectedColumn_iid)
