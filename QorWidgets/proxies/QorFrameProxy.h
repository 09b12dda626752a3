/*
 * Declares the frame that stands between Kovlink and the widgets inside it. It either connects by
 * address and port through process_connectionStateChanged or takes a handle through
 * connectExternalController, and refresh_connections then wires the widgets. The GUI thread
 * changes the state, while Kovlink's threads read the atomic handle and connected flag, and look
 * up relays under m_primitiveLock.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/interfaces/UndoStack.h"
#include "QorWidgets/interfaces/WidgetHost.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <atomic>
#include <mutex>

class QorNodePrimitive;

// The container frame of the simple widget family. It holds one controller
// handle (its own connection or one handed over by the host), wires every
// descendant widget by interface, keeps one node relay per bound path and
// relays Kovlink's callbacks to exactly the widgets bound to that path.
class QORWIDGETS_EXPORT CQorFrameProxy : public QFrame, public IUndoStack, public IWidgetHost
{
    Q_OBJECT
    Q_INTERFACES(IUndoStack IWidgetHost)
    Q_PROPERTY(QString controllerIp READ get_controller_ip_address WRITE set_controller_ip_address
                   RESET reset_controller_ip_address)
    Q_PROPERTY(int controllerPort READ get_controller_port WRITE set_controller_port RESET reset_controller_port)
    Q_PROPERTY(int autoConnectDelayMs READ get_auto_connect_delay WRITE set_auto_connect_delay
                   RESET reset_auto_connect_delay)
    Q_PROPERTY(bool enableCache READ get_enable_cache WRITE set_enable_cache RESET reset_enable_cache)

public:
    explicit CQorFrameProxy(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CQorFrameProxy() override;

    QString get_controller_ip_address() const { return m_controllerIp; }
    // Read when a connection is made; changing the address or port does not affect one that is
    // already open.
    void set_controller_ip_address(const QString& address) { m_controllerIp = address; }
    void reset_controller_ip_address();
    int get_controller_port() const { return m_controllerPort; }
    // Passed on as a quint16, so the usable range is 0 to 65535.
    void set_controller_port(int port) { m_controllerPort = port; }
    void reset_controller_port() { m_controllerPort = 1610; }
    int get_auto_connect_delay() const { return m_autoConnectDelayMs; }
    // In milliseconds. Zero or less means no automatic connect; the value is read when the frame
    // is shown.
    void set_auto_connect_delay(int milliseconds) { m_autoConnectDelayMs = milliseconds; }
    void reset_auto_connect_delay() { m_autoConnectDelayMs = 0; }
    bool get_enable_cache() const { return m_enableCache; }
    // Takes effect at the next connect, where the cache is enabled before the widgets bind.
    void set_enable_cache(bool enable) { m_enableCache = enable; }
    void reset_enable_cache() { m_enableCache = false; }

    // Gives -1 while the proxy has no controller.
    HController getControllerHandle() const { return m_handle.load(); }
    bool isConnected() const { return m_connected.load(); }
    // Can be true without a handle: a host that passes -1 marks the proxy external before it has a
    // controller.
    bool isConnectedToExternalController() const { return m_external; }
    // GUI thread only.
    const QMap<QString, QorNodePrimitive*>& getAllNodePrimitives() const { return m_primitives; }
    // How many frame proxies use the handle (GUI thread).
    static int connectionCount(HController hc);

    QUndoStack* getUndoStack() override;
    void setWidgetHost(QObject* host) override;
    QObject* getWidgetHost() override;

    // The emit_ methods let other code raise the proxy's signals by hand. They emit in the
    // caller's thread and change no state.
    void emit_connection_error(int cause);
    void emit_controllerPlcStateChanged(int value);
    void emit_flags_changed_callback(HNodeObject node, uint flags);
    void emit_new_text(const QString& text);
    void emit_node_created(const QString& path);
    void emit_node_deleted(HNodeObject node);
    void emit_node_renamed(HNodeObject node);
    void emit_priv_changed_callback(HNodeObject node, const char* priv);
    void emit_value_changed_callback(HNodeObject node, const char* value);

signals:
    // The texts are valid only while the signal is emitted: connect directly.
    void value_changed_callback(HNodeObject HNO, const char* value);
    void priv_changed_callback(HNodeObject HNO, const char* priv);
    void flags_changed_callback(HNodeObject HNO, uint flags);
    // Carries -1 when there is no controller, both after a failed connect and after a release.
    void connectionStateChanged(HController hc);
    void new_text(QString newtext);
    void controllerPlcStateChanged(int value);
    void connection_error(int cause);
    void selected_job_changed(QString selectedjob);
    void variables_changed(QString newvariables);
    void node_created(QString nodename);
    void node_deleted(HNodeObject HNO);
    void node_renamed(HNodeObject HNO);

public slots:
    void process_connectionStateChanged();
    void disprocess_connectionStateChanged();
    // A handle equal to the current one only refreshes the wiring; -1 reserves the proxy for a
    // handle that the host supplies later.
    void connectExternalController(HController e_hc);
    void disconnectExternalController(HController e_hc);
    void refresh_connections(bool emitConnectionStateChanged = true);
    // Moves psender from oldName to newName. Either may be a name without a dot, which stands for
    // no binding.
    void register_node_name_slot(QObject* psender, QString newName, QString oldName);
    // Needs the handle under which the paths were bound, so call it before m_handle changes.
    void unregister_nodes();
    void emit_selected_job_changed(QString value);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void inspect_object(QObject* object);
    void registerWidget(QWidget* widget);

private:
    friend struct CFrameProxyCallbacks;

    // Both release methods take false from the destructor, where no state change may be announced.
    void releaseExternal(bool tellWidgets);
    void releaseOwn(bool tellWidgets);
    void bindPath(const QString& path, bool withFlags);
    void unbindPath(const QString& path, bool withFlags);
    void disconnectPrimitive(QorNodePrimitive* primitive, QObject* receiver);
    // Served from Kovlink's threads while the live-proxy list is locked.
    void deliverModified(HNodeObject node, const TLV_NODEINFO& info);
    void deliverFlags(HNodeObject node, const TLV_NODEINFO& info);

    // Cleared when showEvent starts the timer, so later shows do not start another.
    bool m_autoConnectPending = true;
    // Cleared by connectExternalController and not set again, not even when the external
    // controller is given back.
    bool m_releaseOnHide = true;
    bool m_external = false;
    // True only while m_handle is valid: set after the handle on connect and cleared before it on
    // release.
    std::atomic<bool> m_connected{false};
    bool m_enableCache = false;
    QString m_controllerIp;
    int m_autoConnectDelayMs = 0;
    int m_controllerPort = 1610;
    // Atomic because callbacks compare it from Kovlink's threads; -1 means unbound.
    std::atomic<HController> m_handle{-1};
    QPointer<QObject> m_widgetHost;
    // Owns the relays, which are deleted by hand. Only the GUI thread changes the map, and does so
    // under m_primitiveLock.
    QMap<QString, QorNodePrimitive*> m_primitives;
    // The widgets bound to each path; a relay goes with its last widget.
    QMap<QString, QSet<QObject*>> m_primitiveUsers;
    // Guards m_primitives against the callbacks' look-ups.
    mutable std::mutex m_primitiveLock;
    // Widgets wired by the last refresh, held weakly because they may be destroyed before the next
    // one.
    QList<QPointer<QObject>> m_wired;
};
