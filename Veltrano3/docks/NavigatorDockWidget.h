#pragma once

#include "Veltrano3/docks/DockWidgetView.h"


class CNavigatorViewWidget;

namespace TLV_CAL {
class CSystemControllerList;
}

// The main window's fixed dock of the navigator view.
class CNavigatorDockWidget : public CDockWidgetView
{
    Q_OBJECT
public:
    CNavigatorDockWidget(TLV_CAL::CSystemControllerList* controllers, bool navigatorFilterLoaded,
                         QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CNavigatorDockWidget() override;

    int getDockWidgetType() const override { return 4; }
    CNavigatorViewWidget* getNavigatorViewWidget() const { return m_NavigatorView; }
    QString getTitleBarToolTip() const;

public slots:
    void process_requestTitleBarToolTipAtPosition(QPoint localPosition, QPoint globalPosition);

private:
    CNavigatorViewWidget* m_NavigatorView = nullptr;
};
