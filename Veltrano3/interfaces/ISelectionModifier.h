#pragma once

#include <QtPlugin>

// Selection commands of a view. The operations keep their order.
class ISelectionModifier
{
public:
    virtual ~ISelectionModifier() = default;
    virtual void resetSelection() = 0;
    virtual void selectAll() = 0;
    virtual void deselectAll() = 0;
    virtual void invertSelection() = 0;
    virtual void selectNext() = 0;
    virtual void selectPrevious() = 0;
    virtual void deleteSelection() = 0;
};

#define ISelectionModifier_iid "telvor.widgets.ISelectionModifier/1.0"
Q_DECLARE_INTERFACE(ISelectionModifier, ISelectionModifier_iid)
