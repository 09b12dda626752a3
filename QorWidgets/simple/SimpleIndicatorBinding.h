#pragma once

#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QPair>
#include <QString>

// The binding of the display-only range widgets (gauge, peak meter, progress
// bar): no enablement rule, a bound widget is always enabled, the range is
// read again with every flags notification, and the tool tip is left alone
// when the node goes.
class QORWIDGETS_EXPORT CSimpleIndicatorBinding
{
public:
    struct Hooks
    {
        std::function<void()> readRange;
        std::function<void()> showValue;
        // Value 0 on an unbound widget.
        std::function<void()> showNeutral;
        // After the value on binding and on a base-path change.
        std::function<void()> afterBinding;
        std::function<void(const QString&, const QString&)> registerName;
    };

    CSimpleIndicatorBinding(QWidget* widget, Hooks hooks);

    CSimpleWidgetBinding& binding() { return m_binding; }
    const CSimpleWidgetBinding& binding() const { return m_binding; }
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

    void connectionStateChanged(HController hc);
    void basePathChanged(const QString& newBasePath);
    void flagsChanged();

    // The consumer's value text as a 32-bit integer; 0 when it is none.
    int valueAsInt32() const;
    // The node's range truncated towards zero; the full 32-bit range when its
    // minimum lies above its maximum.
    QPair<int, int> integerRange() const;
    // A float truncated towards zero, limited to the 32-bit range.
    static int truncated(float value);
    // The full name and the node's range, one item a line.
    QString rangeToolTip() const;

private:
    QWidget* m_widget;
    CSimpleWidgetBinding m_binding;
    Hooks m_hooks;
};
