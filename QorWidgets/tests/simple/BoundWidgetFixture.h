#pragma once

#include "support/FrameProxyFixture.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace FrameProxyTesting {

inline QImage grabOf(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Widgets of the simple family in a frame proxy bound to the simulator's
// controller, with the host's undo stack.
class BoundWidgetTest : public FrameProxyTest
{
protected:
    template <class W>
    W* bound(const QString& node)
    {
        // Values the test set before arrive in the cache first.
        settle();
        auto* widget = new W(&proxy);
        widget->set_qor_node_name(node);
        proxy.setWidgetHost(&host);
        proxy.connectExternalController(ctrl);
        settle(50);
        return widget;
    }
    size_t sets() const { return countCommand("ND_Set"); }
    std::vector<std::string> lastSet() const
    {
        const auto all = argumentsOf("ND_Set");
        return all.empty() ? std::vector<std::string>{} : all.back();
    }
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // The controller changes the node's value and announces it.
    void controllerSets(const std::string& path, QorSim::CSimValue value)
    {
        nodes->tree().setValue(path, value);
        nodes->notifyModified(path);
    }
    CQorFrameProxy proxy;
    TestHost host;
};

} // namespace FrameProxyTesting
