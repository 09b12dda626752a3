/*
 * Binds a compiled form to a simulated node tree and gives tests the means to connect it, change
 * node values and look up writes, cached values and error texts. The constructor loads the nodes
 * and builds the form while nothing is connected yet; connecting and disconnecting then each wait
 * a while for the widgets to react.
 */
#include "ClassicWidgetFixture.h"

#include "TLV_Kovlink/codec/TagTypes.h"

#include <algorithm>

namespace ClassicTesting {

ClassicWidgetTest::ClassicWidgetTest()
{
    nodes->tree().loadClassicWidgetFixture();
    ui.setupUi(&root);
    ui.check->set_qor_node_label(QStringLiteral("Enabled"));
    ui.string->set_qor_node_label(QStringLiteral("Name"));
    // This has to follow setupUi(), since findChildren() sees just the widgets that exist by now.
    for (QorNodeConsumerBase* widget : root.findChildren<QorNodeConsumerBase*>()) {
        QObject::connect(widget, &QorNodeConsumerBase::report_error, &root,
                         [this](QObject* sender, QString text) { errors << qMakePair(sender, text); });
    }
}

void ClassicWidgetTest::SetUp()
{
    FrameProxyTest::SetUp();
}

void ClassicWidgetTest::TearDown()
{
    // A handle of -1 means not connected. A test that left the form connected is disconnected
    // here, before the base class tears down.
    if (ui.frame->getControllerHandle() != -1)
        disconnectForm();
    FrameProxyTest::TearDown();
}

void ClassicWidgetTest::connectForm()
{
    ui.frame->connectExternalController(ctrl);
    settle(100);
}

void ClassicWidgetTest::disconnectForm()
{
    ui.frame->disconnectExternalController(ctrl);
    settle(50);
}

bool ClassicWidgetTest::wasWritten(const std::string& path, const std::string& item) const
{
    for (const auto& items : setsOf(path)) {
        if (std::find(items.begin(), items.end(), item) != items.end())
            return true;
    }
    return false;
}

void ClassicWidgetTest::sendText(const std::string& path, const std::string& value)
{
    // The tree gets the value before the notification goes out, so a read that follows finds the
    // same value.
    nodes->tree().setValue(path, QorSim::CSimValue::string(value));
    nodes->notifyModifiedById(nodes->tree().idOf(path), std::make_unique<TLV_Kovlink::TOBJ_STRING>(value));
}

void ClassicWidgetTest::sendBool(const std::string& path, bool value)
{
    nodes->tree().setValue(path, QorSim::CSimValue::boolean(value));
    nodes->notifyModifiedById(nodes->tree().idOf(path), std::make_unique<TLV_Kovlink::TOBJ_BOOLEAN>(value));
}

bool ClassicWidgetTest::cacheHolds(const std::string& path, const std::string& text) const
{
    // One extra byte is for the terminator, the other lets a value one character longer show up as
    // different: for "abc", a cached "abcd" still fits into the 5 bytes.
    std::vector<char> buffer(text.size() + 2);
    return GetNodeValueString(ctrl, node(path.c_str()), buffer.data(), int(buffer.size())) >= 0
           && text == buffer.data();
}

QStringList ClassicWidgetTest::errorsOf(QObject* widget) const
{
    QStringList texts;
    for (const auto& error : errors) {
        if (error.first == widget)
            texts << error.second;
    }
    return texts;
}

} // namespace ClassicTesting
