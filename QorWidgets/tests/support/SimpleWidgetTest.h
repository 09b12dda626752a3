#pragma once

#include "support/FrameProxyFixture.h"

#include "QorWidgets/commands/SetNodeValueCommand.h"

#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QFocusEvent>

#include <algorithm>
#include <string>
#include <vector>

namespace FrameProxyTesting {

// Simple widgets placed in a frame proxy whose host holds the undo stack,
// bound to the simulator's controller.
class CSimpleWidgetTest : public FrameProxyTest
{
protected:
    // As a controller does, every accepted write is announced back.
    CSimpleWidgetTest() { writes->setEchoNodeModified(true); }

    // A widget of class W in the proxy, bound to `node`.
    template <class W>
    W* bound(const QString& node)
    {
        auto* widget = new W(&proxy);
        widget->set_qor_node_name(node);
        proxy.setWidgetHost(&host);
        proxy.connectExternalController(ctrl);
        settleBound();
        return widget;
    }

    size_t sets() const { return countCommand("ND_Set"); }
    // The last ND_Set carried this value item ("REAL32 2", "INT32 99").
    bool lastSetCarries(const std::string& item) const
    {
        const auto all = argumentsOf("ND_Set");
        return !all.empty() && std::find(all.back().begin(), all.back().end(), item) != all.back().end();
    }

    // The value texts the widgets handed to the undo stack, oldest first.
    std::vector<std::string> writtenTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < host.stack.count(); ++i) {
            if (const auto* command = dynamic_cast<const CSetNodeValueCommand*>(host.stack.command(i)))
                texts.push_back(command->newValue().toStdString());
        }
        return texts;
    }

    // The controller changes a node's value and announces it.
    void controllerSets(const std::string& path, QorSim::CSimValue value)
    {
        nodes->tree().setValue(path, value);
        nodes->notifyModified(path);
    }

    // The controller changes a node's range and announces it.
    void controllerRanges(const std::string& path, float minimum, float maximum)
    {
        nodes->tree().setRange(path, minimum, maximum);
        nodes->notifyFields(path, 0x2000 | 0x1 | 0x80 | 0x100);
        settle();
    }

    // The entries of a list, in order.
    static QStringList items(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    static void focus(QWidget* widget, QEvent::Type type)
    {
        QFocusEvent event(type, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &event);
    }
    // Tabbing into the widget and out again.
    static void tabThrough(QWidget* widget)
    {
        focus(widget, QEvent::FocusIn);
        focus(widget, QEvent::FocusOut);
    }

    CQorFrameProxy proxy;
    TestHost host;
};

} // namespace FrameProxyTesting
