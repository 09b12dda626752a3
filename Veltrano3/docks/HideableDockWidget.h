#pragma once

#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/widgets/ExtendedTabBar.h"

#include <QStackedWidget>

// A view dock that hosts its view in a stack behind a (hidden) tab bar.
class CHideableDockWidget : public CDockWidgetView
{
    Q_OBJECT
public:
    explicit CHideableDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CHideableDockWidget() override;

    void setView(QWidget* view) override;
    // Kept for the layout; nothing reads it yet.
    void setHideableMode(int mode) { m_HideableMode = mode; }

public slots:
    void onTabClicked(int index, Qt::MouseButton button);
    void onTabDoubleClicked(int index, Qt::MouseButton button);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_HideableMode = 0;
    QStackedWidget m_Pages;
    CExtendedTabBar m_TabBar;
};
