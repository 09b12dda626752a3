/*
 * A dock type that hands out the help view it holds, and a list of class names through the
 * white-list interface.
 */
#pragma once

#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"

#include <QStringList>

class CHelpWidget;

// The floating dock of the help view; it is never docked into the main window.
class CHelpDockWidget : public CExtendedDockWidget, public IEventFilterWhiteList
{
    Q_OBJECT
    Q_INTERFACES(IEventFilterWhiteList)

public:
    // Q_INVOKABLE lets QMetaObject::newInstance() pick a constructor by its argument types.
    Q_INVOKABLE CHelpDockWidget(QWidget* parent, Qt::WindowFlags flags);
    Q_INVOKABLE explicit CHelpDockWidget(QWidget* parent);
    Q_INVOKABLE CHelpDockWidget();

    CHelpWidget* getHelpWidget() const { return m_helpWidget; }
    QStringList getClassNamesWhiteList() const override { return m_classNamesWhiteList; }

signals:
    void classNamesWhiteListChanged(QObject* sender);

private:
    // Created in the constructor with the dock as its Qt parent.
    CHelpWidget* m_helpWidget = nullptr;
    QStringList m_classNamesWhiteList;
};
