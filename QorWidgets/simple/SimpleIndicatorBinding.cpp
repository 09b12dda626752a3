/*
 * Binds indicator widgets to a numeric range and value of a node, leaving the drawing to hooks. On
 * connection the node is found, read and checked for its type before the range and the value are
 * shown; a failure at one of these steps leads to the neutral display. The remaining methods turn
 * the node's text and float limits into integers and a tooltip.
 */
#include "QorWidgets/simple/SimpleIndicatorBinding.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

// Three hooks are copied into m_binding before the whole set is moved into m_hooks. Members
// initialise in declaration order, so m_binding must stay declared ahead of m_hooks.
CSimpleIndicatorBinding::CSimpleIndicatorBinding(QWidget* widget, Hooks hooks)
    : m_widget(widget)
    , m_binding(widget, {hooks.showValue, hooks.showNeutral, hooks.registerName, {}})
    , m_hooks(std::move(hooks))
{
}

void CSimpleIndicatorBinding::connectionStateChanged(HController hc)
{
    CSimpleNodeConsumer* node = consumer();
    node->process_connectionStateChanged(hc);
    if (hc != -1) {
        node->updateNodeObject();
        m_hooks.registerName(node->full_node_name(), QString());
        const HNodeObject hno = node->getNodeObjectHandle();
        if (hno != -1 && ReadNode(hc, hno) == 0 && m_binding.isValidNodeType()) {
            // The range is read first, so the value is shown against this node's limits. Only
            // afterBinding may be left empty; the other hooks are called untested.
            m_hooks.readRange();
            m_hooks.showValue();
            m_widget->setEnabled(true);
            if (m_hooks.afterBinding)
                m_hooks.afterBinding();
            return;
        }
    }
    m_hooks.showNeutral();
    m_widget->setEnabled(false);
}

void CSimpleIndicatorBinding::basePathChanged(const QString& newBasePath)
{
    CSimpleNodeConsumer* node = consumer();
    if (newBasePath == node->getBasePath())
        return;
    // The old name must be read before setBasePath changes it.
    const QString oldName = node->full_node_name();
    node->setBasePath(newBasePath);
    m_widget->setEnabled(true);
    m_hooks.readRange();
    m_hooks.showValue();
    if (m_hooks.afterBinding)
        m_hooks.afterBinding();
    m_hooks.registerName(node->full_node_name(), oldName);
}

void CSimpleIndicatorBinding::flagsChanged()
{
    m_widget->setEnabled(true);
    m_hooks.readRange();
}

int CSimpleIndicatorBinding::valueAsInt32() const
{
    // Empty text or an INT64 beyond 32 bits reads as 0.
    return consumer()->getNodeValue().toInt(nullptr, 10);
}

int CSimpleIndicatorBinding::truncated(float value)
{
    // Limited as double, because float rounds 2147483647 up to 2147483648, which does not fit an
    // int. So 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
    const double limited = std::clamp(double(value), double(std::numeric_limits<int>::min()),
                                      double(std::numeric_limits<int>::max()));
    return int(std::trunc(limited));
}

QPair<int, int> CSimpleIndicatorBinding::integerRange() const
{
    const float minimum = consumer()->getNodeMinimum();
    const float maximum = consumer()->getNodeMaximum();
    // Reversed limits, such as 1 and 0, count as no limit and give the full int range; equal
    // limits are kept.
    if (minimum > maximum)
        return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    return {truncated(minimum), truncated(maximum)};
}

QString CSimpleIndicatorBinding::rangeToolTip() const
{
    // Six significant digits: 0.5 stays 0.5, while 1234567 reads 1.23457e+06.
    return QStringLiteral("%1\nMin: %2\nMax: %3")
        .arg(consumer()->full_node_name())
        .arg(double(consumer()->getNodeMinimum()), 0, 'g', 6)
        .arg(double(consumer()->getNodeMaximum()), 0, 'g', 6);
}
