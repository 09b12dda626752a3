/*
 * Creates, numbers and places dock widgets in a main window, the dock host, and tracks which are
 * placed, which one is active and which numbers are taken. createDockWidget() numbers a dock and
 * announces it; the dock joins m_Docks only when addDockWidget() or splitDockWidget() places it,
 * which also connects its signals. A dock leaves through releaseDockWidget(), reached from its
 * destroying signal, from closeAllDockWidgets() or from its plain deletion. That method can run
 * twice for one dock, so it acts only on entries it still finds.
 */
#include "Veltrano3/docks/DockManager.h"

#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/interfaces/IDockWidgetExtensions.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDebug>
#include <QMetaMethod>

#include <algorithm>

namespace {

// The dock classes a layout may restore, by view kind of a custom user
// interface (index 1 to 6).
const char* const CustomUiDockClasses[] = {nullptr,
                                           "CMessageDockWidget",
                                           "CJobControlDockWidget",
                                           "CVectorEditorDockWidget",
                                           "CNodePropertiesDockWidget",
                                           "CInspectorDockWidget",
                                           "CUiFileContainerDockWidget"};

} // namespace

// Makes the location text for messages: "createDockWidget" becomes
// "CDockManager::createDockWidget()".
QString CDockManager::place(const char* operation)
{
    return QStringLiteral("CDockManager::%1()").arg(QLatin1String(operation));
}

CDockManager::CDockManager(QObject* parent)
    : QObject(parent)
{
    // The dock classes register their pointer types where they are defined.
    m_RestorableClassNames = QStringList{QStringLiteral("CNavigatorDockWidget"), QStringLiteral("CMessageDockWidget"),
                              QStringLiteral("CJobControlDockWidget"),     QStringLiteral("CVectorEditorDockWidget"),
                              QStringLiteral("CNodePropertiesDockWidget"), QStringLiteral("CInspectorDockWidget"),
                              QStringLiteral("CUiFileContainerDockWidget"), QStringLiteral("CPluginDockWidget")};
}

CDockManager::~CDockManager()
{
    // The docks belong to the dock host; they only lose their way back here.
    for (QDockWidget* dock : qAsConst(m_Docks))
        disconnect(dock, nullptr, this, nullptr);
    m_Docks.clear();
    m_PendingCreatedDocks.clear();
    m_UsedNumbers.clear();
}

void CDockManager::reportConnectionFailure(const QString& placeText, const QString& signal)
{
    CVeltranoMessageHandler::instance()->appendMessage(VT_ConnectToSignalFailed, this, placeText,
                                                       QStringLiteral("SIGNAL"), signal);
}

void CDockManager::setDockHost(QMainWindow* host)
{
    if (host == m_DockHost)
        return;
    // Without this, the end of the former host would clear m_DockHost although it already points
    // to the new one.
    if (m_DockHost)
        disconnect(m_DockHost, nullptr, this, nullptr);
    m_DockHost = host;
    if (host && !connect(host, &QObject::destroyed, this, &CDockManager::on_dockHost_destroyed))
        reportConnectionFailure(place("setDockHost"), QStringLiteral("QMainWindow::destroyed()"));
}

void CDockManager::on_dockHost_destroyed(QObject*)
{
    m_DockHost = nullptr;
}

QDockWidget* CDockManager::createDockWidget(const QMetaObject& dockClass, int requestedNumber)
{
    try {
        // newInstance() needs a constructor marked Q_INVOKABLE that takes a QWidget*, and gives
        // null without one. Null then fails the cast, passes through delete without effect and is
        // reported like an object of a wrong type.
        QObject* object = dockClass.newInstance(Q_ARG(QWidget*, m_DockHost.data()));
        if (auto* dock = qobject_cast<QDockWidget*>(object)) {
            registerDockWidget(dock, requestedNumber);
            return dock;
        }
        delete object;
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_OperationFailed, this, place("createDockWidget"), QStringLiteral("OPERATION"),
            tr("Create dock widget"), QStringLiteral("CAUSE"),
            tr("The creation of a dock widget of the type %1 failed").arg(QLatin1String(dockClass.className())),
            QStringLiteral("REMEDY"), QString());
    } catch (...) {
        // Exceptions end here as a message, so callers learn of a failure only by the null result.
        CVeltranoMessageHandler::instance()->appendException(this, place("createDockWidget"));
    }
    return nullptr;
}

// Keeps a requested number that is not negative and not taken. Otherwise the sorted list is
// compared with 1, 2, 3 and so on, and the first place where they differ gives the number: 1, 2, 4
// in use gives 3, while 1, 2, 3 has no gap and gives 4.
int CDockManager::takeDockNumber(int requestedNumber)
{
    int number = requestedNumber;
    if (number < 0 || m_UsedNumbers.contains(number)) {
        QList<int> used = m_UsedNumbers;
        std::sort(used.begin(), used.end());
        number = used.size() + 1;
        for (int i = 0; i < used.size(); ++i) {
            if (used.at(i) != i + 1) {
                number = i + 1;
                break;
            }
        }
    }
    m_UsedNumbers.append(number);
    return number;
}

void CDockManager::registerDockWidget(QDockWidget* dock, int requestedNumber)
{
    const int number = takeDockNumber(requestedNumber);
    // QMainWindow matches docks by object name when it restores a saved state, so a dock needs its
    // former number to get its former place back.
    dock->setObjectName(QStringLiteral("DetailViewDock%1").arg(number));
    dock->setAllowedAreas(m_AllowedAreas);
    // The number is entered in m_DockNumbers so that releaseDockWidget() can find it and free it
    // again.
    if (auto* extensions = qobject_cast<IDockWidgetExtensions*>(dock)) {
        extensions->setDockNumber(number);
        m_DockNumbers.insert(dock, number);
    }
    // A dock deleted before it is announced must not be announced.
    connect(dock, &QObject::destroyed, this, &CDockManager::onDockDestroyed, Qt::UniqueConnection);
    // Noted while the dock is still whole, as onDockDestroyed() receives nothing but the QObject
    // address.
    m_DockObjects.insert(dock, dock);
    // With no receiver yet, the announcement would be lost. The dock waits in the list until
    // connectNotify() sees the first connection.
    if (isSignalConnected(QMetaMethod::fromSignal(&CDockManager::dockWidgetCreated)))
        emit dockWidgetCreated(dock);
    else
        m_PendingCreatedDocks.append(dock);
}

// Qt calls this after a connection to one of this object's signals is made. Each waiting dock is
// taken off the list before it is announced, so a nested call cannot announce it again.
void CDockManager::connectNotify(const QMetaMethod& signal)
{
    if (signal != QMetaMethod::fromSignal(&CDockManager::dockWidgetCreated))
        return;
    // Announced oldest first; a receiver may create docks meanwhile.
    while (!m_PendingCreatedDocks.isEmpty())
        emit dockWidgetCreated(m_PendingCreatedDocks.takeFirst());
}

// registerDockWidget() gives a dock the manager's areas without asking isDockable(); here a dock
// that may not be docked loses them again.
void CDockManager::applyAllowedAreas(QDockWidget* dock)
{
    const auto* extended = qobject_cast<CExtendedDockWidget*>(dock);
    if (extended && !extended->isDockable())
        dock->setAllowedAreas(Qt::NoDockWidgetArea);
    else if (dock->allowedAreas() != m_AllowedAreas)
        dock->setAllowedAreas(m_AllowedAreas);
}

void CDockManager::createDockWidgetConnections(QDockWidget* dock)
{
    const QString placeText = place("createDockWidgetConnections");
    // The signal is not part of QDockWidget, so it is looked up by name at run time. A dock class
    // without it compiles all the same and shows up only as a message.
    if (!connect(dock, SIGNAL(dockWidgetViewDestroying(QDockWidget*)), this,
                 SLOT(on_dockWidgetViewDestroying(QDockWidget*)), Qt::UniqueConnection))
        reportConnectionFailure(placeText, QStringLiteral("QDockWidget::extendedDockWidgetDestroying()"));
    if (auto* extended = qobject_cast<CExtendedDockWidget*>(dock)) {
        if (!connect(extended, &CExtendedDockWidget::dockStateChanged, this, &CDockManager::on_dockStateChanged,
                     Qt::UniqueConnection))
            reportConnectionFailure(placeText, QStringLiteral("CExtendedDockWidget::dockStateChanged()"));
    }
    if (!connect(dock, &QDockWidget::dockLocationChanged, this, &CDockManager::on_dockLocationChanged,
                 Qt::UniqueConnection))
        reportConnectionFailure(placeText, QStringLiteral("QDockWidget::dockLocationChanged()"));
    if (!connect(dock, SIGNAL(becameActiveDockWidget(QDockWidget*)), this,
                 SLOT(on_becameActiveDockWidget(QDockWidget*)), Qt::UniqueConnection))
        reportConnectionFailure(placeText, QStringLiteral("QDockWidget::becameActiveDockWidget()"));
    // This one runs the other way, from the manager to the dock, so that each placed dock hears
    // which one is active.
    if (!connect(this, SIGNAL(activeDockWidgetChanged(QDockWidget*)), dock,
                 SLOT(on_activeDockWidgetChanged(QDockWidget*)), Qt::UniqueConnection))
        reportConnectionFailure(placeText, QStringLiteral("CDockManager::activeDockWidgetChanged()"));
    // Also a dock without the destroying signal must leave the lists.
    connect(dock, &QObject::destroyed, this, &CDockManager::onDockDestroyed, Qt::UniqueConnection);
    // A dock that never went through registerDockWidget() gets its entry only here; without it
    // onDockDestroyed() could not find the dock.
    m_DockObjects.insert(dock, dock);
}

void CDockManager::appendDockWidget(QDockWidget* dock)
{
    applyAllowedAreas(dock);
    createDockWidgetConnections(dock);
    // A dock that is placed again stays in the list once, and the count is not announced anew.
    if (!m_Docks.contains(dock)) {
        m_Docks.append(dock);
        emit dockWidgetCountChanged(m_Docks.size());
    }
}

void CDockManager::addDockWidget(Qt::DockWidgetArea area, QDockWidget* dock)
{
    if (!m_DockHost || !dock)
        return;
    m_DockHost->addDockWidget(area, dock);
    appendDockWidget(dock);
}

void CDockManager::splitDockWidget(QDockWidget* first, QDockWidget* second, Qt::Orientation orientation)
{
    if (!m_DockHost || !first || !second)
        return;
    // The first dock must already stand in the host; only the second is taken into the lists.
    m_DockHost->splitDockWidget(first, second, orientation);
    appendDockWidget(second);
}

void CDockManager::removeDockWidget(QDockWidget* dock)
{
    try {
        if (!dock)
            return;
        if (m_DockHost)
            m_DockHost->removeDockWidget(dock);
        // The host's removeDockWidget() only takes the dock out of the layout and hides it.
        // Deleting it emits destroyed(), and that clears the manager's lists through
        // onDockDestroyed().
        delete dock;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, place("removeDockWidget"));
    }
}

void CDockManager::closeAllDockWidgets()
{
    if (!m_DockHost)
        return;
    try {
        // Silences the count signal for the single docks; receivers get one final 0 instead.
        m_ClosingAll = true;
        // The list is read afresh on each turn, since receivers of the signals sent meanwhile may
        // change it.
        while (!m_Docks.isEmpty()) {
            // Off the lists and announced before it goes: a dock that never
            // says it is going must not be deleted twice nor stay registered.
            QDockWidget* dock = m_Docks.first();
            releaseDockWidget(dock);
            m_DockHost->removeDockWidget(dock);
            delete dock;
        }
        m_Docks.clear();
        // With no numbers in use, the next automatic number is 1 again.
        m_UsedNumbers.clear();
        m_DockNumbers.clear();
        m_ClosingAll = false;
        emit dockWidgetCountChanged(0);
    } catch (...) {
        // If the flag stayed set, later removals would no longer announce the count.
        m_ClosingAll = false;
        CVeltranoMessageHandler::instance()->appendException(this, place("closeAllDockWidgets"));
    }
}

void CDockManager::resizeDocks(const QList<QDockWidget*>& docks, const QList<int>& sizes, Qt::Orientation orientation)
{
    if (m_DockHost)
        m_DockHost->resizeDocks(docks, sizes, orientation);
}

void CDockManager::retranslateDockWidgets()
{
    for (QDockWidget* dock : qAsConst(m_Docks))
        if (auto* translation = qobject_cast<IUiTranslation*>(dock))
            translation->retranslateUi();
}

bool CDockManager::isTabified(QDockWidget* dock) const
{
    return m_DockHost && dock && !m_DockHost->tabifiedDockWidgets(dock).isEmpty();
}

// Returns 2 for a floating dock, 1 for one that shares its place with others as tabs, and 0 for
// one docked alone or for null. Floating is tested first and so wins over tabs.
int CDockManager::getDockWidgetState(QDockWidget* dock) const
{
    if (dock && dock->isFloating())
        return 2;
    return isTabified(dock) ? 1 : 0;
}

// Searches placed docks only: one that was created but not yet added to the host is not found.
QDockWidget* CDockManager::findDockWidgetByNumber(int number) const
{
    for (QDockWidget* dock : m_Docks)
        if (auto* extended = qobject_cast<CExtendedDockWidget*>(dock))
            if (extended->getDockNumber() == number)
                return dock;
    return nullptr;
}

QDockWidget* CDockManager::findDockWidgetByView(QWidget* view) const
{
    // A null view would otherwise match a dock whose getView() returns null.
    if (!view)
        return nullptr;
    for (QDockWidget* dock : m_Docks)
        if (auto* viewDock = qobject_cast<CDockWidgetView*>(dock))
            if (viewDock->getView() == view)
                return dock;
    return nullptr;
}

QMainWindow* CDockManager::getMainWindow() const
{
    if (!m_DockHost)
        return nullptr;
    // The host is a QMainWindow itself, so the search starts at its parent to find the window
    // around it.
    for (QObject* object = m_DockHost->parent(); object; object = object->parent())
        if (auto* window = qobject_cast<QMainWindow*>(object))
            return window;
    return nullptr;
}

void CDockManager::setRestorableDockWidgetTypes(const QList<int>& types)
{
    // Replaces the constructor's list. These two classes stay whatever the types are; the others
    // must be asked for. Types {2, 9} add only CJobControlDockWidget, as 9 lies outside the table.
    m_RestorableClassNames = QStringList{QStringLiteral("CNavigatorDockWidget"),
                                         QStringLiteral("CUiFileContainerDockWidget")};
    for (int type : types)
        if (type >= 1 && type <= 6)
            m_RestorableClassNames.append(QLatin1String(CustomUiDockClasses[type]));
}

void CDockManager::on_dockStateChanged(QDockWidget* pDockWidget)
{
    if (pDockWidget)
        emit dockWidgetStateChanged(pDockWidget);
}

void CDockManager::on_dockLocationChanged(Qt::DockWidgetArea)
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot would
    // do nothing.
    auto* dock = qobject_cast<QDockWidget*>(sender());
    // A dock dropped onto others as a tab is brought to the front; a floating one is a window and
    // is left alone.
    if (dock && !dock->isWindow() && isTabified(dock)) {
        qDebug() << "   calling raise()";
        dock->raise();
    }
}

void CDockManager::on_becameActiveDockWidget(QDockWidget* dockWidget)
{
    if (dockWidget == m_ActiveDock)
        return;
    // Stored before anyone is told, so that a dock reporting the same activation again in response
    // is stopped by the test above.
    m_ActiveDock = dockWidget;
    if (auto* viewDock = qobject_cast<CDockWidgetView*>(dockWidget))
        viewDock->setActive(true);
    emit activeDockWidgetChanged(dockWidget);
}

void CDockManager::on_dockWidgetViewDestroying(QDockWidget* dockWidget)
{
    if (!dockWidget)
        return;
    releaseDockWidget(dockWidget);
}

void CDockManager::releaseDockWidget(QDockWidget* dock)
{
    // The active dock is cleared first, so receivers of the later signals no longer find the
    // leaving dock as the active one.
    if (dock == m_ActiveDock) {
        m_ActiveDock = nullptr;
        emit activeDockWidgetChanged(nullptr);
    }
    m_PendingCreatedDocks.removeAll(dock);
    // On a second run for the same dock removeOne() finds nothing, and neither signal is sent
    // again.
    if (m_Docks.removeOne(dock)) {
        if (!m_ClosingAll)
            emit dockWidgetCountChanged(m_Docks.size());
        // When the call comes from onDockDestroyed(), only the QObject part of the dock is left:
        // receivers may compare the pointer but not call the dock's methods.
        emit dockWidgetDestroying(dock);
    }
    const auto numbered = m_DockNumbers.find(dock);
    if (numbered != m_DockNumbers.end()) {
        // Makes the number free for takeDockNumber() to give out again.
        m_UsedNumbers.removeOne(numbered.value());
        m_DockNumbers.erase(numbered);
    }
}

// take() also drops the entry, so a new object that later gets the same address is not mistaken
// for this dock.
void CDockManager::onDockDestroyed(QObject* object)
{
    // The dock is gone but for its QObject part and cannot be cast back: it
    // is found by the address it was registered with.
    if (QDockWidget* dock = m_DockObjects.take(object))
        releaseDockWidget(dock);
}
