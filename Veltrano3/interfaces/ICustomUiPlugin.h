#pragma once

#include "Veltrano3/interfaces/ITelvorPlugin.h"

class QMainWindow;
class QMenu;
class QWidget;

// A plug-in that replaces parts of the program's user interface. The int
// arguments are view kinds: 0 navigator, 1 message view, 2 job control,
// 3 vector editor, 4 node properties, 5 inspector, 6 user-interface-file
// container, 7 signal-stream recorder. Slots continue those of ITelvorPlugin.
class ICustomUiPlugin : public ITelvorPlugin
{
public:
    // Once, after the main window exists and before its menus are built.
    virtual void initCustomUi() = 0;
    virtual bool hasCustomMenuBar() = 0;
    virtual void createCustomMenuBar(QMainWindow* mainWindow) = 0;
    virtual bool hasCustomToolBars() = 0;
    virtual void createCustomToolBars(QMainWindow* mainWindow) = 0;
    virtual bool hasContextMenu(int viewKind) = 0;
    // True: the menu is shown at the mouse position; false: it is dropped unshown.
    virtual bool fillContextMenu(int viewKind, QWidget* view, QMenu* menu, quint32 controllerHandle,
                                 quint32 nodeHandle) = 0;
    virtual bool hasCustomViewActions(int viewKind) = 0;
    virtual void addCustomViewActions(int viewKind, QWidget* view) = 0;
    // Whether the program's standard view of that kind may be shown.
    virtual bool isViewAvailable(int viewKind) = 0;
};

#define ICustomUiPlugin_iid "telvor.ICustomUiPlugin/1.1"
Q_DECLARE_INTERFACE(ICustomUiPlugin, ICustomUiPlugin_iid)
