/*
 * Supplies the views and docks that the dock tests put in place of the real ones. CFakeView
 * implements the interfaces a dock looks for in its view and lets a test set their state and send
 * their signals, while CPlainView implements none of them. The dock classes have invokable
 * constructors, so the dock manager can create them from their meta-object. CNotADock can be
 * created in the same way but fails the manager's check for a dock.
 */
#pragma once

#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IViewedNode.h"

#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidget>

// A view with a tree view and a line edit, its white list, lock state and
// viewed node and controller as the test sets them.
class CFakeView : public QWidget, public IEventFilterWhiteList, public ILockView, public IViewedNode,
                  public IViewedController
{
    Q_OBJECT
    Q_INTERFACES(IEventFilterWhiteList ILockView IViewedNode IViewedController)
public:
    // Tree and edit are children of the view and are deleted with it. They belong to different
    // classes, so a white list can admit one and leave out the other.
    explicit CFakeView(const QStringList& whiteList = QStringList(), QWidget* parent = nullptr)
        : QWidget(parent), whiteList(whiteList)
    {
        auto* layout = new QVBoxLayout(this);
        tree = new QTreeView(this);
        edit = new QLineEdit(this);
        layout->addWidget(tree);
        layout->addWidget(edit);
    }
    QStringList getClassNamesWhiteList() const override { return whiteList; }
    bool isViewLocked() const override { return locked; }
    // Counts every call, even one that changes nothing, and sends no signal; a test that needs
    // viewLockStateChanged emits it itself.
    void setViewLocked(bool value) override { locked = value; ++lockCalls; }
    TLV_CAL::CAbstractNode* getViewedNode() const override { return node; }
    // Stores the new node before emitting, so that a slot calling getViewedNode() gets the same
    // node as its argument. The signal is sent even if the node did not change.
    void setViewedNode(TLV_CAL::CAbstractNode* value) override
    {
        TLV_CAL::CAbstractNode* previous = node;
        node = value;
        emit viewedNodeChanged(value, previous);
    }
    TLV_CAL::CAbstractSystemController* getViewedController() const override { return controller; }
    // Follows the same order as setViewedNode(): store first, then emit with the new and the old
    // value.
    void setViewedController(TLV_CAL::CAbstractSystemController* value) override
    {
        TLV_CAL::CAbstractSystemController* previous = controller;
        controller = value;
        emit viewedControllerChanged(value, previous);
    }

    // The signal carries no list, just the sender, so the new list must be in place before it is
    // emitted.
    void changeWhiteList(const QStringList& list)
    {
        whiteList = list;
        emit classNamesWhiteListChanged(this);
    }

    QStringList whiteList;
    bool locked = false;
    int lockCalls = 0;
    // Node and controller are borrowed pointers; the view does not delete them.
    TLV_CAL::CAbstractNode* node = nullptr;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
    QTreeView* tree = nullptr;
    QLineEdit* edit = nullptr;

signals:
    // Signals have to be declared here because a class can have just one QObject base, which is
    // QWidget, so the interfaces cannot bring their own.
    void classNamesWhiteListChanged(QObject* sender);
    void viewLockStateChanged(bool locked);
    void viewedNodeChanged(TLV_CAL::CAbstractNode* current, TLV_CAL::CAbstractNode* previous);
    void viewedControllerChanged(TLV_CAL::CAbstractSystemController* current,
                                 TLV_CAL::CAbstractSystemController* previous);
};

// A view with nothing but widgets.
class CPlainView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Numbered test docks the dock manager can create by class.
class CTestInspectorDock : public CExtendedDockWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE CTestInspectorDock(QWidget* parent, Qt::WindowFlags flags) : CExtendedDockWidget(parent, flags) {}
    // The default argument makes this constructor callable with and without a parent, also through
    // the meta-object.
    Q_INVOKABLE explicit CTestInspectorDock(QWidget* parent = nullptr) : CExtendedDockWidget(parent) {}
    // Kind 1 is that of the inspector dock, which is why captions in the tests begin with
    // "Inspector".
    int getDockWidgetType() const override { return 1; }
};

class CFloatOnlyDock : public CExtendedDockWidget
{
    Q_OBJECT
public:
    // Set in the constructor, so that the flag is already in effect when the manager adds the
    // dock.
    Q_INVOKABLE explicit CFloatOnlyDock(QWidget* parent = nullptr) : CExtendedDockWidget(parent) { m_Dockable = false; }
};

// A widget class that the manager can instantiate but that is no dock.
class CNotADock : public QWidget
{
    Q_OBJECT
public:
    // Invokable on purpose: creating the object succeeds, and the failure arises because the
    // result is not a dock.
    Q_INVOKABLE explicit CNotADock(QWidget* parent = nullptr) : QWidget(parent) {}
};
