#pragma once

#include <QTabBar>

// A tab bar that reports clicks on its tabs instead of switching by itself;
// its owner decides what a click does.
class CExtendedTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit CExtendedTabBar(QWidget* parent = nullptr);

signals:
    void tabClicked(int index, Qt::MouseButton button);
    void tabDoubleClicked(int index, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
