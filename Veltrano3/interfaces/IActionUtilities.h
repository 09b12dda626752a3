#pragma once

#include <QtPlugin>

#include "TLV_Kovlink/api/Kovlink.h"

class QMenu;

// Texts and submenus of the host's actions that depend on the target.
class IActionUtilities
{
public:
    virtual void updateNodeToggleSelectionAction(HController controller, HNodeObject node) = 0;
    virtual void updateVectorEditorViewsSubmenu(QMenu* menu) = 0;
    virtual void updateNodePropertiesViewsSubmenu(QMenu* menu) = 0;
    virtual void updateInspectorViewsSubmenu(QMenu* menu) = 0;

protected:
    ~IActionUtilities() = default;
};

#define IActionUtilities_iid "telvor.widgets.IActionUtilities/1.0"
Q_DECLARE_INTERFACE(IActionUtilities, IActionUtilities_iid)
