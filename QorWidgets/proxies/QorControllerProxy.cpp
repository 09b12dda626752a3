/*
 * Connects one widget tree to one controller: it opens or adopts a connection, registers the
 * process-wide callbacks and spreads values, messages and connection state to the widgets by
 * signals. Callbacks find their proxy through a map from controller handle to proxy, under a
 * shared lock, and a changed value then goes to the relay object listed for its node path.
 * Connecting runs attach(), sets m_connected and then calls refresh_connections(), which wires the
 * widgets and announces the handle so that they can register their paths. Disconnecting clears
 * m_connected first and ends in detach(), which needs the handle until its last line.
 */
#include "QorWidgets/proxies/QorControllerProxy.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/consumers/MsgXmlPool.h"
#include "QorWidgets/consumers/NodePrimitive.h"
#include "QorWidgets/helpers/EnvironmentVariable.h"
#include "QorWidgets/helpers/SignalWiring.h"
#include "QorWidgets/helpers/SkinStyleSheets.h"
#include "QorWidgets/interfaces/HandleTypes.h"
#include "QorWidgets/messages/ExceptionGuard.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdarg>
#include <map>
#include <shared_mutex>
#include <vector>

using QorWidgets::runGuarded;
using QorWidgets::wire;
using QorWidgets::withAbsoluteUrls;

namespace {

// Controller handle to the proxy that attached it. Callbacks serve a proxy only
// while holding the shared lock; attach, detach and destruction change the map
// under the exclusive lock, so no callback reaches a proxy that is going away.
std::shared_mutex g_RegistryLock;
// Callers must hold g_RegistryLock, shared for a lookup and exclusive for a change; the function
// does not lock by itself.
std::map<HController, QorControllerProxy*>& proxyByController()
{
    // Built on first use, so it does not depend on the order in which global objects are
    // initialised.
    static std::map<HController, QorControllerProxy*> map;
    return map;
}

// The error callback is process-wide: registered while any proxy is attached.
int g_ErrorUsers = 0;

// A skin name is one plain path component.
bool isPlainSkinName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // "." and ".." match the pattern but would lead to the skins folder itself or its parent, so
    // they are excluded by comparison.
    return name != QLatin1String(".") && name != QLatin1String("..") && plain.match(name).hasMatch();
}

// The skin folder of that name in the first QT_PLUGIN_PATH entry that has it.
QString skinFolder(const QString& name)
{
    // Empty entries are skipped, as they would turn into the absolute path /skins.
    const QStringList entries = getEnvironmentVariable(QStringLiteral("QT_PLUGIN_PATH"))
                                    .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        // Canonical paths are absolute and have their links resolved, which makes the prefix test
        // below meaningful. For a folder that does not exist the result is empty and the next
        // entry is tried.
        const QString skins = QDir(entry + QStringLiteral("/skins")).canonicalPath();
        if (skins.isEmpty())
            continue;
        // With the entry /opt/qt and the name blue this resolves /opt/qt/skins/blue. The slash at
        // the end of the tested prefix matters: without it a link to /opt/qt/skins2/blue would
        // pass as well.
        const QString folder = QDir(skins + QLatin1Char('/') + name).canonicalPath();
        // The resolved folder must stay below the skins folder (no links out).
        if (!folder.isEmpty() && folder.startsWith(skins + QLatin1Char('/')) && QFileInfo(folder).isDir())
            return folder;
    }
    // Empty means that no entry has such a skin. load_skin() then falls back to the default one.
    return QString();
}

} // namespace

// The functions handed to Kovlink as plain pointers. They are static because a C callback carries
// no object; withProxy() finds the object from the controller handle instead.
struct CControllerProxyCallbacks
{
    // Runs serve on the proxy attached to hc, or does nothing if there is none. With needConnected
    // set, calls are also dropped while the proxy is being set up or taken down, when it is listed
    // but m_connected is false.
    template <class Serve>
    static void withProxy(HController hc, bool needConnected, Serve&& serve)
    {
        // Held until serve has returned, so the proxy cannot be detached or destroyed in between.
        // In return, nothing that serve runs in this thread may attach or detach a proxy: that
        // needs the exclusive lock and would wait for this one.
        std::shared_lock<std::shared_mutex> lock(g_RegistryLock);
        const auto found = proxyByController().find(hc);
        if (found == proxyByController().end())
            return;
        if (needConnected && !found->second->m_connected.load())
            return;
        serve(found->second);
    }

    static void valueChanged(HController hc, HNodeObject node)
    {
        withProxy(hc, true, [&](QorControllerProxy* proxy) { proxy->relayValue(node); });
    }
    // Flag changes are not relayed, so the body is empty. The function is still needed as the
    // pointer that bindPath() registers and releasePath() removes.
    static void flagsChanged(HController, HNodeObject) {}
    static void plcChanged(HController hc, int value, int)
    {
        withProxy(hc, true, [&](QorControllerProxy* proxy) { emit proxy->controllerPlcStateChanged(value); });
    }
    static void nodeCreated(HController, const char*) {}
    // Kovlink names no controller in system-message calls: the handle travels
    // as the registration's user data.
    static void systemMessage(HController, int message, void* user)
    {
        // Reverses the cast made in attach(), where the handle was packed into the pointer. The
        // pointer is never dereferenced.
        const HController hc = HController(reinterpret_cast<intptr_t>(user));
        // The text is built before withProxy() takes the lock, so formatting does not hold up a
        // detach. Messages that cannot be formatted are dropped.
        QString line;
        if (!QorMsgXmlPool::formatControllerMessage(hc, message, line))
            return;
        withProxy(hc, true, [&](QorControllerProxy* proxy) { emit proxy->new_text(line); });
    }
    static void error(int code, const char* text, HController hc)
    {
        // Passes false, so errors raised between attach() and the setting of m_connected, or
        // during a disconnect before detach(), are still reported. A null text is replaced because
        // %s needs a valid string.
        withProxy(hc, false, [&](QorControllerProxy* proxy) {
            proxy->reportError("ERROR %d %s", code, text ? text : "");
            emit proxy->connection_error(code);
        });
    }
};

// Builds the row of controls, puts their default texts and values in place and leaves the proxy
// idle, with only the connect side enabled.
QorControllerProxy::QorControllerProxy(QWidget* parent)
    : QWidget(parent)
    , m_controllerIp(QorWidgets::defaultControllerAddress())
{
    // Signals and slots here are partly connected by name. A queued connection can only carry an
    // argument whose type is registered under the name used in the signature.
    qRegisterMetaType<QObject*>("QObject*");
    QorWidgets::registerHandleTypes();
    setObjectName(QStringLiteral("QorControllerProxy_1"));
    setWindowTitle(QStringLiteral("QorControllerProxy"));
    resize(200, 200);
    setGeometry(60, 50, 271, 81);

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_verticalLayout = new QVBoxLayout();
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout2 = new QHBoxLayout();
    m_horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("proxy_label"));
    m_ipEdit = new QLineEdit(this);
    m_ipEdit->setObjectName(QStringLiteral("proxy_ip_lineedit"));
    m_portSpin = new QSpinBox(this);
    m_portSpin->setObjectName(QStringLiteral("proxy_port_spinbox"));
    // Port 0 and anything above 65535 are no ports.
    m_portSpin->setRange(1, 65535);
    // The spin box then reports a typed number when editing ends, not after every digit.
    m_portSpin->setKeyboardTracking(false);
    m_connectButton = new QPushButton(this);
    m_connectButton->setObjectName(QStringLiteral("proxy_connect_btn"));
    m_disconnectButton = new QPushButton(this);
    m_disconnectButton->setObjectName(QStringLiteral("proxy_disconnect_btn"));
    m_horizontalLayout->addWidget(m_label);
    m_horizontalLayout->addWidget(m_ipEdit);
    m_horizontalLayout->addWidget(m_portSpin);
    m_horizontalLayout2->addWidget(m_connectButton);
    m_horizontalLayout2->addWidget(m_disconnectButton);
    m_verticalLayout->addLayout(m_horizontalLayout);
    m_verticalLayout->addLayout(m_horizontalLayout2);
    m_gridLayout->addLayout(m_verticalLayout, 0, 0);
    connect(m_connectButton, &QPushButton::clicked, this, &QorControllerProxy::process_connectionStateChanged);
    connect(m_disconnectButton, &QPushButton::clicked, this, &QorControllerProxy::disprocess_connectionStateChanged);
    // The message pool is one shared instance, so every proxy receives its messages and passes
    // them on as reports of its own.
    connect(QorMsgXmlPool::instance(), &QorMsgXmlPool::xml_pool_message, this, &QorControllerProxy::xml_pool_message);

    applyAlignments();
    set_qor_tooltip(QString());
    reset_disconnect_text();
    reset_connect_text();
    reset_label_text();
    reset_controller_ip();
    set_enable_cache(false);
    set_controller_port(1610);
    // Hides the port field only. Its value is still the one used for connecting.
    set_port_visible(false);
    set_visible(true);
    setControlsEnabled(true, false);
    InitKovlink();
}

// Clears m_connected first, so callbacks that arrive during the teardown are dropped, and then
// detaches before the connection is closed. An adopted connection is left open for its owner.
// Without a controller there are just relay objects to free, which detach() would otherwise have
// done.
QorControllerProxy::~QorControllerProxy()
{
    runGuarded(this, "QorControllerProxy::~QorControllerProxy()", [&]() {
        m_connected = false;
        if (m_controllerHandle.load() != -1) {
            // Kept in a local variable because detach() sets the member to -1.
            const HController hc = m_controllerHandle.load();
            detach();
            if (!m_external)
                DisconnectController(hc);
        } else {
            unregister_nodes();
        }
    });
}

// setAlignment() replaces both directions at once, so the horizontal and vertical parts are always
// combined and set together, whichever of them has changed.
void QorControllerProxy::applyAlignments()
{
    m_ipEdit->setAlignment(Qt::Alignment(m_hAlign | m_vAlign));
    m_label->setAlignment(Qt::Alignment(m_labelHAlign | m_labelVAlign));
}

void QorControllerProxy::set_horizontal_alignment(HorzAlign value) { m_hAlign = value; applyAlignments(); }
void QorControllerProxy::set_vertical_alignment(VertAlign value) { m_vAlign = value; applyAlignments(); }
void QorControllerProxy::set_label_horizontal_alignment(HorzAlign value) { m_labelHAlign = value; applyAlignments(); }
void QorControllerProxy::set_label_vertical_alignment(VertAlign value) { m_labelVAlign = value; applyAlignments(); }

void QorControllerProxy::reset_qor_tooltip()
{
    set_qor_tooltip(QString());
}

void QorControllerProxy::set_qor_tooltip(QString tooltip)
{
    m_tooltip = tooltip;
    for (QWidget* widget : {static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_ipEdit),
                            static_cast<QWidget*>(m_connectButton), static_cast<QWidget*>(m_disconnectButton),
                            static_cast<QWidget*>(this)})
        widget->setToolTip(tooltip);
}

// Sets the member and the edit field alike. The user may edit the field later; connecting reads
// the field and brings the member up to date.
void QorControllerProxy::set_controller_ip(const QString& address)
{
    m_controllerIp = address;
    m_ipEdit->setText(address);
}

void QorControllerProxy::reset_controller_ip() { set_controller_ip(QorWidgets::defaultControllerAddress()); }

// Connecting takes the port from the spin box, which clamps to its range: 70000 becomes 65535
// there, and 0 becomes 1.
void QorControllerProxy::set_controller_port(int port)
{
    m_controllerPort = port;
    m_portSpin->setValue(port);
}

void QorControllerProxy::set_port_visible(bool visible)
{
    m_portVisible = visible;
    m_portSpin->setVisible(visible);
}

void QorControllerProxy::set_label_text(const QString& text) { m_labelText = text; m_label->setText(text); }
void QorControllerProxy::reset_label_text() { set_label_text(QStringLiteral("Controller Address")); }
void QorControllerProxy::set_connect_text(const QString& text) { m_connectText = text; m_connectButton->setText(text); }
void QorControllerProxy::reset_connect_text() { set_connect_text(QStringLiteral("Connect")); }
void QorControllerProxy::set_disconnect_text(const QString& text)
{
    m_disconnectText = text;
    m_disconnectButton->setText(text);
}
void QorControllerProxy::reset_disconnect_text() { set_disconnect_text(QStringLiteral("Disconnect")); }

void QorControllerProxy::set_ip_read_only(bool readOnly)
{
    m_ipReadOnly = readOnly;
    m_ipEdit->setReadOnly(readOnly);
}

void QorControllerProxy::set_visible(bool visible)
{
    m_visible = visible;
    setVisible(visible);
}

// Formats in the manner of printf and sends the text with this proxy as source. It also carries
// plain progress messages, so a report does not imply a failure. Strings must be passed as const
// char*, because the variable arguments are not converted.
void QorControllerProxy::reportError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    emit report_error(this, text);
}

void QorControllerProxy::emit_connection_error(int cause) { emit connection_error(cause); }
void QorControllerProxy::emit_controllerPlcStateChanged(int value) { emit controllerPlcStateChanged(value); }
void QorControllerProxy::emit_new_text(QString text) { emit new_text(text); }
void QorControllerProxy::emit_value_changed_callback(const char* name, const char* value)
{
    emit value_changed_callback(name, value);
}
void QorControllerProxy::emit_selected_job_changed(QString value) { emit selected_job_changed(value); }

void QorControllerProxy::xml_pool_message(QString smsg)
{
    emit report_error(this, smsg);
}

void QorControllerProxy::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Automatic connecting happens on the first show only, so hiding and showing the proxy again
    // does not start another attempt. A delay of zero or less turns it off.
    if (m_firstShow) {
        if (m_autoConnectDelayMs > 0)
            QTimer::singleShot(m_autoConnectDelayMs, this, &QorControllerProxy::process_connectionStateChanged);
        m_firstShow = false;
    }
}

void QorControllerProxy::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

// Three combinations are in use: true and false when idle, false and false while an attempt or a
// disconnect is running, false and true when connected.
void QorControllerProxy::setControlsEnabled(bool connectSide, bool disconnect)
{
    m_connectButton->setEnabled(connectSide);
    m_ipEdit->setEnabled(connectSide);
    m_portSpin->setEnabled(connectSide);
    m_disconnectButton->setEnabled(disconnect);
}

// Takes over an open controller handle. It leaves m_connected false: the caller sets it when the
// setup is finished, and until then only errors get through to the proxy.
void QorControllerProxy::attach(HController hc)
{
    // Set before the proxy is listed, because relayValue() reads the handle from the member as
    // soon as callbacks can reach it.
    m_controllerHandle = hc;
    const QByteArray address = m_controllerIp.toUtf8();
    // Without the cache the connection is still used, so this is a warning and the setup goes on.
    if (m_enableCache && EnableVariableCache(hc) != 0)
        reportError("WARNING: Could not enable cache on controller %s (HC=%d)!", address.constData(), hc);
    {
        std::unique_lock<std::shared_mutex> lock(g_RegistryLock);
        // The map holds one proxy for each handle; a later proxy on the same handle takes over the
        // entry.
        proxyByController()[hc] = this;
    }
    RegisterOnPLCChanged(hc, &CControllerProxyCallbacks::plcChanged);
    // Passes the handle as user data, from which systemMessage() restores it.
    RegisterOnSysMsgExt(hc, &CControllerProxyCallbacks::systemMessage, reinterpret_cast<void*>(intptr_t(hc)));
    // Registered on the step from 0 to 1 only. Two proxies bring the count to 2 with a single
    // registration, and detach() removes it when the count is back at 0. The counter has no lock,
    // so attach() and detach() belong on one thread.
    if (g_ErrorUsers++ == 0)
        RegisterOnError(&CControllerProxyCallbacks::error);
    RegisterOnNodeCreated(hc, &CControllerProxyCallbacks::nodeCreated);
}

// Undoes attach(). It needs a valid handle, and each call must match one attach(), or the count of
// error users goes wrong.
void QorControllerProxy::detach()
{
    const HController hc = m_controllerHandle.load();
    {
        // From here on no callback serves this proxy.
        std::unique_lock<std::shared_mutex> lock(g_RegistryLock);
        const auto found = proxyByController().find(hc);
        // Another proxy may have replaced the entry for this handle, and that one must stay
        // listed.
        if (found != proxyByController().end() && found->second == this)
            proxyByController().erase(found);
    }
    UnregisterOnPLCChangedSingle(hc, &CControllerProxyCallbacks::plcChanged);
    UnregisterOnSysMsgSingleExt(hc, &CControllerProxyCallbacks::systemMessage);
    // Other proxies keep the error reports they need.
    if (--g_ErrorUsers == 0)
        UnregisterOnErrorSingle(&CControllerProxyCallbacks::error);
    UnregisterOnNodeCreatedSingle(hc, &CControllerProxyCallbacks::nodeCreated);
    // Runs outside the registry lock and before the handle is cleared: releasePath() needs the
    // handle to take back the registrations and does nothing once it is -1.
    unregister_nodes();
    m_controllerHandle = -1;
}

// Connects to the address and port in the edit fields. Whichever way the attempt ends, the
// controls are set to match: a failure enables the connect side again, success enables the
// disconnect button.
void QorControllerProxy::process_connectionStateChanged()
{
    runGuarded(this, "QorControllerProxy::process_connectionStateChanged()", [&]() {
        if (m_external) {
            reportError("ERROR: Already connected to external controller %d", m_controllerHandle.load());
            return;
        }
        // The address doubles as a skin name, so a controller can have a look of its own. Without
        // a matching folder the default skin is loaded.
        load_skin(m_ipEdit->text());
        TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
        if (m_controllerHandle.load() != -1) {
            reportError("ERROR: Already connected to internal controller %d", m_controllerHandle.load());
            return;
        }
        m_connected = false;
        setControlsEnabled(false, false);
        // Draws the disabled controls at once. The event loop does not run again before the
        // connection attempt returns, so an ordinary update would come too late.
        repaint();
        // The handle is still -1 here, so this pass drops old relays, wires the widgets and tells
        // them that there is no controller.
        refresh_connections();
        QorMsgXmlPool::instance()->load_tables();
        const int port = m_portSpin->value();
        m_controllerIp = m_ipEdit->text();
        const QByteArray address = m_controllerIp.toUtf8();
        // The range of the spin box, 1 to 65535, makes the cast to 16 bits lossless. A result of
        // -1 means that no controller was found.
        const HController hc = DetectRemoteController(address.constData(), quint16(port));
        if (hc == -1) {
            setControlsEnabled(true, false);
            refresh_connections();
            reportError("ERROR: Can not connect to controller %s", address.constData());
            return;
        }
        m_external = false;
        attach(hc);
        setControlsEnabled(false, true);
        // Connected before the widgets bind: a change that reaches the cache
        // after a widget read it is then delivered, not dropped.
        m_connected = true;
        // The second pass announces the real handle. Relays made during the first pass were not
        // bound to any node, so they are discarded and built anew.
        refresh_connections();
        reportError("QOR-Controller %s connected to proxy (handle: %d)", address.constData(), hc);
        if (m_hideWhenConnected) {
            for (QWidget* widget : {static_cast<QWidget*>(m_ipEdit), static_cast<QWidget*>(m_portSpin),
                                    static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_connectButton),
                                    static_cast<QWidget*>(m_disconnectButton)})
                widget->hide();
        }
    });
}

// Adopts a connection that the host has opened, and neither opens nor closes it. The steps are
// those of an own connection except for the detection; a handle of -1 is treated like a failed
// attempt.
void QorControllerProxy::connectExternalController(HController e_hc)
{
    runGuarded(this, "QorControllerProxy::connectExternalController()", [&]() {
        const QByteArray stamp = QorMsgXmlPool::time_stamp().toUtf8();
        reportError("%s QorControllerProxy::connectExternalController %d", stamp.constData(), e_hc);
        TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
        m_external = true;
        if (m_controllerHandle.load() != -1)
            return;
        setControlsEnabled(false, false);
        repaint();
        refresh_connections();
        QorMsgXmlPool::instance()->load_tables();
        m_controllerIp = m_ipEdit->text();
        if (e_hc == -1) {
            setControlsEnabled(true, false);
            refresh_connections();
            const QByteArray address = m_controllerIp.toUtf8();
            reportError("ERROR: Can not connect to controller %s", address.constData());
            return;
        }
        attach(e_hc);
        setControlsEnabled(false, true);
        // As above: callbacks serve the proxy before its widgets read the cache.
        m_connected = true;
        refresh_connections();
        reportError("External QOR-Controller connected to proxy (handle: %d)", e_hc);
        // Hides the whole proxy, since its address field and buttons have no use for a connection
        // run by the host.
        hide();
    });
}

// Clearing m_connected first stops values and messages from reaching widgets that are about to
// lose their nodes. Callbacks are then removed while the handle is still valid, and only after
// that is the connection closed. A call without a connection does nothing.
void QorControllerProxy::disprocess_connectionStateChanged()
{
    runGuarded(this, "QorControllerProxy::disprocess_connectionStateChanged()", [&]() {
        if (!m_connected.load())
            return;
        m_connected = false;
        const HController hc = m_controllerHandle.load();
        if (hc == -1)
            return;
        load_skin(QStringLiteral("default"));
        setControlsEnabled(false, false);
        repaint();
        detach();
        DisconnectController(hc);
        setControlsEnabled(true, false);
        // Sent after detach(), so a widget that asks for a node in response finds no controller
        // instead of a closing one.
        emit controller_connected(-1);
        const QByteArray address = m_controllerIp.toUtf8();
        reportError("QOR-Controller %s disconnected from proxy (handle: %d)", address.constData(), hc);
    });
}

void QorControllerProxy::disconnectExternalController(HController e_hc)
{
    runGuarded(this, "QorControllerProxy::disconnectExternalController()", [&]() {
        if (!m_external) {
            reportError("ERROR: Attempt to disconnect external controller (handle: %d), but proxy is in internal mode.",
                        e_hc);
            return;
        }
        const HController hc = m_controllerHandle.load();
        if (hc == -1)
            return;
        // The host has to name the handle that it handed over. A different one is reported and
        // leaves the connection as it is.
        if (e_hc != hc) {
            reportError("ERROR: Attempt to disconnect external controller (handle: %d), but proxy has registered a "
                        "different one (handle: %d).",
                        e_hc, hc);
            return;
        }
        m_connected = false;
        setControlsEnabled(false, false);
        repaint();
        // The connection itself belongs to the host.
        detach();
        setControlsEnabled(true, false);
        emit controller_connected(-1);
        reportError("External QOR_Controller (%d) disconnected from proxy (handle: %d)", e_hc, e_hc);
    });
}

// Rebuilds the relays and the wiring from nothing. The widgets are wired before the announcement
// at the end, because they can only receive it, and register their paths in answer to it, once
// they are connected.
void QorControllerProxy::refresh_connections()
{
    runGuarded(this, "QorControllerProxy::refresh_connections()", [&]() {
        // Leaves m_nodes empty, so the insert below cannot overwrite a relay that is still in use.
        unregister_nodes();
        // Bound before it is listed: the call that a registration makes at once
        // announces nothing.
        bindPath(QorWidgets::selectedJobNodePath(), false);
        // Created without a parent. The list of nodes owns it, and unregister_nodes() deletes it.
        auto* selected = new QorNodePrimitive(QorWidgets::selectedJobNodePath());
        connect(selected, &QorNodePrimitive::value_changed, this, &QorControllerProxy::emit_selected_job_changed);
        {
            std::lock_guard<std::mutex> guard(m_nodesLock);
            m_nodes.insert(QorWidgets::selectedJobNodePath(), selected);
        }
        // The proxy counts as a user of this path itself. The relay therefore stays alive when the
        // last widget on the path leaves.
        m_nodeUsers[QorWidgets::selectedJobNodePath()].insert(this);
        inspect_object(this);
        emit controller_connected(m_controllerHandle.load());
    });
}

// Climbs to the top and remembers the last dialog it passes, so the outermost one wins: a proxy in
// a page dialog inside a main dialog gets the main dialog. Null if no ancestor is a dialog.
QObject* QorControllerProxy::get_root_dialog() const
{
    QObject* root = nullptr;
    for (QObject* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor->inherits("QDialog"))
            root = ancestor;
    }
    return root;
}

// Visits an object before its children, down the whole tree, starting from the proxy itself.
void QorControllerProxy::inspect_object(QObject* object)
{
    register_object(object);
    for (QObject* child : object->children())
        inspect_object(child);
}

void QorControllerProxy::register_object(QObject* object)
{
    // A widget selects its proxy by object name, so several proxies can serve one program. An
    // object without the property yields an empty string and is passed over as long as the proxy
    // has a name.
    if (object->property("controllerProxy").toString() != objectName())
        return;
    // inherits() compares class names and includes base classes. A class that is renamed still
    // compiles but is no longer wired.
    if (object->inherits("QorMessageConsumerBase")) {
        wire(this, SIGNAL(new_text(QString)), object, SLOT(log_text(QString)));
        wire(this, SIGNAL(controller_connected(HController)), object, SLOT(process_connectionStateChanged(HController)));
    }
    if (object->inherits("QorPlcConsumerBase")) {
        wire(this, SIGNAL(controllerPlcStateChanged(int)), object, SLOT(process_controllerPlcStateChanged(int)));
        wire(this, SIGNAL(controller_connected(HController)), object, SLOT(process_connectionStateChanged(HController)));
    }
    if (object->inherits("QorBasePathContainer") || object->inherits("QorJobSelector")) {
        // The only wiring that runs from the widget to the proxy: by this signal a widget asks for
        // the node path it wants to follow.
        wire(object, SIGNAL(register_node_name(QObject*, QString, QString)), this,
             SLOT(register_node_name_slot(QObject*, QString, QString)));
        wire(this, SIGNAL(controller_connected(HController)), object, SLOT(process_connectionStateChanged(HController)));
    }
}

// Reads the node and registers the callbacks for one path. False means no controller or no such
// node. The callers list their relay in either case, so an unknown path has a relay that receives
// nothing.
bool QorControllerProxy::bindPath(const QString& path, bool withFlags)
{
    const HController hc = m_controllerHandle.load();
    if (hc == -1)
        return false;
    const QByteArray utf8 = path.toUtf8();
    const HNodeObject node = GetNodeFromCache(hc, utf8.constData());
    if (node == -1)
        return false;
    ReadNode(hc, node);
    RegisterOnValueChanged(hc, utf8.constData(), &CControllerProxyCallbacks::valueChanged);
    if (withFlags)
        RegisterOnFlagsChanged(hc, utf8.constData(), &CControllerProxyCallbacks::flagsChanged);
    return true;
}

// Counterpart of bindPath(). Without a controller there is nothing to take back.
void QorControllerProxy::releasePath(const QString& path)
{
    const HController hc = m_controllerHandle.load();
    if (hc == -1)
        return;
    const QByteArray utf8 = path.toUtf8();
    // Single removals fail harmlessly for paths that were never registered.
    UnregisterOnValueChangedSingle(hc, utf8.constData(), &CControllerProxyCallbacks::valueChanged);
    // The selected job path is bound without flags, so there is no flags registration to remove.
    if (path != QorWidgets::selectedJobNodePath())
        UnregisterOnFlagsChangedSingle(hc, utf8.constData(), &CControllerProxyCallbacks::flagsChanged);
}

// Moves a widget from one path to another. If it leaves A for B, it is disconnected from the relay
// of A, which is deleted when no other user remains, and then joins the relay of B, which is
// created if needed. An empty new name only does the first half, an empty old name only the
// second.
void QorControllerProxy::register_node_name_slot(QObject* psender, QString newName, QString oldName)
{
    runGuarded(this, "QorControllerProxy::register_node_name_slot()", [&]() {
        if (m_controllerHandle.load() == -1) {
            reportError("ERROR: CONTROLLER NOT CONNECTED !");
            return;
        }
        if (!oldName.isEmpty() && psender && m_nodes.contains(oldName)) {
            QorNodePrimitive* old = m_nodes.value(oldName);
            disconnect(old, SIGNAL(value_changed(QString)), psender, SLOT(value_changed(QString)));
            QSet<QObject*>& users = m_nodeUsers[oldName];
            users.remove(psender);
            // Other widgets of the old path keep their binding.
            if (users.isEmpty()) {
                {
                    // Callbacks look up relays under this lock and keep it while they use one.
                    // Once the entry is gone, no callback can still hold the relay that is deleted
                    // below.
                    std::lock_guard<std::mutex> guard(m_nodesLock);
                    m_nodes.remove(oldName);
                }
                m_nodeUsers.remove(oldName);
                releasePath(oldName);
                delete old;
            }
        }
        if (newName.isEmpty())
            return;
        QorNodePrimitive* relay = m_nodes.value(newName);
        // The first widget on a path creates and binds the relay. Later ones share it and cause no
        // further registration.
        if (!relay) {
            relay = new QorNodePrimitive(newName);
            {
                std::lock_guard<std::mutex> guard(m_nodesLock);
                m_nodes.insert(newName, relay);
            }
            // One value and one flags registration per path.
            bindPath(newName, true);
        }
        if (psender) {
            m_nodeUsers[newName].insert(psender);
            // The unique connection keeps a widget that registers the same path twice from
            // receiving each value twice.
            connect(relay, SIGNAL(value_changed(QString)), psender, SLOT(value_changed(QString)), Qt::UniqueConnection);
        }
    });
}

// Drops every relay and its registrations. It works on the map taken over by the swap, so
// callbacks find an empty list at once, while the slower calls and deletions follow without the
// lock.
void QorControllerProxy::unregister_nodes()
{
    QMap<QString, QorNodePrimitive*> nodes;
    {
        std::lock_guard<std::mutex> guard(m_nodesLock);
        nodes.swap(m_nodes);
    }
    m_nodeUsers.clear();
    // Kovlink is called without the lock: its threads may be waiting for it.
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
        releasePath(it.key());
        delete it.value();
    }
}

// Called from valueChanged() with the registry lock held, so m_nodesLock is always the second of
// the two. Code that holds m_nodesLock must not wait for the registry lock, or the two could block
// each other.
void QorControllerProxy::relayValue(HNodeObject node)
{
    const HController hc = m_controllerHandle.load();
    const int nameLength = GetNodeNameLen(hc, node);
    if (nameLength <= 0)
        return;
    // One byte more than the reported length, for the closing NUL: a name of 5 bytes gets a buffer
    // of 6.
    QByteArray name(nameLength + 1, '\0');
    if (GetNodeName(hc, node, name.data(), nameLength + 1) != 0)
        return;
    const QString path = QString::fromUtf8(name.constData());
    // Held until the value has been forwarded, since the relay could otherwise be deleted between
    // the lookup and its use.
    std::lock_guard<std::mutex> guard(m_nodesLock);
    // The lookup is by exact, case-sensitive path. Nodes without a relay are ignored before their
    // value is fetched.
    QorNodePrimitive* relay = m_nodes.value(path);
    if (!relay)
        return;
    const int valueLength = GetNodeValueStringLen(hc, node);
    // Only a negative length is refused. A length of 0 is an empty value and is forwarded, unlike
    // an empty name above.
    if (valueLength < 0)
        return;
    QByteArray value(valueLength + 1, '\0');
    if (GetNodeValueString(hc, node, value.data(), valueLength + 1) != 0)
        return;
    relay->forward_value(QString::fromUtf8(value.constData()));
}

// Returns 1 if neither the named nor the default skin folder exists, otherwise 0, also when there
// is no dialog to style.
int QorControllerProxy::load_skin(QString name)
{
    // Only a plain folder name; anything else is the default skin.
    if (name.isEmpty() || !isPlainSkinName(name))
        name = QStringLiteral("default");
    QString folder = skinFolder(name);
    // The report shows the folder that was found, or the bare name if there was none.
    const QByteArray shown = folder.isEmpty() ? name.toUtf8() : folder.toUtf8();
    reportError(" load skin '%s'", shown.constData());
    if (folder.isEmpty()) {
        if (name == QLatin1String("default"))
            return 1;
        folder = skinFolder(QStringLiteral("default"));
        if (folder.isEmpty())
            return 1;
    }
    // Size sorts the largest file first and Reversed turns that round, so the last entry is the
    // largest style sheet. With sheets of 2, 10 and 5 kilobytes the one of 10 is used. Links are
    // left out.
    const QFileInfoList sheets = QDir(folder).entryInfoList({QStringLiteral("*.css")},
                                                            QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                                            QDir::Size | QDir::Reversed);
    const QString file = sheets.isEmpty() ? QString() : sheets.last().filePath();
    QObject* dialog = get_root_dialog();
    if (!dialog) {
        reportError("ERROR: there is no root dialog-form for skins !");
        return 0;
    }
    // Stays empty if the folder has no sheet or the file cannot be opened. The code still goes on
    // to set the style sheet and returns 0.
    QString sheet;
    QFile input(file);
    if (!file.isEmpty() && input.open(QIODevice::ReadOnly | QIODevice::Text))
        sheet = QString::fromUtf8(input.readAll());
    // No change of the working directory: references resolve below the skin.
    dialog->setProperty("styleSheet", withAbsoluteUrls(sheet, folder));
    return 0;
}
