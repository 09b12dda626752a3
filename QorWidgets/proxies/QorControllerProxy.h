/*
 * Exposes a Qt widget's settings as named properties, so a form or style sheet can set them
 * without calling the class, and keeps their values in plain members. The connection flag and the
 * controller handle are atomics that other threads can read without a lock. Node values arrive on
 * Kovlink's threads through relayValue, while the relay map changes on the GUI thread, with
 * m_nodesLock between the two. State changes, errors and texts leave as signals, so a consumer
 * only has to connect to them.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QMap>
#include <QSet>
#include <QWidget>

#include <atomic>
#include <mutex>

// Only pointers to these types appear below, so forward declarations are enough and including
// files stay free of their headers. Code that calls into or deletes one of them needs the full
// header.
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QorNodePrimitive;

// The connection panel of the classic widget family: connects to a controller
// by address (or adopts the host's handle), forwards connection, PLC and
// formatted system-message changes to the consumers below it that name it,
// relays node values to the widgets bound to a node, and styles its dialog
// with a skin.
class QORWIDGETS_EXPORT QorControllerProxy : public QWidget
{
    Q_OBJECT

public:
    // The values equal the Qt::AlignmentFlag bits of the same names, so they can be handed to Qt
    // once cast. Horizontal and vertical bits don't overlap: AlignHCenter 0x4 | AlignVCenter 0x80
    // gives 0x84, which is Qt::AlignCenter.
    enum HorzAlign { AlignLeft = 0x1, AlignRight = 0x2, AlignHCenter = 0x4, AlignJustify = 0x8 };
    // Registers the names with the meta-object system, so a property can be set from the text
    // "AlignLeft" as well as from a number.
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = 0x20, AlignBottom = 0x40, AlignVCenter = 0x80 };
    Q_ENUM(VertAlign)

private:
    Q_PROPERTY(HorzAlign horizontalAlignment READ get_horizontal_alignment WRITE set_horizontal_alignment
                   RESET reset_horizontal_alignment)
    Q_PROPERTY(VertAlign verticalAlignment READ get_vertical_alignment WRITE set_vertical_alignment
                   RESET reset_vertical_alignment)
    Q_PROPERTY(HorzAlign labelHorizontalAlignment READ get_label_horizontal_alignment
                   WRITE set_label_horizontal_alignment RESET reset_label_horizontal_alignment)
    Q_PROPERTY(VertAlign labelVerticalAlignment READ get_label_vertical_alignment
                   WRITE set_label_vertical_alignment RESET reset_label_vertical_alignment)
    Q_PROPERTY(QString tooltip READ get_qor_tooltip WRITE set_qor_tooltip RESET reset_qor_tooltip)
    Q_PROPERTY(QString controllerIp READ get_controller_ip WRITE set_controller_ip RESET reset_controller_ip)
    Q_PROPERTY(int controllerPort READ get_controller_port WRITE set_controller_port RESET reset_controller_port)
    Q_PROPERTY(bool portVisible READ get_port_visible WRITE set_port_visible RESET reset_port_visible)
    Q_PROPERTY(QString labelText READ get_label_text WRITE set_label_text RESET reset_label_text)
    Q_PROPERTY(QString connectText READ get_connect_text WRITE set_connect_text RESET reset_connect_text)
    Q_PROPERTY(QString disconnectText READ get_disconnect_text WRITE set_disconnect_text RESET reset_disconnect_text)
    Q_PROPERTY(bool hideWhenConnected READ get_hide_when_connected WRITE set_hide_when_connected
                   RESET reset_hide_when_connected)
    Q_PROPERTY(bool ipReadOnly READ get_ip_read_only WRITE set_ip_read_only RESET reset_ip_read_only)
    Q_PROPERTY(int autoConnectDelayMs READ get_auto_connect_delay WRITE set_auto_connect_delay
                   RESET reset_auto_connect_delay)
    Q_PROPERTY(bool enableCache READ get_enable_cache WRITE set_enable_cache RESET reset_enable_cache)
    Q_PROPERTY(bool visible READ get_visible WRITE set_visible RESET reset_visible)

public:
    explicit QorControllerProxy(QWidget* parent = nullptr);
    // QMap does not delete the pointers it holds, so dropping an entry of m_nodes does not free
    // its relay. Callbacks must also have ended before the members go, because relayValue may run
    // on another thread.
    ~QorControllerProxy() override;

    HorzAlign get_horizontal_alignment() const { return HorzAlign(m_hAlign); }
    void set_horizontal_alignment(HorzAlign value);
    void reset_horizontal_alignment() { set_horizontal_alignment(AlignHCenter); }
    VertAlign get_vertical_alignment() const { return VertAlign(m_vAlign); }
    void set_vertical_alignment(VertAlign value);
    void reset_vertical_alignment() { set_vertical_alignment(AlignVCenter); }
    HorzAlign get_label_horizontal_alignment() const { return HorzAlign(m_labelHAlign); }
    void set_label_horizontal_alignment(HorzAlign value);
    void reset_label_horizontal_alignment() { set_label_horizontal_alignment(AlignHCenter); }
    VertAlign get_label_vertical_alignment() const { return VertAlign(m_labelVAlign); }
    void set_label_vertical_alignment(VertAlign value);
    void reset_label_vertical_alignment() { set_label_vertical_alignment(AlignVCenter); }
    QString get_qor_tooltip() const { return m_tooltip; }
    virtual void reset_qor_tooltip();
    // Virtual, and the tooltip property writes through it, so a subclass override also takes
    // effect when the property is set by name.
    virtual void set_qor_tooltip(QString tooltip);
    QString get_controller_ip() const { return m_controllerIp; }
    void set_controller_ip(const QString& address);
    void reset_controller_ip();
    int get_controller_port() const { return m_controllerPort; }
    void set_controller_port(int port);
    // Repeats the initial value of m_controllerPort; change both together, or a reset will differ
    // from a fresh widget.
    void reset_controller_port() { set_controller_port(1610); }
    bool get_port_visible() const { return m_portVisible; }
    void set_port_visible(bool visible);
    void reset_port_visible() { set_port_visible(false); }
    QString get_label_text() const { return m_labelText; }
    void set_label_text(const QString& text);
    void reset_label_text();
    QString get_connect_text() const { return m_connectText; }
    void set_connect_text(const QString& text);
    void reset_connect_text();
    QString get_disconnect_text() const { return m_disconnectText; }
    void set_disconnect_text(const QString& text);
    void reset_disconnect_text();
    bool get_hide_when_connected() const { return m_hideWhenConnected; }
    // Stores the flag and nothing more, so a call while connected does not hide or show the panel
    // by itself.
    void set_hide_when_connected(bool hide) { m_hideWhenConnected = hide; }
    void reset_hide_when_connected() { m_hideWhenConnected = false; }
    bool get_ip_read_only() const { return m_ipReadOnly; }
    void set_ip_read_only(bool readOnly);
    void reset_ip_read_only() { set_ip_read_only(false); }
    int get_auto_connect_delay() const { return m_autoConnectDelayMs; }
    // Only records the delay; no timer is started or restarted here.
    void set_auto_connect_delay(int milliseconds) { m_autoConnectDelayMs = milliseconds; }
    void reset_auto_connect_delay() { m_autoConnectDelayMs = 0; }
    bool get_enable_cache() const { return m_enableCache; }
    void set_enable_cache(bool enable) { m_enableCache = enable; }
    void reset_enable_cache() { m_enableCache = false; }
    bool get_visible() const { return m_visible; }
    // The visible property redeclares the one in QWidget, so setting "visible" by name on this
    // class arrives here and not directly at QWidget::setVisible.
    void set_visible(bool visible);
    void reset_visible() { set_visible(true); }

    // 1 when no skin folder exists, else 0.
    int load_skin(QString name);
    bool isConnected() const { return m_connected.load(); }
    // The handle and the connected flag are separate atomics, so reading both does not give one
    // consistent snapshot; either may change between the two loads.
    HController get_controller_handle() const { return m_controllerHandle.load(); }
    bool isExternal() const { return m_external; }
    // The arguments fill the format printf-style; the text goes out as report_error.
    void reportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // GUI thread only.
    QStringList boundNodePaths() const { return m_nodes.keys(); }

    void emit_connection_error(int cause);
    void emit_controllerPlcStateChanged(int value);
    void emit_new_text(QString text);
    void emit_value_changed_callback(const char* name, const char* value);

    // These getters lend the panel's own child pointers for styling or wiring. Callers must not
    // delete them, since the panel keeps using the same pointers.
    QLabel* get_label() const { return m_label; }
    QLineEdit* get_edit_box() const { return m_ipEdit; }
    QSpinBox* get_spin_box() const { return m_portSpin; }
    QPushButton* get_connect_button() const { return m_connectButton; }
    QPushButton* get_disconnect_button() const { return m_disconnectButton; }

signals:
    // Carries bare pointers: a queued connection would pass on the addresses, not the characters.
    // A receiver that needs the text later has to copy it during a direct call.
    void value_changed_callback(const char* name, const char* value);
    void controller_connected(HController hc);
    void new_text(QString txt);
    void controllerPlcStateChanged(int ival);
    void report_error(QObject* psender, QString errstring);
    void connection_error(int icause);
    void selected_job_changed(QString seljob);
    void variables_changed(QString newvars);

public slots:
    void process_connectionStateChanged();
    void disprocess_connectionStateChanged();
    void connectExternalController(HController e_hc);
    void disconnectExternalController(HController e_hc);
    void refresh_connections();
    void unregister_nodes();
    // The new name comes before the old one. Both are QString, so swapped arguments still compile.
    void register_node_name_slot(QObject* psender, QString newName, QString oldName);
    void emit_selected_job_changed(QString value);
    void xml_pool_message(QString smsg);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QObject* get_root_dialog() const;
    void inspect_object(QObject* object);
    void register_object(QObject* object);

private:
    // Gives the callback struct access to private members such as relayValue without making them
    // public.
    friend struct CControllerProxyCallbacks;

    void attach(HController hc);
    void detach();
    // Two independent switches, so both sides can be disabled at once.
    void setControlsEnabled(bool connectSide, bool disconnect);
    void applyAlignments();
    bool bindPath(const QString& path, bool withFlags);
    void releasePath(const QString& path);
    // Served from Kovlink's threads under the registry lock.
    void relayValue(HNodeObject node);

    std::atomic<bool> m_connected{false};
    // Qt sends a show event each time the widget is shown again, so one-time work needs this flag
    // to tell the first from the rest.
    bool m_firstShow = true;
    bool m_external = false;
    QString m_tooltip;
    // Kept as int because combining flags with | yields an int; the getters cast back without
    // checking the value.
    int m_hAlign = AlignHCenter;
    int m_vAlign = AlignVCenter;
    int m_labelHAlign = AlignHCenter;
    int m_labelVAlign = AlignVCenter;
    bool m_enableCache = false;
    // The requested visibility, not the actual one: it starts true although a new widget is not
    // yet on screen, so it can differ from isVisible().
    bool m_visible = true;
    QString m_controllerIp;
    QString m_labelText;
    QString m_connectText;
    QString m_disconnectText;
    bool m_hideWhenConnected = false;
    bool m_ipReadOnly = false;
    int m_autoConnectDelayMs = 0;
    int m_controllerPort = 1610;
    bool m_portVisible = false;
    // Starts at -1, which counts as true in a plain condition, so compare the handle explicitly.
    std::atomic<HController> m_controllerHandle{-1};

    QGridLayout* m_gridLayout = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QHBoxLayout* m_horizontalLayout2 = nullptr;
    QLabel* m_label = nullptr;
    QLineEdit* m_ipEdit = nullptr;
    QSpinBox* m_portSpin = nullptr;
    QPushButton* m_connectButton = nullptr;
    QPushButton* m_disconnectButton = nullptr;

    // One relay per full node path; the proxy owns them. Guarded against the
    // callbacks' look-ups; changed on the GUI thread only.
    QMap<QString, QorNodePrimitive*> m_nodes;
    // A set, not a counter: adding the same object twice leaves one entry, and one removal clears
    // it. The raw pointers are not reset when an object dies, so it has to be taken out before
    // then.
    QMap<QString, QSet<QObject*>> m_nodeUsers;
    // Mutable so that const methods can lock it. It is not recursive: code holding it must not
    // call anything that locks it again, including slots reached by a direct signal. GUI-thread
    // reads such as boundNodePaths go without it, because no other thread changes the map.
    mutable std::mutex m_nodesLock;
};
