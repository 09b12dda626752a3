/*
 * Declares a dock that creates its own job-control view and ties the viewed controller to its
 * title and tool tip.
 */
#pragma once

#include "Veltrano3/docks/DockWidgetView.h"


class CJobControlViewWidget;

namespace TLV_CAL {
class CAbstractSystemController;
}

// The dock of the job-control view: the main window's fixed dock, also
// creatable by class name.
class CJobControlDockWidget : public CDockWidgetView
{
    Q_OBJECT
public:
    // These three argument lists are the ones QMetaObject::newInstance can use; the two shorter
    // ones delegate to the first.
    Q_INVOKABLE CJobControlDockWidget(QWidget* parent, Qt::WindowFlags flags);
    Q_INVOKABLE explicit CJobControlDockWidget(QWidget* parent);
    Q_INVOKABLE CJobControlDockWidget();
    ~CJobControlDockWidget() override;

    // Differs from the inspector dock's 1, since the type number tells the view kinds apart.
    int getDockWidgetType() const override { return 2; }
    CJobControlViewWidget* getJobControlViewWidget() const { return m_JobControlView; }
    QString getTitleBarToolTip() const;

public slots:
    void process_viewedControllerChanged(TLV_CAL::CAbstractSystemController* currentViewedController,
                                         TLV_CAL::CAbstractSystemController* previousViewedController);
    void process_requestTitleBarToolTipAtPosition(QPoint localPosition, QPoint globalPosition);

private:
    CJobControlViewWidget* m_JobControlView = nullptr;
};
