/*
 * Binds a frame's descendant widgets to controller variables. A connect call obtains a handle,
 * counts the proxy under it and wires the widgets, which then ask for paths through
 * register_node_name_slot. Bound paths get a relay in m_primitives, while Kovlink registrations
 * are counted across proxies in file-wide maps. When a variable changes, a static callback walks
 * the live proxies, and the matching ones forward the value through their relays. Release runs the
 * other way: stop serving, drop the callbacks, unbind the paths and only then forget the handle.
 */
#include "QorWidgets/proxies/QorFrameProxy.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/consumers/MsgXmlPool.h"
#include "QorWidgets/consumers/NodePrimitive.h"
#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "QorWidgets/helpers/SignalWiring.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/HandleTypes.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/interfaces/PlcStateChange.h"
#include "QorWidgets/interfaces/VariableTreeChange.h"
#include "QorWidgets/messages/ExceptionGuard.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"

#include <QMetaMethod>
#include <QTimer>

#include <algorithm>
#include <map>
#include <shared_mutex>
#include <utility>
#include <vector>

using QorWidgets::runGuarded;
using QorWidgets::wire;

namespace {

// The live frame proxies in creation order. Callbacks read the list under the
// shared lock for as long as they serve a proxy; construction and destruction
// change it under the exclusive lock, so no callback reaches a proxy that is
// going away.
std::shared_mutex g_LiveLock;
std::vector<CQorFrameProxy*>& liveProxies()
{
    // Created on first use, so the list exists whatever the order in which static objects are
    // initialised.
    static std::vector<CQorFrameProxy*> list;
    return list;
}

int g_Instances = 0;
// GUI thread: frame proxies per controller handle.
QMap<HController, int>& connectionCountMap()
{
    static QMap<HController, int> map;
    return map;
}

// GUI thread: Kovlink registrations per controller and path, shared by every
// proxy of that controller, so that one change is delivered once.
using PathKey = std::pair<HController, QString>;
// Counts proxies, not widgets: a proxy calls bindPath once per path, however many of its widgets
// share the relay.
std::map<PathKey, int>& modifiedRegistrations()
{
    static std::map<PathKey, int> map;
    return map;
}
// Kept apart from the modified counts because the selected-job path is bound without flags.
std::map<PathKey, int>& flagsRegistrations()
{
    static std::map<PathKey, int> map;
    return map;
}

} // namespace

// Kovlink's callbacks: each serves every connected proxy of its controller.
struct CFrameProxyCallbacks
{
    // Serve runs with the shared lock held, so it must not create or destroy a proxy: both need
    // the exclusive lock.
    template <class Serve>
    static void forEachProxy(HController hc, Serve&& serve)
    {
        std::shared_lock<std::shared_mutex> lock(g_LiveLock);
        for (CQorFrameProxy* proxy : liveProxies()) {
            // Both members are atomic because the GUI thread changes them without g_LiveLock. A
            // proxy in the middle of its release already has m_connected false and is skipped,
            // although its handle is still set.
            if (proxy->m_handle.load() == hc && proxy->m_connected.load())
                serve(proxy);
        }
    }

    static void nodeModified(HController hc, HNodeObject node, void*, int)
    {
        // Fetched once for all proxies and destroyed after the loop. The char pointers in it are
        // therefore valid only while the proxies are being served.
        TLV_NODEINFO* info = GetNodeInfoExt(hc, node, TLV_NODEINFO_FULLNAME | TLV_NODEINFO_VALUE | TLV_NODEINFO_SELECTENTRIES);
        if (!info)
            return;
        forEachProxy(hc, [&](CQorFrameProxy* proxy) { proxy->deliverModified(node, *info); });
        DestroyNodeInfo(info);
    }

    static void flagsChanged(HController hc, HNodeObject node)
    {
        TLV_NODEINFO* info = GetNodeInfo(hc, node);
        if (!info)
            return;
        forEachProxy(hc, [&](CQorFrameProxy* proxy) { proxy->deliverFlags(node, *info); });
        DestroyNodeInfo(info);
    }

    static void nodeCreated(HController hc, const char* path)
    {
        // A null path is delivered as an empty name, since fromUtf8 is given a valid string either
        // way.
        const QString name = QString::fromUtf8(path ? path : "");
        forEachProxy(hc, [&](CQorFrameProxy* proxy) { emit proxy->node_created(name); });
    }

    static void nodeDeleted(HController hc, HNodeObject node, void*)
    {
        forEachProxy(hc, [&](CQorFrameProxy* proxy) { emit proxy->node_deleted(node); });
    }

    static void nameChanged(HController hc, HNodeObject node, void*)
    {
        forEachProxy(hc, [&](CQorFrameProxy* proxy) { emit proxy->node_renamed(node); });
    }

    static void plcChanged(HController hc, int value, int)
    {
        forEachProxy(hc, [&](CQorFrameProxy* proxy) { emit proxy->controllerPlcStateChanged(value); });
    }

    // Kovlink names no controller in system-message calls: the handle
    // travels as the registration's user data.
    static void systemMessage(HController, int message, void* user)
    {
        // Reverses the cast made in registerOwn: the pointer is never followed, it only carries
        // the number of the handle.
        const HController hc = HController(reinterpret_cast<intptr_t>(user));
        // The text is built once, before the lock is taken, and goes to the proxies of the handle.
        // If the message cannot be formatted, nothing is emitted.
        QString line;
        if (!QorMsgXmlPool::formatControllerMessage(hc, message, line))
            return;
        std::shared_lock<std::shared_mutex> lock(g_LiveLock);
        for (CQorFrameProxy* proxy : liveProxies()) {
            if (proxy->m_handle.load() != hc)
                continue;
            if (!proxy->m_connected.load())
                return;
            emit proxy->new_text(line);
        }
    }

    static void registerOwn(HController hc)
    {
        // The task captures only the handle, by value, so it can still run after the proxy that
        // posted it has been destroyed.
        CControllerTaskQueue::post(hc, [hc]() {
            RegisterOnPLCChanged(hc, &plcChanged);
            RegisterOnSysMsgExt(hc, &systemMessage, reinterpret_cast<void*>(intptr_t(hc)));
        });
    }
    static void unregisterOwn(HController hc)
    {
        // Goes through the same queue as registerOwn, so a registration that is still waiting
        // there runs before its removal.
        CControllerTaskQueue::post(hc, [hc]() {
            UnregisterOnPLCChangedSingle(hc, &plcChanged);
            UnregisterOnSysMsgSingleExt(hc, &systemMessage);
        });
    }
    static void registerExternal(HController hc)
    {
        // One task per registration. System messages are not registered here, unlike in
        // registerOwn, and node creation, deletion and renaming are registered only here.
        CControllerTaskQueue::post(hc, [hc]() { RegisterOnPLCChanged(hc, &plcChanged); });
        CControllerTaskQueue::post(hc, [hc]() { RegisterOnNodeCreated(hc, &nodeCreated); });
        CControllerTaskQueue::post(hc, [hc]() { RegisterOnNodeDeletedGlobal(hc, &nodeDeleted, nullptr); });
        CControllerTaskQueue::post(hc, [hc]() { RegisterOnNameChangedGlobal(hc, &nameChanged, nullptr); });
    }
    // Must mirror registerExternal: a callback added there needs its removal here, or Kovlink
    // keeps calling it after the last proxy has left the handle.
    static void unregisterExternal(HController hc)
    {
        CControllerTaskQueue::post(hc, [hc]() { UnregisterOnPLCChangedSingle(hc, &plcChanged); });
        CControllerTaskQueue::post(hc, [hc]() { UnregisterOnNodeCreatedSingle(hc, &nodeCreated); });
        CControllerTaskQueue::post(hc, [hc]() { UnregisterOnNodeDeletedGlobalSingle(hc, &nodeDeleted); });
        CControllerTaskQueue::post(hc, [hc]() { UnregisterOnNameChangedGlobalSingle(hc, &nameChanged); });
    }
};

CQorFrameProxy::CQorFrameProxy(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
    , m_controllerIp(QorWidgets::defaultControllerAddress())
{
    qRegisterMetaType<QObject*>("QObject*");
    // Callbacks emit signals outside the GUI thread, and Qt can queue a signal to a receiver in
    // another thread only if its argument types are registered.
    QorWidgets::registerHandleTypes();
    setObjectName(QStringLiteral("CQorFrameProxy_1"));
    setWindowTitle(QStringLiteral("CQorFrameProxy"));
    resize(200, 200);
    InitKovlink();
    // Listing comes last. The proxy still has handle -1 and is not connected, so forEachProxy
    // passes over it until a connect call succeeds.
    std::unique_lock<std::shared_mutex> lock(g_LiveLock);
    ++g_Instances;
    liveProxies().push_back(this);
}

CQorFrameProxy::~CQorFrameProxy()
{
    {
        // From here on no callback serves this proxy.
        std::unique_lock<std::shared_mutex> lock(g_LiveLock);
        // The exclusive lock is granted only when no callback is walking the list, so a delivery
        // already under way to this proxy ends first. The lock is dropped before the release below
        // calls Kovlink.
        auto& list = liveProxies();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        --g_Instances;
    }
    // Passing false keeps connectionStateChanged from being emitted during destruction. The last
    // branch is needed because refresh_connections creates the selected-job relay even without a
    // controller.
    runGuarded(this, "CQorFrameProxy::~CQorFrameProxy()", [&]() {
        if (m_external)
            releaseExternal(false);
        else if (m_connected.load())
            releaseOwn(false);
        else
            unregister_nodes();
    });
}

void CQorFrameProxy::reset_controller_ip_address()
{
    m_controllerIp = QorWidgets::defaultControllerAddress();
}

int CQorFrameProxy::connectionCount(HController hc)
{
    // Uses value() rather than operator[], so asking about an unknown handle adds no entry to the
    // map.
    return connectionCountMap().value(hc, 0);
}

QUndoStack* CQorFrameProxy::getUndoStack()
{
    // The host is held in a QPointer: it is not owned, and once it has been destroyed this test
    // fails and the result is null.
    if (!m_widgetHost)
        return nullptr;
    // qt_metacast returns a pointer already adjusted to the interface, or null if the host does
    // not declare it, so the static_cast from void* is the right one here.
    auto* stack = static_cast<IUndoStack*>(m_widgetHost->qt_metacast(IUndoStack_iid));
    return stack ? stack->getUndoStack() : nullptr;
}

void CQorFrameProxy::setWidgetHost(QObject* host)
{
    m_widgetHost = host;
}

QObject* CQorFrameProxy::getWidgetHost()
{
    return m_widgetHost;
}

void CQorFrameProxy::emit_connection_error(int cause) { emit connection_error(cause); }
void CQorFrameProxy::emit_controllerPlcStateChanged(int value) { emit controllerPlcStateChanged(value); }
void CQorFrameProxy::emit_flags_changed_callback(HNodeObject node, uint flags) { emit flags_changed_callback(node, flags); }
void CQorFrameProxy::emit_new_text(const QString& text) { emit new_text(text); }
void CQorFrameProxy::emit_node_created(const QString& path) { emit node_created(path); }
void CQorFrameProxy::emit_node_deleted(HNodeObject node) { emit node_deleted(node); }
void CQorFrameProxy::emit_node_renamed(HNodeObject node) { emit node_renamed(node); }
void CQorFrameProxy::emit_priv_changed_callback(HNodeObject node, const char* priv) { emit priv_changed_callback(node, priv); }
void CQorFrameProxy::emit_value_changed_callback(HNodeObject node, const char* value) { emit value_changed_callback(node, value); }
// Slot for the selected-job relay made in refresh_connections: it turns the relay's value_changed
// into the proxy's own signal for the widgets.
void CQorFrameProxy::emit_selected_job_changed(QString value) { emit selected_job_changed(value); }

bool CQorFrameProxy::event(QEvent* event)
{
    return QFrame::event(event);
}

void CQorFrameProxy::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Auto-connect starts at most once per proxy. With a delay of 0 the flag stays pending, so a
    // delay set later still takes effect at the next show. With 500 the attempt comes 500 ms after
    // the show, and the timer is dropped if the proxy is destroyed first.
    if (m_autoConnectPending && m_autoConnectDelayMs > 0) {
        m_autoConnectPending = false;
        QTimer::singleShot(m_autoConnectDelayMs, this, &CQorFrameProxy::process_connectionStateChanged);
    }
}

void CQorFrameProxy::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // A connection handed over by the host survives hiding, since its lifetime is not the frame's
    // to decide.
    if (m_releaseOnHide && !m_external)
        disprocess_connectionStateChanged();
}

void CQorFrameProxy::process_connectionStateChanged()
{
    runGuarded(this, "CQorFrameProxy::process_connectionStateChanged()", [&]() {
        // An external proxy waits for the handle of its host, even if a timer from showEvent fires
        // after the handover.
        if (m_external)
            return;
        TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
        // A proxy that already has a handle is left alone, so calling the slot twice neither opens
        // a second connection nor counts the proxy twice.
        if (m_handle.load() != -1)
            return;
        m_connected = false;
        update();
        // Runs with handle -1, so widgets first hear that there is no connection. On success they
        // get -1 and then the new handle; on failure they get -1 twice.
        refresh_connections(true);
        // Loaded before registerOwn below, because systemMessage formats its text through the same
        // pool.
        QorMsgXmlPool::instance()->load_tables();
        // Kept in a local because constData() points into it and must stay valid during the call.
        const QByteArray address = m_controllerIp.toUtf8();
        const HController hc = DetectRemoteController(address.constData(), quint16(m_controllerPort));
        if (hc == -1) {
            refresh_connections(true);
            return;
        }
        m_external = false;
        // Set before the callbacks are registered and before m_connected, so a callback that sees
        // the proxy connected also finds its handle.
        m_handle = hc;
        if (m_enableCache)
            EnableVariableCache(hc);
        int& count = connectionCountMap()[hc];
        // Only the first proxy of a handle registers the callbacks. With two proxies the count
        // goes 0 to 1 with registration, then 1 to 2 without, and the callbacks go when it falls
        // from 1 to 0.
        if (count++ == 0)
            CFrameProxyCallbacks::registerOwn(hc);
        // Connected before the widgets bind: a change that reaches the cache
        // after a widget read it is then delivered, not dropped.
        m_connected = true;
        refresh_connections(true);
    });
}

void CQorFrameProxy::connectExternalController(HController e_hc)
{
    runGuarded(this, "CQorFrameProxy::connectExternalController()", [&]() {
        // -1 on an unbound proxy goes on: it marks the proxy external.
        if (e_hc != -1 && e_hc == m_handle.load()) {
            // The same handle again only rewires the widgets and announces the state. The
            // connection count is not touched, so a single release still balances it.
            refresh_connections(true);
            return;
        }
        TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
        m_releaseOnHide = false;
        // Set even for -1: from here process_connectionStateChanged returns at once, and the proxy
        // waits for the host to supply a handle.
        m_external = true;
        if (m_handle.load() != -1)
            return;
        update();
        QorMsgXmlPool::instance()->load_tables();
        if (e_hc == -1) {
            refresh_connections(true);
            return;
        }
        m_handle = e_hc;
        if (m_enableCache)
            EnableVariableCache(e_hc);
        int& count = connectionCountMap()[e_hc];
        if (count++ == 0)
            CFrameProxyCallbacks::registerExternal(e_hc);
        // As above: callbacks serve the proxy before its widgets read the cache.
        m_connected = true;
        refresh_connections(true);
    });
}

// The argument is ignored: whichever external handle the proxy holds is released, and a proxy that
// is not external does nothing.
void CQorFrameProxy::disconnectExternalController(HController)
{
    runGuarded(this, "CQorFrameProxy::disconnectExternalController()", [&]() {
        if (m_external)
            releaseExternal(true);
    });
}

// Leaves the connection itself open, as it belongs to the host: there is no DisconnectController
// here, unlike in releaseOwn.
void CQorFrameProxy::releaseExternal(bool tellWidgets)
{
    // Cleared first, so that callbacks stop serving this proxy while its bindings are taken apart.
    m_connected = false;
    const HController hc = m_handle.load();
    if (hc != -1) {
        update();
        // The entry is removed at zero, so the map lists only handles in use and the next connect
        // on this handle registers again.
        if (--connectionCountMap()[hc] <= 0) {
            connectionCountMap().remove(hc);
            CFrameProxyCallbacks::unregisterExternal(hc);
        }
    }
    // Must come before m_handle is reset: unbindPath builds its key from the handle, and with -1
    // it would not find the counts made under the real one.
    unregister_nodes();
    m_external = false;
    m_handle = -1;
    if (tellWidgets)
        emit connectionStateChanged(-1);
}

void CQorFrameProxy::disprocess_connectionStateChanged()
{
    runGuarded(this, "CQorFrameProxy::disprocess_connectionStateChanged()", [&]() {
        if (m_connected.load())
            releaseOwn(true);
    });
}

void CQorFrameProxy::releaseOwn(bool tellWidgets)
{
    m_connected = false;
    const HController hc = m_handle.load();
    // There is nothing to count down or disconnect without a handle.
    if (hc == -1)
        return;
    update();
    if (--connectionCountMap()[hc] <= 0) {
        connectionCountMap().remove(hc);
        CFrameProxyCallbacks::unregisterOwn(hc);
    }
    // Needs the handle as well, so it stays ahead of the reset below.
    unregister_nodes();
    // The controller's queue may still hold writes waiting for a controller
    // that stopped answering: the connection ends after them and after the
    // release of its callbacks, and the GUI never waits for that. Handles are
    // never reused, so a later connection is not touched.
    CControllerTaskQueue::post(hc, [hc]() { DisconnectController(hc); });
    m_handle = -1;
    if (tellWidgets)
        emit connectionStateChanged(-1);
}

void CQorFrameProxy::refresh_connections(bool emitConnectionStateChanged)
{
    runGuarded(this, "CQorFrameProxy::refresh_connections()", [&]() {
        // Starts from an empty set of relays. The widgets bind their paths again by emitting
        // register_node_name once they are wired.
        unregister_nodes();
        // Only the connections made to widgets go; the host's receivers of
        // the proxy's signals stay.
        for (const QPointer<QObject>& widget : qAsConst(m_wired)) {
            // The check matters: a null receiver means any receiver to disconnect(), so one
            // destroyed widget would cut the host's connections too.
            if (widget)
                disconnect(this, nullptr, widget, nullptr);
        }
        m_wired.clear();

        // Bound before it is listed, as the widgets' paths are: the call that a
        // registration makes at once announces nothing.
        bindPath(QorWidgets::selectedJobNodePath(), false);
        auto* selected = new QorNodePrimitive(QorWidgets::selectedJobNodePath());
        connect(selected, &QorNodePrimitive::value_changed, this, &CQorFrameProxy::emit_selected_job_changed);
        {
            std::lock_guard<std::mutex> guard(m_primitiveLock);
            m_primitives.insert(QorWidgets::selectedJobNodePath(), selected);
        }
        // The proxy counts as a user of this path. The set therefore never becomes empty when a
        // widget leaves the path, and the relay lives until unregister_nodes.
        m_primitiveUsers[QorWidgets::selectedJobNodePath()].insert(this);

        // Wiring precedes the signal below, otherwise the widgets would miss the state that it
        // announces.
        inspect_object(this);
        if (emitConnectionStateChanged)
            emit connectionStateChanged(m_handle.load());
    });
}

void CQorFrameProxy::inspect_object(QObject* object)
{
    // The search is recursive, so widgets in nested containers are found too. A widget added later
    // is wired when refresh_connections runs again.
    const QList<QWidget*> widgets = object->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        registerWidget(widget);
}

void CQorFrameProxy::registerWidget(QWidget* widget)
{
    // Recorded whether or not a test below matches; disconnecting a widget that has no connections
    // does no harm.
    m_wired << widget;
    if (widget->inherits("QorJobSelector"))
        wire(widget, SIGNAL(register_node_name(QObject*, QString, QString)), this,
             SLOT(register_node_name_slot(QObject*, QString, QString)));
    // The tests are independent, so one widget may match several. The interface is looked up at
    // run time by its identifier, which spares this code the widget's class.
    if (widget->qt_metacast(IPlcStateChange_iid))
        wire(this, SIGNAL(controllerPlcStateChanged(int)), widget, SLOT(process_controllerPlcStateChanged(int)));
    if (widget->inherits("QorBasePath"))
        wire(this, SIGNAL(node_renamed(HNodeObject)), widget, SLOT(process_nodeRenamed(HNodeObject)));
    if (widget->qt_metacast(INodeConsumer_iid)) {
        // This connection runs from widget to proxy: it is how a widget asks for a path. The
        // others in this branch run from proxy to widget.
        wire(widget, SIGNAL(register_node_name(QObject*, QString, QString)), this,
             SLOT(register_node_name_slot(QObject*, QString, QString)));
        wire(this, SIGNAL(node_created(QString)), widget, SLOT(process_node_created_slot(QString)));
        wire(this, SIGNAL(node_deleted(HNodeObject)), widget, SLOT(process_node_deleted_slot(HNodeObject)));
    }
    if (widget->qt_metacast(IConnectionStateChange_iid))
        wire(this, SIGNAL(connectionStateChanged(HController)), widget,
             SLOT(process_connectionStateChanged(HController)));
    if (widget->qt_metacast(IVariableTreeChange_iid)) {
        wire(this, SIGNAL(node_created(QString)), widget, SLOT(process_node_created_slot(QString)));
        wire(this, SIGNAL(node_deleted(HNodeObject)), widget, SLOT(process_node_deleted_slot(HNodeObject)));
        wire(this, SIGNAL(selected_job_changed(QString)), widget, SLOT(process_selected_job_changed_slot(QString)));
        wire(this, SIGNAL(node_renamed(HNodeObject)), widget, SLOT(process_node_renamed_slot(HNodeObject)));
    }
}

void CQorFrameProxy::bindPath(const QString& path, bool withFlags)
{
    const HController hc = m_handle.load();
    const QByteArray utf8 = path.toUtf8();
    // Two proxies of one controller on the same path give a count of 2 but a single Kovlink
    // registration, whose callback serves both.
    if (modifiedRegistrations()[{hc, path}]++ == 0)
        RegisterOnNodeModified(hc, utf8.constData(), &CFrameProxyCallbacks::nodeModified, nullptr);
    // The flags count rises only when withFlags is set, so unbindPath must be called with the same
    // value as bindPath.
    if (withFlags && flagsRegistrations()[{hc, path}]++ == 0)
        RegisterOnFlagsChanged(hc, utf8.constData(), &CFrameProxyCallbacks::flagsChanged);
}

void CQorFrameProxy::unbindPath(const QString& path, bool withFlags)
{
    const HController hc = m_handle.load();
    const QByteArray utf8 = path.toUtf8();
    // Returns true only when the last use has gone: a count of 2 falls to 1 and gives false, a
    // count of 1 is erased and gives true. An unknown path gives false, so it is never
    // unregistered from Kovlink.
    const auto release = [&](std::map<PathKey, int>& map) {
        const auto found = map.find({hc, path});
        if (found == map.end())
            return false;
        if (--found->second > 0)
            return false;
        map.erase(found);
        return true;
    };
    if (release(modifiedRegistrations()))
        UnregisterOnNodeModifiedSingle(hc, utf8.constData(), &CFrameProxyCallbacks::nodeModified);
    if (withFlags && release(flagsRegistrations()))
        UnregisterOnFlagsChangedSingle(hc, utf8.constData(), &CFrameProxyCallbacks::flagsChanged);
}

// Undoes the connections made at the end of register_node_name_slot; the two lists have to stay in
// step.
void CQorFrameProxy::disconnectPrimitive(QorNodePrimitive* primitive, QObject* receiver)
{
    disconnect(primitive, SIGNAL(value_changed(QString)), receiver, SLOT(value_changed(QString)));
    disconnect(primitive, SIGNAL(flags_changed(uint)), receiver, SLOT(flags_changed(uint)));
    if (receiver->inherits("QorSimpleComboBox"))
        disconnect(primitive, SIGNAL(priv_changed(QString)), receiver, SLOT(priv_changed(QString)));
}

void CQorFrameProxy::register_node_name_slot(QObject* psender, QString newName, QString oldName)
{
    runGuarded(this, "CQorFrameProxy::register_node_name_slot()", [&]() {
        // Requests made without a controller are dropped, not stored, so a widget has to register
        // again after the connect.
        if (!psender || newName == oldName || m_handle.load() == -1)
            return;
        // A dot is what marks a name as a path: "Line.Speed" is bound, "Speed" is not. A new name
        // without a dot thus just releases the old one.
        if (oldName.contains(QLatin1Char('.')) && m_primitives.contains(oldName)) {
            QorNodePrimitive* old = m_primitives.value(oldName);
            disconnectPrimitive(old, psender);
            QSet<QObject*>& users = m_primitiveUsers[oldName];
            users.remove(psender);
            // Other widgets of the old path keep their binding.
            if (users.isEmpty()) {
                {
                    // Waiting for this lock lets a delivery through the relay finish, and
                    // afterwards no callback can find it. That is what allows the delete below.
                    std::lock_guard<std::mutex> guard(m_primitiveLock);
                    m_primitives.remove(oldName);
                }
                m_primitiveUsers.remove(oldName);
                unbindPath(oldName, true);
                delete old;
            }
        }
        if (!newName.contains(QLatin1Char('.')))
            return;
        QorNodePrimitive* primitive = m_primitives.value(newName);
        if (!primitive) {
            // Called without m_primitiveLock: registering can call back at once, and
            // deliverModified takes that same lock, which is not recursive.
            bindPath(newName, true);
            primitive = new QorNodePrimitive(newName);
            std::lock_guard<std::mutex> guard(m_primitiveLock);
            m_primitives.insert(newName, primitive);
        }
        // A set, so a widget that registers the same path twice counts once and leaves with one
        // removal.
        m_primitiveUsers[newName].insert(psender);
        // The unique connection keeps a repeated registration from delivering each value twice to
        // the same widget.
        connect(primitive, SIGNAL(value_changed(QString)), psender, SLOT(value_changed(QString)),
                Qt::UniqueConnection);
        connect(primitive, SIGNAL(flags_changed(uint)), psender, SLOT(flags_changed(uint)), Qt::UniqueConnection);
        if (psender->inherits("QorSimpleComboBox"))
            connect(primitive, SIGNAL(priv_changed(QString)), psender, SLOT(priv_changed(QString)),
                    Qt::UniqueConnection);
    });
}

void CQorFrameProxy::unregister_nodes()
{
    QMap<QString, QorNodePrimitive*> primitives;
    {
        std::lock_guard<std::mutex> guard(m_primitiveLock);
        // The swap empties the map in one step under the lock, so callbacks find no relay from
        // then on and the old ones can be deleted without it.
        primitives.swap(m_primitives);
    }
    m_primitiveUsers.clear();
    // Kovlink is called without the lock: its threads may be waiting for it.
    for (auto it = primitives.constBegin(); it != primitives.constEnd(); ++it) {
        // The selected-job path was bound without flags, so it is released without them. Deleting
        // a relay also ends its Qt connections to the widgets.
        unbindPath(it.key(), it.key() != QorWidgets::selectedJobNodePath());
        delete it.value();
    }
}

void CQorFrameProxy::deliverModified(HNodeObject node, const TLV_NODEINFO& info)
{
    // Held until the last forward, so the GUI thread cannot delete the relay meanwhile. A directly
    // connected receiver must not register or release paths from here, as that needs the same
    // lock.
    std::lock_guard<std::mutex> guard(m_primitiveLock);
    // Looked up by the full name that Kovlink reports, with case significant. Without a relay the
    // proxy's own signals are not emitted either.
    QorNodePrimitive* primitive = m_primitives.value(QString::fromUtf8(info.fullName));
    if (!primitive)
        return;
    // Copied into QStrings for the relay, so the texts it passes on do not depend on info, which
    // is destroyed after the delivery.
    const QString value = QString::fromUtf8(info.value);
    const QString priv = QString::fromUtf8(info.selectEntries);
    // For a select variable the entries go out ahead of the value too, so a receiver already has
    // the list when the value arrives.
    if (info.type == VAR_TYPE_SELECT) {
        emit priv_changed_callback(node, info.selectEntries);
        primitive->forward_priv(priv);
    }
    emit value_changed_callback(node, info.value);
    primitive->forward_value(value);
    emit priv_changed_callback(node, info.selectEntries);
    primitive->forward_priv(priv);
}

void CQorFrameProxy::deliverFlags(HNodeObject node, const TLV_NODEINFO& info)
{
    // Same locking rule as in deliverModified: the relay must outlive the forward below.
    std::lock_guard<std::mutex> guard(m_primitiveLock);
    QorNodePrimitive* primitive = m_primitives.value(QString::fromUtf8(info.fullName));
    if (!primitive)
        return;
    emit flags_changed_callback(node, uint(info.flags));
    primitive->forward_flags(uint(info.flags));
}
