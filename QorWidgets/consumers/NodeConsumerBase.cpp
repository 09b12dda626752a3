/*
 * Stores the names and display texts of a node widget and turns connection and path changes into
 * requests to bind its node. A new controller handle or base path ends in register_node_name,
 * which carries the full node path; the node's value and flags come back through value_changed and
 * flags_changed, which schedule a repaint. The slots that emit or repaint run their bodies inside
 * runGuarded under their own name. Helper methods search the object tree for the proxy and send
 * formatted error texts out as a signal.
 */
#include "QorWidgets/consumers/NodeConsumerBase.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/interfaces/HandleTypes.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <cstdarg>

using QorWidgets::runGuarded;

namespace {
const QString g_DefaultNodeLabel = QStringLiteral("node_label");
}

QorNodeConsumerBase::QorNodeConsumerBase(QWidget* parent)
    : QWidget(parent)
    , m_proxyName(QorWidgets::defaultProxyName())
    , m_nodeName(QStringLiteral("usr.var.varname"))
    , m_nodeLabel(g_DefaultNodeLabel)
    , m_tooltip(QStringLiteral("Qor Widget"))
{
    QorWidgets::registerHandleTypes();
}

QorNodeConsumerBase::~QorNodeConsumerBase() = default;

bool QorNodeConsumerBase::is_node_label_designable() { return true; }
// Stores without calling update(), so an override that displays the label has to request its own
// repaint.
void QorNodeConsumerBase::set_qor_node_label(QString label) { m_nodeLabel = label; }
QString QorNodeConsumerBase::get_qor_node_label() { return m_nodeLabel; }
// Goes through the virtual setter, so a subclass that overrides set_qor_node_label also sees
// resets.
void QorNodeConsumerBase::reset_qor_node_label() { set_qor_node_label(g_DefaultNodeLabel); }
bool QorNodeConsumerBase::is_node_unit_designable() { return true; }
void QorNodeConsumerBase::set_qor_node_unit(QString unit) { m_nodeUnit = unit; }
QString QorNodeConsumerBase::get_qor_node_unit() { return m_nodeUnit; }
void QorNodeConsumerBase::reset_qor_node_unit() { set_qor_node_unit(QString()); }
void QorNodeConsumerBase::set_qor_tooltip(QString tooltip) { m_tooltip = tooltip; }
QString QorNodeConsumerBase::get_qor_tooltip() { return m_tooltip; }
bool QorNodeConsumerBase::is_qor_tooltip_designable() { return true; }
void QorNodeConsumerBase::reset_qor_tooltip() { set_qor_tooltip(QString()); }

QString QorNodeConsumerBase::get_proxy_name() { return m_proxyName; }
void QorNodeConsumerBase::set_proxy_name(const QString& name) { m_proxyName = name; }
// Writes the field directly, so an override of set_proxy_name is not called on a reset.
void QorNodeConsumerBase::reset_proxy_name() { m_proxyName = QorWidgets::defaultProxyName(); }
QString QorNodeConsumerBase::getBasePathProxy() { return m_basePathProxy; }
void QorNodeConsumerBase::setBasePathProxy(const QString& name) { m_basePathProxy = name; }
void QorNodeConsumerBase::resetBasePathProxy() { m_basePathProxy.clear(); }
QString QorNodeConsumerBase::get_qor_node_name() { return m_nodeName; }
void QorNodeConsumerBase::set_qor_node_name(const QString& name) { m_nodeName = name; }
void QorNodeConsumerBase::reset_qor_node_name() { m_nodeName = QStringLiteral("usr.var.name"); }
bool QorNodeConsumerBase::is_read_only_designable() { return true; }
void QorNodeConsumerBase::set_read_only(bool readOnly) { m_readOnly = readOnly; }
bool QorNodeConsumerBase::get_read_only() { return m_readOnly; }
void QorNodeConsumerBase::reset_read_only() { m_readOnly = false; }

// No separator is inserted: "usr.var." and "speed" give "usr.var.speed", and an empty base path
// leaves the node name as the whole path.
QString QorNodeConsumerBase::full_node_name() const
{
    // A base path ends with "." when it is not empty.
    return m_basePath + m_nodeName;
}

QObject* QorNodeConsumerBase::find_proxy(QObject* start) const
{
    // get_root_object() gives null for a widget without a parent, and that result can be passed in
    // here directly.
    if (!start)
        return nullptr;
    // Classes are matched by name, subclasses included. An object of the right class but with
    // another object name is not returned, yet its children are still searched.
    if ((start->inherits("QorControllerProxy") || start->inherits("CQorFrameProxy"))
        && start->objectName() == m_proxyName)
        return start;
    for (QObject* child : start->children()) {
        if (QObject* found = find_proxy(child))
            return found;
    }
    return nullptr;
}

QObject* QorNodeConsumerBase::get_root_object() const
{
    // Starts at the parent, not at this widget, so a widget without one yields null instead of
    // itself.
    QObject* root = parent();
    while (root && root->parent())
        root = root->parent();
    return root;
}

void QorNodeConsumerBase::reportError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The format is always interpreted, so a literal percent sign must be written as "%%".
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    emit report_error(this, text);
}

void QorNodeConsumerBase::process_basePathChanged(QString newBasePath)
{
    runGuarded(this, "QorNodeConsumerBase::process_basePathChanged()", [&]() {
        // Must be read before m_basePath changes. With node "speed", going from "usr.a." to
        // "usr.b." emits the new name "usr.b.speed" and the old name "usr.a.speed".
        const QString oldName = full_node_name();
        m_basePath = newBasePath;
        emit register_node_name(this, full_node_name(), oldName);
    });
}

void QorNodeConsumerBase::process_connectionStateChanged(HController hc)
{
    runGuarded(this, "QorNodeConsumerBase::process_connectionStateChanged()", [&]() {
        // Set before the signal, so that a directly connected receiver already reads the new
        // handle. For -1 nothing is emitted and the last value stays stored.
        m_controllerHandle = hc;
        if (hc != -1)
            emit register_node_name(this, full_node_name(), QString());
    });
}

void QorNodeConsumerBase::value_changed(QString newval)
{
    runGuarded(this, "QorNodeConsumerBase::value_changed()", [&]() {
        m_value = newval;
        // update() only schedules the paint, so several values arriving in quick succession can
        // share one repaint.
        update();
    });
}

// The flags word is ignored here; a subclass that depends on it overrides this slot.
void QorNodeConsumerBase::flags_changed(uint)
{
    runGuarded(this, "QorNodeConsumerBase::flags_changed()", [&]() { update(); });
}

// Unlike process_basePathChanged, this emits no register_node_name; the path takes effect with the
// next binding.
void QorNodeConsumerBase::acceptPath(QString newval)
{
    m_basePath = newval;
}

void QorNodeConsumerBase::variables_changed_slot(QString)
{
    runGuarded(this, "QorNodeConsumerBase::variables_changed_slot()", [&]() { re_connect_controller(); });
}

// Replays the connection handler with the stored handle: a connected widget registers its name
// again with an empty old name, an unconnected one emits nothing.
void QorNodeConsumerBase::re_connect_controller()
{
    runGuarded(this, "QorNodeConsumerBase::re_connect_controller()",
               [&]() { process_connectionStateChanged(m_controllerHandle); });
}
