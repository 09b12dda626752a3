/*
 * Passes a node's value, priv and flags changes on as signals.
 */
#include "QorWidgets/consumers/NodePrimitive.h"

QorNodePrimitive::QorNodePrimitive(const QString& nodePath)
    : QObject(nullptr)
    , m_nodePath(nodePath)
{
}

void QorNodePrimitive::forward_value(const QString& value)
{
    emit value_changed(value);
}

void QorNodePrimitive::forward_priv(const QString& priv)
{
    emit priv_changed(priv);
}

void QorNodePrimitive::forward_flags(uint flags)
{
    // exchange() stores and compares in one atomic step. The start value is 0, so a first word of
    // 0 emits nothing.
    if (m_lastFlags.exchange(flags) != flags)
        emit flags_changed(flags);
}
