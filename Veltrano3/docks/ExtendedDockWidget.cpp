/*
 * Keeps a numbered view dock's caption, lock button and active-dock flag in step with its view and
 * the program options. Changes of number, location, active state, options or viewed node go
 * through updateWindowTitle, which rebuilds the caption from the caption pattern. The lock state
 * belongs to the view: a click asks the view to change, and the view's signal comes back through
 * on_viewLockStateChanged to set the button. The active flag is raised with becameActiveDockWidget
 * and dropped when another dock is reported active or setActiveDock clears it.
 */
#include "Veltrano3/docks/ExtendedDockWidget.h"

#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/DockWidgetTitleButton.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// Bare signatures, connected by name because a lockable view is reached as a plain QWidget plus
// ILockView. The compiler does not check them, so a renamed slot or changed parameter shows up
// only at run time.
const char* const LockSignal = "viewLockStateChanged(bool)";
const char* const LockSlot = "on_viewLockStateChanged(bool)";

} // namespace

CExtendedDockWidget::CExtendedDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CDockWidgetView(parent, flags)
{
    connect(this, &QDockWidget::dockLocationChanged, this, &CExtendedDockWidget::on_dockLocationChanged);
    connect(this, &QDockWidget::topLevelChanged, this, &CExtendedDockWidget::on_topLevelChanged);
    connect(this, &QDockWidget::visibilityChanged, this, &CExtendedDockWidget::on_visibilityChanged);
    // Without options the dock still works: getCaption falls back to the default pattern and no
    // option change is followed.
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        connect(options->getGUIWidgetCaptionDisplayMode(), &TLV_Common::CIntegerOption::valueChanged, this,
                &CExtendedDockWidget::on_widgetCaptionDisplayMode_changed);
        connect(options->getGUICustomWidgetCaption(), &TLV_Common::CStringOption::valueChanged, this,
                &CExtendedDockWidget::on_customWidgetCaption_changed);
    }
}

// Qt drops the remaining connections only in ~QObject, so a signal sent while the base classes are
// torn down could otherwise call slots of a part that is already destroyed.
CExtendedDockWidget::~CExtendedDockWidget()
{
    disconnect(this, &QDockWidget::dockLocationChanged, this, &CExtendedDockWidget::on_dockLocationChanged);
    disconnect(this, &QDockWidget::topLevelChanged, this, &CExtendedDockWidget::on_topLevelChanged);
    disconnect(this, &QDockWidget::visibilityChanged, this, &CExtendedDockWidget::on_visibilityChanged);
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        // The null signal and slot act as wildcards and remove every connection from this option
        // to the dock.
        disconnect(options->getGUIWidgetCaptionDisplayMode(), nullptr, this, nullptr);
        disconnect(options->getGUICustomWidgetCaption(), nullptr, this, nullptr);
    }
}

QByteArray CExtendedDockWidget::getExtensionData() const
{
    return QByteArray();
}

// This level stores no extension data: getExtensionData gives an empty array and restoring reports
// false. Both are virtual, so a derived dock can add its own.
bool CExtendedDockWidget::setExtensionData(const QByteArray&, int)
{
    return false;
}

int CExtendedDockWidget::getDockNumber() const
{
    return m_DockNumber;
}

// Returns true for an unchanged number too; only a real change rebuilds the caption.
bool CExtendedDockWidget::setDockNumber(int number)
{
    if (number != m_DockNumber) {
        m_DockNumber = number;
        updateWindowTitle();
    }
    return true;
}

// A dock type without a plain title of its own borrows the view's window title; with no view
// either, the result is empty.
QString CExtendedDockWidget::getPlainTitle() const
{
    const QString title = CUserInterfaceUtils::getPlainViewTitle(getDockWidgetType());
    if (title.isEmpty() && getView())
        return getView()->windowTitle();
    return title;
}

QString CExtendedDockWidget::getCaption() const
{
    const CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    const QString pattern =
        options ? options->getWidgetCaptionPattern() : CVeltranoOptions::getDefaultWidgetCaptionPattern();
    return CUserInterfaceUtils::expandWidgetCaption(const_cast<CExtendedDockWidget*>(this), pattern);
}

// An activated view makes its dock the active one, but deactivating the view leaves m_ActiveDock
// set. The flag goes up before the signal, so a listener that calls back into this dock finds it
// already active and causes no second emission.
void CExtendedDockWidget::setActive(bool active)
{
    CDockWidgetView::setActive(active);
    if (active && !m_ActiveDock) {
        m_ActiveDock = true;
        emit becameActiveDockWidget(this);
        updateWindowTitle();
    }
}

void CExtendedDockWidget::setActiveDock(bool active)
{
    if (active == m_ActiveDock)
        return;
    m_ActiveDock = active;
    if (active)
        emit becameActiveDockWidget(this);
    updateWindowTitle();
}

// Any pointer other than this dock clears the flag, null included. A report naming this dock
// changes nothing, so its own becameActiveDockWidget can be routed back here.
void CExtendedDockWidget::on_activeDockWidgetChanged(QDockWidget* dockWidget)
{
    if (m_ActiveDock && dockWidget != this) {
        m_ActiveDock = false;
        updateWindowTitle();
    }
}

void CExtendedDockWidget::on_visibilityChanged(bool visible)
{
    // A dock that is shown, also by selecting its tab, becomes the active dock.
    if (visible && !m_ActiveDock) {
        m_ActiveDock = true;
        emit becameActiveDockWidget(this);
        updateWindowTitle();
    }
}

void CExtendedDockWidget::on_dockLocationChanged(Qt::DockWidgetArea)
{
    emit dockStateChanged(this);
    updateWindowTitle();
}

// Hides the base class slot of the same name, which is not virtual. Only the change to floating is
// reported here; a new dock area is reported by on_dockLocationChanged.
void CExtendedDockWidget::on_topLevelChanged(bool topLevel)
{
    if (topLevel)
        emit dockStateChanged(this);
}

void CExtendedDockWidget::on_widgetCaptionDisplayMode_changed()
{
    updateWindowTitle();
}

void CExtendedDockWidget::on_customWidgetCaption_changed()
{
    // The custom text is ignored unless the display mode is 2; a later switch of the mode
    // refreshes the caption through its own slot.
    const CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (options && options->getGUIWidgetCaptionDisplayMode()->getValue() == 2)
        updateWindowTitle();
}

void CExtendedDockWidget::followViewedNodeName(TLV_CAL::CAbstractNode* node)
{
    // At most one node is followed: the previous connection goes first, or renames of nodes no
    // longer viewed would still refresh the caption. Disconnecting an empty connection is
    // harmless, and a null node just ends the following.
    disconnect(m_ViewedNodeNameConnection);
    m_ViewedNodeNameConnection = QMetaObject::Connection();
    if (node)
        m_ViewedNodeNameConnection =
            connect(node, &TLV_CAL::CAbstractNode::nodeNameChanged, this, [this] { updateWindowTitle(); });
    updateWindowTitle();
}

void CExtendedDockWidget::updateWindowTitle()
{
    // Requests a repaint even if the caption text stays the same, for instance when only the
    // active state changed. update() merely schedules the paint, so it runs after the new title is
    // set.
    getTitleBar()->update();
    setWindowTitle(getCaption());
}

// The order matters: the old view is unhooked while it is still known, and createLockButton reads
// getView(), so it must follow the base call. Returning early for the same view keeps the lock
// signal from being connected twice.
void CExtendedDockWidget::setView(QWidget* view)
{
    QWidget* old = getView();
    if (view == old)
        return;
    if (qobject_cast<ILockView*>(old))
        disconnectLockViewInterface(old);
    CDockWidgetView::setView(view);
    createLockButton();
    if (qobject_cast<ILockView*>(view))
        connectLockViewInterface(view);
}

void CExtendedDockWidget::connectLockViewInterface(QWidget* view)
{
    if (!CUserInterfaceUtils::connectByName(view, LockSignal, this, LockSlot))
        CVeltranoMessageHandler::instance()->appendMessage(VT_ConnectToSignalFailed, this,
                                                           QStringLiteral("CExtendedDockWidget::connectLockViewInterface()"),
                                                           QStringLiteral("SIGNAL"),
                                                           QStringLiteral("viewLockStateChanged()"));
}

void CExtendedDockWidget::disconnectLockViewInterface(QWidget* view)
{
    CUserInterfaceUtils::disconnectByName(view, LockSignal, this, LockSlot);
}

void CExtendedDockWidget::createLockButton()
{
    const auto* lockView = qobject_cast<ILockView*>(getView());
    if (!lockView)
        return;
    // The button is created once, for the first lockable view, and reused for later ones, so
    // clicked is connected a single time.
    if (getTitleBar() && !m_LockButton) {
        m_LockButton = getTitleBar()->addCustomButton();
        if (!m_LockButton
            || !connect(m_LockButton, &QAbstractButton::clicked, this, &CExtendedDockWidget::on_lockButtonClicked))
            CVeltranoMessageHandler::instance()->appendMessage(
                VT_ConnectToSignalFailed, this, QStringLiteral("CExtendedDockWidget::createLockButton()"),
                QStringLiteral("SIGNAL"), QStringLiteral("clicked()"));
    }
    if (!m_LockButton)
        return;
    m_LockButton->setIcon(QIcon(QStringLiteral(":/Resources/Icons/Docking/Lock.png")));
    m_LockButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size hint depends on the icon, so the icon has to be set first.
    m_LockButton->setMaximumSize(m_LockButton->sizeHint());
    m_LockButton->setEnabled(true);
    m_LockButton->setVisible(true);
    m_LockButton->setCheckable(true);
    m_LockButton->setChecked(lockView->isViewLocked());
    updateLockButtonToolTip();
}

void CExtendedDockWidget::updateLockButtonToolTip()
{
    if (m_LockButton)
        m_LockButton->setToolTip(m_LockButton->isChecked() ? tr("Press to unlock view") : tr("Press to lock view"));
}

// A checkable button has already toggled itself when clicked arrives. The new state is therefore
// derived from the view, not from the button, and the view's own signal brings the button back in
// line through setViewLocked.
void CExtendedDockWidget::on_lockButtonClicked()
{
    if (auto* lockView = qobject_cast<ILockView*>(getView()))
        lockView->setViewLocked(!lockView->isViewLocked());
    updateLockButtonToolTip();
}

void CExtendedDockWidget::on_viewLockStateChanged(bool currentState)
{
    setViewLocked(currentState);
}

// Changes only the button, never the view. setChecked emits toggled but not clicked, so it does
// not run on_lockButtonClicked and no loop arises.
void CExtendedDockWidget::setViewLocked(bool locked)
{
    if (m_LockButton && m_LockButton->isChecked() != locked)
        m_LockButton->setChecked(locked);
    updateLockButtonToolTip();
}

void CExtendedDockWidget::applyDefaultFloatingSize()
{
    if (isFloating())
        setGeometry(QRect(pos(), QSize(400, 300)));
}

// With a 400x300 dock and a primary area of 1920x1080 at the origin, centring gives (760, 390). If
// the active area is an equal screen to the right, starting at x = 1920, the clamp then moves it
// to (1920, 390). The upper limit uses right() - 39 because QRect's right edge is inclusive: 1919
// - 39 = 1880 leaves pixels 1880 to 1919, which are 40.
QPoint CExtendedDockWidget::activeScreenPosition(const QRect& dock, const QRect& primaryArea,
                                                 const QRect& activeArea, bool centreOnPrimary)
{
    int x = dock.x();
    int y = dock.y();
    if (centreOnPrimary) {
        x = int(primaryArea.left() + (double(primaryArea.width()) - dock.width()) / 2.0);
        y = int(primaryArea.top() + (double(primaryArea.height()) - dock.height()) / 2.0);
    }
    // qBound would assert on a screen narrower than 40 pixels.
    x = qMax(activeArea.left(), qMin(x, activeArea.right() - 39));
    // The outer qMax wins when the limits cross: an area 30 pixels high from 0 has the limit 29 -
    // 39 = -10, and y becomes 0.
    y = qMax(activeArea.top(), qMin(y, activeArea.bottom() - 39));
    return QPoint(x, y);
}

// Does nothing for a docked dock or without a primary screen. The target is the screen of the
// active window, or the primary screen if there is no such window.
void CExtendedDockWidget::moveToActiveScreen()
{
    if (!isFloating())
        return;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    QScreen* active = primary;
    bool unknownScreen = false;
    if (QWidget* window = QApplication::activeWindow()) {
        if (window->windowHandle() && window->windowHandle()->screen()) {
            active = window->windowHandle()->screen();
            // A screen that is not in the current list cannot be a target, so the primary one
            // replaces it and the dock is centred there.
            unknownScreen = !QGuiApplication::screens().contains(active);
            if (unknownScreen)
                active = primary;
        }
    }
    const QRect dock = geometry();
    // A top left corner of exactly (-1, -1) counts as no usable position and also leads to
    // centring.
    const bool centre = unknownScreen || dock.topLeft() == QPoint(-1, -1);
    move(activeScreenPosition(dock, primary->availableGeometry(), active->availableGeometry(), centre));
}
