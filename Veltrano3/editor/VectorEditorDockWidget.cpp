/*
 * Builds a dock whose widget is a 2 x 2 grid: a corner square, a ruler above, a ruler at the left,
 * and the vector editor view in the remaining cell. The view's signals drive the rest: a grid
 * change is copied into m_RulerState and repaints the rulers, which paint from that copy alone,
 * and a view mode change shows or hides them. The show-rulers option and the view mode decide
 * together whether rulers appear, and without an options object the option counts as on. The
 * constructor must hand the view to setView() before it creates the follow button, whose tool tip
 * is worked out from getView().
 */
#include "Veltrano3/editor/VectorEditorDockWidget.h"

#include "QorWidgets/charts/CustomPaintWidget.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/DockWidgetTitleButton.h"
#include "Veltrano3/docks/ViewDockHelpers.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Signatures for connections made by name at run time, where the sender is handled as a plain
// widget or through an interface that is no QObject. A name or parameter list that differs from
// the declaration shows up only as a failed connection, not as a build error.
const char* const WhiteListSignal = "classNamesWhiteListChanged(QObject *)";
const char* const WhiteListSlot = "process_classNamesWhiteListChanged(QObject *)";
const char* const LockSignal = "viewLockStateChanged(bool)";
const char* const LockSlot = "on_viewLockStateChanged(bool)";
const char* const FollowSignal = "followNodeContextStateChanged(bool)";
const char* const FollowSlot = "on_followNodeContextStateChanged(bool)";
// Ruler thickness in pixels at 96 dpi; the constructor scales it up for denser screens.
const int BaseRulerThickness = 21;

QString constructorPlace()
{
    return QStringLiteral("CVectorEditorDockWidget::CVectorEditorDockWidget()");
}

void reportFailedConnection(QObject* dock, const QString& signal)
{
    // Only reports: the caller carries on with its setup, so a failed connection costs one
    // function and not the dock.
    CVeltranoMessageHandler::instance()->appendMessage(VT_ConnectToSignalFailed, dock, constructorPlace(),
                                                       QStringLiteral("SIGNAL"), signal);
}

// Paints opaquely: the rulers and the 3D window cover every pixel.
void makeOpaque(QWidget* widget)
{
    // Qt no longer erases beneath the widget, so a pixel that its painting leaves out would keep
    // its old content.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAutoFillBackground(false);
}

} // namespace

CVectorEditorDockWidget::CVectorEditorDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CExtendedDockWidget(parent, flags)
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const int dpi = int(screen->logicalDotsPerInch());
        // Rounded down: at 120 dpi 21 * 120 / 96 = 26.25 gives 26, at 144 dpi 31.5 gives 31. At 96
        // dpi or less the default of 21 from the class stays.
        if (dpi > 96)
            m_RulerThickness = int(BaseRulerThickness * dpi / 96.0);
    }

    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    try {
        m_RulerContainer = new QWidget(this);
        m_RulerContainer->setObjectName(QStringLiteral("RulerContainer"));
        m_RulerLayout = new QGridLayout(m_RulerContainer);
        m_RulerLayout->setContentsMargins(0, 0, 0, 0);
        m_RulerLayout->setSpacing(0);
        m_TopLeftPanel = new CCustomPaintWidget(m_RulerContainer);
        m_TopLeftPanel->setObjectName(QStringLiteral("RulerCorner"));
        m_HorizontalRuler = new CCustomPaintWidget(m_RulerContainer);
        m_HorizontalRuler->setObjectName(QStringLiteral("HorizontalRuler"));
        m_VerticalRuler = new CCustomPaintWidget(m_RulerContainer);
        m_VerticalRuler->setObjectName(QStringLiteral("VerticalRuler"));
        // Made without a parent; adding it to the container's layout below gives it one, and with
        // it an owner.
        m_VectorEditorView = new CVectorEditorViewWidget();
        m_ViewContainer = new QWidget(m_RulerContainer);
        m_ViewContainer->setObjectName(QStringLiteral("DockWidgetViewContainer"));
        m_ViewContainer->setFocusPolicy(Qt::StrongFocus);
        m_ViewContainer->setMinimumSize(200, 150);
        m_ViewContainer->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        auto* viewLayout = new QVBoxLayout(m_ViewContainer);
        viewLayout->setContentsMargins(0, 0, 0, 0);
        viewLayout->addWidget(m_VectorEditorView);
        for (QWidget* widget : {m_RulerContainer, static_cast<QWidget*>(m_TopLeftPanel),
                                static_cast<QWidget*>(m_HorizontalRuler), static_cast<QWidget*>(m_VerticalRuler),
                                m_ViewContainer})
            makeOpaque(widget);
        // The rulers take row 0 and column 0, so setting their thickness to 0 leaves the whole
        // area to the view.
        m_RulerLayout->addWidget(m_TopLeftPanel, 0, 0);
        m_RulerLayout->addWidget(m_HorizontalRuler, 0, 1);
        m_RulerLayout->addWidget(m_VerticalRuler, 1, 0);
        m_RulerLayout->addWidget(m_ViewContainer, 1, 1);

        connect(m_VectorEditorView, &CVectorEditorViewWidget::viewedNodeChanged, this,
                &CVectorEditorDockWidget::process_viewedNodeChanged);
        connect(m_VectorEditorView, &CVectorEditorViewWidget::viewModeChanged, this,
                &CVectorEditorDockWidget::process_viewModeChanged);
        connect(m_VectorEditorView, &CVectorEditorViewWidget::gridDimensionsChanged, this,
                &CVectorEditorDockWidget::process_gridDimensionsChanged);
        if (getTitleBar())
            connect(getTitleBar(), &CDockWidgetTitleBar::requestToolTipAtPosition, this,
                    &CVectorEditorDockWidget::process_requestTitleBarToolTipAtPosition);
        connect(m_TopLeftPanel, &CCustomPaintWidget::paint, this, &CVectorEditorDockWidget::paintTopLeftPanel);
        connect(m_HorizontalRuler, &CCustomPaintWidget::paint, this, &CVectorEditorDockWidget::paintHorizontalRuler);
        connect(m_VerticalRuler, &CCustomPaintWidget::paint, this, &CVectorEditorDockWidget::paintVerticalRuler);
        if (options)
            connect(options->getVectorEditorCommonShowRulers(), &TLV_Common::CBooleanOption::valueChanged, this,
                    &CVectorEditorDockWidget::process_showRulersChanged);
        connect(this, &CExtendedDockWidget::dockStateChanged, this, &CVectorEditorDockWidget::on_dockStateChanged);
        // Called by hand once, as a signal sent before the connection above was missed and the
        // rulers would otherwise start with an empty state.
        process_gridDimensionsChanged(m_VectorEditorView);

        if (options) {
            // Brings the rulers in line with the option's present value, since valueChanged
            // reports later changes only.
            process_showRulersChanged(options->getVectorEditorCommonShowRulers(),
                                      options->getVectorEditorCommonShowRulers()->getValue(), false);
        } else {
            // With no option to ask, the rulers get their full thickness, in keeping with
            // rulersWanted(), which answers true in that case.
            m_TopLeftPanel->setFixedSize(m_RulerThickness, m_RulerThickness);
            m_HorizontalRuler->setFixedHeight(m_RulerThickness);
            m_VerticalRuler->setFixedWidth(m_RulerThickness);
        }
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendMessage(VT_WindowCreationFailed, this, constructorPlace(),
                                                           QStringLiteral("NAME"), QStringLiteral("VectorEditorView"));
        // The dock keeps its object name even after a failure, but setView() is not reached, so it
        // has no view, lock button or follow button.
        setObjectName(QStringLiteral("VectorEditorViewDock"));
        return;
    }

    // Inside a constructor this calls the setView() of this class, even when a derived class
    // overrides it.
    setView(m_VectorEditorView);
    setObjectName(QStringLiteral("VectorEditorViewDock"));
    ViewDockHelpers::showViewKindIcon(this);
    createFollowNodeContextButton();
    updateWindowTitle();
}

CVectorEditorDockWidget::CVectorEditorDockWidget(QWidget* parent)
    : CVectorEditorDockWidget(parent, Qt::WindowFlags())
{
}

CVectorEditorDockWidget::CVectorEditorDockWidget()
    : CVectorEditorDockWidget(nullptr, Qt::WindowFlags())
{
}

CVectorEditorDockWidget::~CVectorEditorDockWidget()
{
    // The child widgets live until the base class destructor deletes them, when this class's part
    // of the object is already gone. Cutting the connections here keeps a late signal from
    // reaching slots of a half-destroyed dock.
    if (m_VectorEditorView) {
        disconnect(m_VectorEditorView, nullptr, this, nullptr);
        CUserInterfaceUtils::disconnectByName(m_VectorEditorView, FollowSignal, this, FollowSlot);
    }
    if (getTitleBar())
        disconnect(getTitleBar(), &CDockWidgetTitleBar::requestToolTipAtPosition, this,
                   &CVectorEditorDockWidget::process_requestTitleBarToolTipAtPosition);
    for (QWidget* ruler : {static_cast<QWidget*>(m_TopLeftPanel), static_cast<QWidget*>(m_HorizontalRuler),
                           static_cast<QWidget*>(m_VerticalRuler)})
        if (ruler)
            disconnect(ruler, nullptr, this, nullptr);
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        disconnect(options->getVectorEditorCommonShowRulers(), nullptr, this, nullptr);
    disconnect(this, &CExtendedDockWidget::dockStateChanged, this, &CVectorEditorDockWidget::on_dockStateChanged);
    if (m_FollowNodeContextButton)
        disconnect(m_FollowNodeContextButton, nullptr, this, nullptr);
}

// ------------------------------------------------------------------ dock bookkeeping

void CVectorEditorDockWidget::setActive(bool active)
{
    CExtendedDockWidget::setActive(active);
    // The view is told after the base class has taken over the new state.
    if (m_VectorEditorView)
        m_VectorEditorView->process_activeStateChanged(active);
}

void CVectorEditorDockWidget::setView(QWidget* view)
{
    QWidget* old = getView();
    if (view == old)
        return;
    // Undoes for the old view what the block below sets up for a new one. It has to run before
    // storeView(), while getView() still returns the old view.
    if (old) {
        if (qobject_cast<ILockView*>(old))
            disconnectLockViewInterface(old);
        updateEventFilterWhiteList(old);
        removeEventFilterRecursive(old);
        old->removeEventFilter(this);
        CUserInterfaceUtils::disconnectByName(old, WhiteListSignal, this, WhiteListSlot);
    }
    storeView(view);
    // The container is installed once and stays when views change, also for a null view. It can be
    // null if the constructor failed early.
    if (m_RulerContainer && widget() != m_RulerContainer)
        setWidget(m_RulerContainer);
    if (view) {
        updateEventFilterWhiteList(view);
        installEventFilterRecursive(view);
        view->installEventFilter(this);
        CUserInterfaceUtils::connectByName(view, WhiteListSignal, this, WhiteListSlot);
        // The lock button is created before the lock signals are connected, so it is there when
        // the first one arrives.
        createLockButton();
        if (qobject_cast<ILockView*>(view))
            connectLockViewInterface(view);
    }
}

void CVectorEditorDockWidget::setViewLocked(bool locked)
{
    CExtendedDockWidget::setViewLocked(locked);
    // A locked view cannot change what it follows, so the button is disabled and, once the view
    // reports itself locked, its tool tip is cleared. The base class goes first, because the tool
    // tip is chosen from the view's own lock state.
    if (m_FollowNodeContextButton)
        m_FollowNodeContextButton->setEnabled(!locked);
    updateFollowNodeContextButtonToolTip();
}

void CVectorEditorDockWidget::on_dockStateChanged(QDockWidget*)
{
    // Docking or floating can leave the 3D window with an outdated picture, so a new frame is
    // requested; the check covers a view that has no such window.
    if (m_VectorEditorView && m_VectorEditorView->window3D())
        m_VectorEditorView->window3D()->requestUpdate();
}

void CVectorEditorDockWidget::process_viewedNodeChanged(TLV_CAL::CAbstractNode* current, TLV_CAL::CAbstractNode*)
{
    followViewedNodeName(current);
}

// ------------------------------------------------------------------ follow button and tool tips

void CVectorEditorDockWidget::createFollowNodeContextButton()
{
    // Needs both the title bar that holds the button and the view it controls; otherwise
    // m_FollowNodeContextButton stays null, which its users check for.
    if (!getTitleBar() || !m_VectorEditorView)
        return;
    m_FollowNodeContextButton = getTitleBar()->addCustomButton();
    if (!m_FollowNodeContextButton) {
        reportFailedConnection(this, QStringLiteral("clicked()"));
        return;
    }
    m_FollowNodeContextButton->setObjectName(QStringLiteral("FollowNodeContextButton"));
    if (!connect(m_FollowNodeContextButton, &QAbstractButton::clicked, this,
                 &CVectorEditorDockWidget::on_followNodeContextButtonClicked))
        reportFailedConnection(this, QStringLiteral("clicked()"));
    if (!CUserInterfaceUtils::connectByName(m_VectorEditorView, FollowSignal, this, FollowSlot))
        reportFailedConnection(this, QStringLiteral("followNodeContextStateChanged()"));
    m_FollowNodeContextButton->setIcon(QIcon(QStringLiteral(":/Resources/Icons/Docking/JobBlack.png")));
    m_FollowNodeContextButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size hint is read after the icon is set, so that it can take the icon into account.
    m_FollowNodeContextButton->setMaximumSize(m_FollowNodeContextButton->sizeHint());
    m_FollowNodeContextButton->setEnabled(!m_VectorEditorView->isViewLocked());
    m_FollowNodeContextButton->setVisible(true);
    // The order matters: setChecked() has no effect on a button that is not yet checkable.
    m_FollowNodeContextButton->setCheckable(true);
    m_FollowNodeContextButton->setChecked(m_VectorEditorView->isFollowingNodeContext());
    updateFollowNodeContextButtonToolTip();
}

void CVectorEditorDockWidget::updateFollowNodeContextButtonToolTip()
{
    if (!m_FollowNodeContextButton)
        return;
    const auto* lock = qobject_cast<ILockView*>(getView());
    const auto* follow = qobject_cast<IFollowNodeContext*>(getView());
    // The text tells what the next click will do, not the present state: a view that follows the
    // node context offers the job context, and the other way round. It is empty when the view is
    // locked or cannot follow at all.
    if (!follow || (lock && lock->isViewLocked()))
        m_FollowNodeContextButton->setToolTip(QString());
    else if (follow->isFollowingNodeContext())
        m_FollowNodeContextButton->setToolTip(tr("Press to let the view \nfollow the job context."));
    else
        m_FollowNodeContextButton->setToolTip(tr("Press to let the view \nfollow the node context."));
}

void CVectorEditorDockWidget::on_followNodeContextButtonClicked()
{
    // The new state is the opposite of the view's own, not of the button's check mark, which a
    // click has already flipped. The view's state signal then brings the check mark into line if
    // the two differ.
    if (auto* follow = qobject_cast<IFollowNodeContext*>(getView()))
        follow->setFollowNodeContext(!follow->isFollowingNodeContext());
    updateFollowNodeContextButtonToolTip();
}

void CVectorEditorDockWidget::on_followNodeContextStateChanged(bool currentState)
{
    // setChecked() emits toggled() but not clicked(), so following the view here does not start
    // another switch.
    if (m_FollowNodeContextButton && m_FollowNodeContextButton->isChecked() != currentState)
        m_FollowNodeContextButton->setChecked(currentState);
    updateFollowNodeContextButtonToolTip();
}

QString CVectorEditorDockWidget::getTitleBarToolTip() const
{
    QString text = ViewDockHelpers::toolTipHeading(getPlainTitle());
    if (m_VectorEditorView) {
        // The lock line is worked out for the same node as the heading lines, so both parts
        // describe one state.
        TLV_CAL::CAbstractNode* node = m_VectorEditorView->getViewedNode();
        text += CUserInterfaceUtils::getViewedNodeToolTip(node) + QStringLiteral("<BR>") +
                CUserInterfaceUtils::getLockedNodeViewToolTip(m_VectorEditorView, node);
    }
    return text;
}

void CVectorEditorDockWidget::process_requestTitleBarToolTipAtPosition(QPoint, QPoint globalPosition)
{
    // Only the global position is used, as QToolTip expects screen coordinates.
    QToolTip::showText(globalPosition, getTitleBarToolTip());
}

// ------------------------------------------------------------------ rulers

void CVectorEditorDockWidget::process_viewModeChanged(VectorEditorViewMode currentViewMode, VectorEditorViewMode)
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    // Rulers belong to the 2D mode. With the option on, a change to 3D gives wanted = false and
    // the rulers vanish; back in 2D the option is read again, so a change made meanwhile takes
    // effect.
    const bool wanted =
        currentViewMode == ViewMode2D && (!options || options->getVectorEditorCommonShowRulers()->getValue());
    process_showRulersChanged(m_VectorEditorView, wanted, !wanted);
}

void CVectorEditorDockWidget::process_showRulersChanged(QObject*, bool newValue, bool)
{
    if (!m_RulerContainer)
        return;
    // The view mode is checked here as well, because the option's signal arrives in any mode:
    // switching the option on during 3D must not bring the rulers up.
    const bool visible = newValue && !(m_VectorEditorView && m_VectorEditorView->getViewMode() == ViewMode3D);
    const int thickness = visible ? m_RulerThickness : 0;
    // Painting is held back until all sizes are set, so the intermediate layouts do not flicker.
    m_RulerContainer->setUpdatesEnabled(false);
    for (QWidget* ruler : {static_cast<QWidget*>(m_TopLeftPanel), static_cast<QWidget*>(m_HorizontalRuler),
                           static_cast<QWidget*>(m_VerticalRuler)})
        if (ruler->isVisibleTo(m_RulerContainer) != visible)
            ruler->setVisible(visible);
    m_TopLeftPanel->setFixedSize(thickness, thickness);
    // Only the thickness is fixed; the length stays free and follows the view. Equal minimum and
    // maximum pin it at, say, 21 pixels, or at 0 when hidden.
    m_HorizontalRuler->setMinimumHeight(thickness);
    m_HorizontalRuler->setMaximumHeight(thickness);
    m_VerticalRuler->setMinimumWidth(thickness);
    m_VerticalRuler->setMaximumWidth(thickness);
    m_RulerContainer->setUpdatesEnabled(true);
}

void CVectorEditorDockWidget::process_gridDimensionsChanged(QObject* sender)
{
    // Ignores other senders, and a null one, so past this line m_VectorEditorView is known to be
    // non-null.
    if (!sender || sender != m_VectorEditorView)
        return;
    m_RulerState.majorStep = m_VectorEditorView->gridStep();
    m_RulerState.minorStep = m_VectorEditorView->minorGridStep();
    m_RulerState.gridOrigin = m_VectorEditorView->gridOrigin();
    m_RulerState.topLeft = m_VectorEditorView->worldTopLeft();
    m_RulerState.bottomRight = m_VectorEditorView->worldBottomRight();
    // The state above is stored for hidden rulers too, so they paint current values when shown
    // again; just the repaint is spared.
    for (QWidget* ruler : {static_cast<QWidget*>(m_HorizontalRuler), static_cast<QWidget*>(m_VerticalRuler)})
        if (ruler && ruler->isVisible())
            ruler->update();
}

bool CVectorEditorDockWidget::rulersWanted(QWidget* ruler) const
{
    // isHidden() is true for an explicitly hidden ruler, not for one whose dock merely is not on
    // screen.
    if (!ruler || ruler->isHidden())
        return false;
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return true;
    // Asks the option and the mode afresh at each paint, so a paint event that comes before the
    // rulers are hidden draws nothing.
    return options->getVectorEditorCommonShowRulers()->getValue() &&
           !(m_VectorEditorView && m_VectorEditorView->getViewMode() == ViewMode3D);
}

void CVectorEditorDockWidget::paintTopLeftPanel(QWidget* pSender, QPainter* pPainter)
{
    if (!pPainter || !rulersWanted(pSender))
        return;
    // The corner has no scale, so it needs the area and colours but no ruler state.
    VectorEditorRulers::paintCorner(pPainter, pSender->rect(), pSender->palette());
}

void CVectorEditorDockWidget::paintHorizontalRuler(QWidget* pSender, QPainter* pPainter)
{
    if (!pPainter || !rulersWanted(pSender))
        return;
    // Without a view the state is passed as null, since m_RulerState would then hold no real grid.
    // The text size comes from the dock's font, not the ruler's, which gives both rulers the same
    // size.
    VectorEditorRulers::paintHorizontal(pPainter, pSender->rect(), pSender->palette(),
                                        m_VectorEditorView ? &m_RulerState : nullptr, font().pointSizeF());
}

void CVectorEditorDockWidget::paintVerticalRuler(QWidget* pSender, QPainter* pPainter)
{
    // Same conditions as for the horizontal ruler, so the two appear and vanish together.
    if (!pPainter || !rulersWanted(pSender))
        return;
    VectorEditorRulers::paintVertical(pPainter, pSender->rect(), pSender->palette(),
                                      m_VectorEditorView ? &m_RulerState : nullptr, font().pointSizeF());
}
