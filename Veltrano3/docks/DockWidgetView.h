#pragma once

#include "Veltrano3/interfaces/IDockWidgetTitle.h"
#include "Veltrano3/interfaces/IDockWidgetType.h"

#include <QDockWidget>
#include <QPointer>

// A dock that hosts exactly one view widget. Views are reached through their
// dock with getView.
class CDockWidgetView : public QDockWidget, public IDockWidgetType, public IDockWidgetTitle
{
    Q_OBJECT
    Q_INTERFACES(IDockWidgetType IDockWidgetTitle)

public:
    explicit CDockWidgetView(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Makes 'view' the hosted view and the dock's widget.
    virtual void setView(QWidget* view);
    virtual QWidget* getView() const;

    // 0: a dock of no particular view kind.
    int getDockWidgetType() const override;
    // Both the plain title of the dock's view kind.
    QString getPlainTitle() const override;
    QString getCaption() const override;

private:
    QPointer<QWidget> m_View;
};
