#include "Veltrano3/docks/DockWidgetView.h"

#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"

#include <QAbstractAnimation>
#include <QChildEvent>
#include <QDebug>
#include <QWindow>

namespace {

const char* const WhiteListSignal = "classNamesWhiteListChanged(QObject *)";
const char* const WhiteListSlot = "process_classNamesWhiteListChanged(QObject *)";

} // namespace

CDockWidgetView::CDockWidgetView(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
{
    connect(this, &QDockWidget::topLevelChanged, this, &CDockWidgetView::on_topLevelChanged);
    setAttribute(Qt::WA_DeleteOnClose);
    m_InactivePalette.setColor(QPalette::All, QPalette::Window, QColor(Qt::lightGray));
    m_ActivePalette.setColor(QPalette::All, QPalette::Window, QColor(Qt::gray));
    m_DefaultTitleBar = titleBarWidget();
    m_TitleBar = new CDockWidgetTitleBar(this);
    m_TitleBar->setAutoFillBackground(true);
    m_TitleBar->setPalette(m_InactivePalette);
    setTitleBarWidget(m_TitleBar);
}

CDockWidgetView::~CDockWidgetView()
{
    announceDestroying();
    // The watched objects go with the dock; none may call back into it.
    for (QObject* object : qAsConst(m_FilteredObjects)) {
        disconnect(object, &QObject::destroyed, this, &CDockWidgetView::onFilteredObjectDestroyed);
        object->removeEventFilter(this);
    }
    m_FilteredObjects.clear();
    m_FiltersInstalled = false;
    if (m_View)
        m_View->removeEventFilter(this);
}

void CDockWidgetView::announceDestroying()
{
    if (m_DestroyingAnnounced)
        return;
    m_DestroyingAnnounced = true;
    emit dockWidgetViewDestroying(this);
}

void CDockWidgetView::on_topLevelChanged(bool topLevel)
{
    // Floating shows the window system's frame and title.
    setTitleBarWidget(topLevel ? m_DefaultTitleBar : m_TitleBar);
}

void CDockWidgetView::setActive(bool active)
{
    if (active == m_Active)
        return;
    m_Active = active;
    if (active)
        emit becameActiveView(this);
    m_TitleBar->setPalette(active ? m_ActivePalette : m_InactivePalette);
}

void CDockWidgetView::on_activeViewChanged(QWidget* dockWidget)
{
    if (!m_Active || dockWidget == this)
        return;
    setActive(false);
    clearFocus();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

bool CDockWidgetView::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress) && !m_Active)
        setActive(true);
    return QDockWidget::event(event);
}

bool CDockWidgetView::eventFilter(QObject* watched, QEvent* event)
{
    // Most events pass here; everything but the few below returns at once.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        // The view itself is always watched for its new children, but only
        // white-listed objects activate.
        if (!m_Active && m_FilteredObjects.contains(watched)) {
            for (QObject* object = watched; object; object = object->parent()) {
                if (object == m_View) {
                    setActive(true);
                    break;
                }
            }
        }
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
        // A child is announced before its class is complete; it is matched
        // again once polished.
        if (m_FiltersInstalled) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child && (child->isWidgetType() || child->isWindowType()))
                installEventFilterRecursive(child, false);
        }
        break;
    case QEvent::ChildRemoved:
        if (m_FiltersInstalled) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child && m_FilteredObjects.contains(child))
                removeEventFilterRecursive(child, false);
        }
        break;
    default:
        break;
    }
    return false;
}

void CDockWidgetView::setVisible(bool visible)
{
    QDockWidget::setVisible(visible);
    if (visible)
        m_TitleBar->setPalette(m_Active ? m_ActivePalette : m_InactivePalette);
}

void CDockWidgetView::setView(QWidget* view)
{
    if (view == m_View)
        return;
    if (m_View) {
        QWidget* old = m_View;
        updateEventFilterWhiteList(old);
        removeEventFilterRecursive(old);
        old->removeEventFilter(this);
        CUserInterfaceUtils::disconnectByName(old, WhiteListSignal, this, WhiteListSlot);
    }
    m_View = view;
    if (view) {
        setWidget(view);
        updateEventFilterWhiteList(view);
        installEventFilterRecursive(view);
        view->installEventFilter(this);
        CUserInterfaceUtils::connectByName(view, WhiteListSignal, this, WhiteListSlot);
    }
}

QWidget* CDockWidgetView::getView() const
{
    return m_View;
}

QWidget* CDockWidgetView::getViewOfDockWidget(QWidget* dock)
{
    const auto* viewDock = qobject_cast<CDockWidgetView*>(dock);
    return viewDock ? viewDock->getView() : nullptr;
}

void CDockWidgetView::updateWindowTitle()
{
    setWindowTitle(getCaption());
    m_TitleBar->update();
}

int CDockWidgetView::getDockWidgetType() const
{
    return 0;
}

QString CDockWidgetView::getPlainTitle() const
{
    return CUserInterfaceUtils::getPlainViewTitle(getDockWidgetType());
}

QString CDockWidgetView::getCaption() const
{
    return CUserInterfaceUtils::getPlainViewTitle(getDockWidgetType());
}

void CDockWidgetView::retranslateUi()
{
    if (auto* translation = qobject_cast<IUiTranslation*>(m_View.data()))
        translation->retranslateUi();
    updateWindowTitle();
}

void CDockWidgetView::process_classNamesWhiteListChanged(QObject*)
{
    if (!m_View)
        return;
    removeEventFilterRecursive(m_View);
    updateEventFilterWhiteList(m_View);
    installEventFilterRecursive(m_View);
    m_View->installEventFilter(this);
}

void CDockWidgetView::childEvent(QChildEvent* event)
{
    QObject* child = event->child();
    if (m_FiltersInstalled && child && (child->isWidgetType() || child->isWindowType())) {
        if (event->added())
            installEventFilterRecursive(child);
        else if (event->removed())
            removeEventFilterRecursive(child);
    }
    QDockWidget::childEvent(event);
}

void CDockWidgetView::updateEventFilterWhiteList(QObject* view)
{
    m_WhiteList.clear();
    if (const auto* whiteList = qobject_cast<IEventFilterWhiteList*>(view))
        m_WhiteList = whiteList->getClassNamesWhiteList();
    else if (view)
        qDebug().noquote() << QStringLiteral("### ERROR: ") + QLatin1String(view->metaObject()->className())
                + QStringLiteral(" does not provide an IEventFilterWhiteList interface.");
}

void CDockWidgetView::updatePartEventFilterWhiteList(QObject* part)
{
    if (qobject_cast<IEventFilterWhiteList*>(part))
        updateEventFilterWhiteList(part);
    else
        m_WhiteList.clear();
}

void CDockWidgetView::installEventFilterRecursive(QObject* object, bool root)
{
    if (!object)
        return;
    if (!m_FilteredObjects.contains(object)) {
        const bool matches = m_WhiteList.isEmpty()
            ? object->isWidgetType()
            : m_WhiteList.contains(QLatin1String(object->metaObject()->className()));
        if (matches) {
            m_FilteredObjects.insert(object);
            object->installEventFilter(this);
            connect(object, &QObject::destroyed, this, &CDockWidgetView::onFilteredObjectDestroyed);
        }
    }
    for (QObject* child : object->children())
        installEventFilterRecursive(child, false);
    if (root)
        m_FiltersInstalled = true;
}

void CDockWidgetView::removeEventFilterRecursive(QObject* object, bool root)
{
    if (root)
        m_FiltersInstalled = false;
    if (!object || qobject_cast<QAbstractAnimation*>(object))
        return;
    if (m_FilteredObjects.remove(object)) {
        object->removeEventFilter(this);
        disconnect(object, &QObject::destroyed, this, &CDockWidgetView::onFilteredObjectDestroyed);
    }
    for (QObject* child : object->children())
        removeEventFilterRecursive(child, false);
}

void CDockWidgetView::onFilteredObjectDestroyed(QObject* object)
{
    m_FilteredObjects.remove(object);
}
