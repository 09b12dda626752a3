/*
 * Hosts the view as page 1 of a stack whose page 0 is a hidden tab bar; both stack and bar are
 * members, so the destructor takes them out of Qt's parent ownership before they are destroyed.
 */
#include "Veltrano3/docks/HideableDockWidget.h"

CHideableDockWidget::CHideableDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CDockWidgetView(parent, flags)
{
    m_TabBar.hide();
    m_TabBar.setDrawBase(true);
    m_TabBar.setExpanding(false);
    m_TabBar.setMovable(false);
    m_TabBar.setTabsClosable(false);
    m_TabBar.setUsesScrollButtons(false);
}

CHideableDockWidget::~CHideableDockWidget()
{
    // The view goes with the member stack below.
    announceDestroying();
    // The member stack must not be deleted a second time as the dock's child.
    if (widget() == &m_Pages)
        m_Pages.setParent(nullptr);
    while (m_Pages.count() > 0)
        m_Pages.removeWidget(m_Pages.widget(0));
    // removeWidget does not change a page's parent: the view remains the stack's child and is
    // deleted with it, while the tab bar is a member and is detached here.
    m_TabBar.setParent(nullptr);
}

void CHideableDockWidget::setView(QWidget* view)
{
    QWidget* old = getView();
    if (view == old)
        return;
    if (old) {
        updateEventFilterWhiteList(old);
        removeEventFilterRecursive(old);
    }
    while (m_Pages.count() > 0)
        m_Pages.removeWidget(m_Pages.widget(0));
    storeView(view);
    m_Pages.addWidget(&m_TabBar);
    if (view) {
        m_Pages.addWidget(view);
        // The stack shows the first page added, the tab bar, until told otherwise.
        m_Pages.setCurrentIndex(1);
    }
    if (widget() != &m_Pages)
        setWidget(&m_Pages);
    if (view) {
        updateEventFilterWhiteList(view);
        installEventFilterRecursive(view);
    }
}

void CHideableDockWidget::onTabClicked(int, Qt::MouseButton) {}

void CHideableDockWidget::onTabDoubleClicked(int, Qt::MouseButton) {}

void CHideableDockWidget::mouseDoubleClickEvent(QMouseEvent*) {}
