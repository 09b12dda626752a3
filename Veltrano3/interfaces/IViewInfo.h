/*
 * Answers const queries for view class names and open views, handing views out as plain QWidget
 * pointers so that callers need no header of a concrete view.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QWidget;

// The host's view classes and open views.
class IViewInfo
{
public:
    virtual ~IViewInfo() = default;
    virtual QStringList getViewClassNames() const = 0;
    virtual QList<QWidget*> getViews() const = 0;
    virtual QList<QWidget*> getViewsOfType(const QString& className) const = 0;
    virtual QWidget* getViewByDockNumber(int dockNumber) const = 0;
};

#define IViewInfo_iid "telvor.IViewInfo/1.0"
Q_DECLARE_INTERFACE(IViewInfo, IViewInfo_iid)
