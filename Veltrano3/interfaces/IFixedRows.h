#pragma once

#include <QtPlugin>

// The number of top rows of a table that stay in place while the rest
// scrolls. A table with frozen rows answers it and hands its count to the
// models that answer it too.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IFixedRows
{
public:
    virtual int getFixedRows() const = 0;
    virtual void setFixedRows(int rows) = 0;

    virtual ~IFixedRows() = default;
};

#define IFixedRows_iid "telvor.widgets.IFixedRows/1.0"
Q_DECLARE_INTERFACE(IFixedRows, IFixedRows_iid)
