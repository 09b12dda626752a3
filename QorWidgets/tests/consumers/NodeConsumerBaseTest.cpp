/*
 * Checks the consumer base classes without a controller, by calling their slots directly and
 * recording the signals they send. A node consumer joins a base path and its node name into a full
 * path and asks for the binding with register_node_name, which carries the consumer, the new path
 * and the path bound before. The connection handle is kept, so a later change of variables can
 * repeat the connection step without a new handle.
 */
#include "QorWidgets/consumers/MessageConsumerBase.h"
#include "QorWidgets/consumers/NodeConsumerBase.h"
#include "QorWidgets/consumers/NodePrimitive.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A widget that re-reads its node on every connection, as the classic widgets do.
class ReadingConsumer : public QorNodeConsumerBase
{
public:
    void process_connectionStateChanged(HController hc) override
    {
        // The base class goes first, so it has stored the handle and asked for the binding before
        // the derived part runs.
        QorNodeConsumerBase::process_connectionStateChanged(hc);
        handles.push_back(hc);
    }
    std::vector<HController> handles;
};

// Leaves out argument 0, the consumer itself, and keeps the pair of new and previous path, which
// can be compared as plain text.
QList<QVariantList> registrations(const QSignalSpy& spy)
{
    QList<QVariantList> calls;
    for (const QVariantList& call : spy)
        calls << QVariantList{call.at(1), call.at(2)};
    return calls;
}

TEST(NodeConsumerBaseTest, BindsItsFullPathOnAValidConnectionOnly)
{
    ReadingConsumer consumer;
    consumer.set_qor_node_name("pos");
    consumer.acceptPath("usr.axis.");
    QSignalSpy spy(&consumer, &QorNodeConsumerBase::register_node_name);

    // An invalid handle must not lead to a binding, as there is no controller to bind to.
    consumer.process_connectionStateChanged(-1);
    EXPECT_EQ(spy.count(), 0);
    consumer.process_connectionStateChanged(3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QObject*>(), &consumer);
    // The previous path is empty because nothing was bound before this first connection.
    EXPECT_EQ(registrations(spy).at(0), (QVariantList{"usr.axis.pos", ""}));
    EXPECT_EQ(consumer.get_controller_handle(), 3);
}

TEST(NodeConsumerBaseTest, BasePathChangesMoveTheBinding)
{
    QorNodeConsumerBase consumer;
    consumer.set_qor_node_name("pos");
    QSignalSpy spy(&consumer, &QorNodeConsumerBase::register_node_name);

    consumer.process_basePathChanged("usr.axis.");
    consumer.process_basePathChanged("usr.head.");
    // Takes over the base path without asking for a binding: full_node_name() changes, but no
    // third call is recorded.
    consumer.acceptPath("usr.other.");
    // The second text of each pair is the path to release. With no base path yet it is the bare
    // "pos", and after that the path from the call before: "usr.axis.pos" gives way to
    // "usr.head.pos".
    EXPECT_EQ(registrations(spy), (QList<QVariantList>{{"usr.axis.pos", "pos"}, {"usr.head.pos", "usr.axis.pos"}}));
    EXPECT_EQ(consumer.full_node_name(), "usr.other.pos");
}

TEST(NodeConsumerBaseTest, VariablesChangedReconnectsWithTheStoredHandle)
{
    ReadingConsumer consumer;
    consumer.process_connectionStateChanged(5);
    consumer.variables_changed_slot("usr.var");
    // The second 5 comes from the stored handle, and it passes through the overridden method, so a
    // derived widget reads its node again.
    EXPECT_EQ(consumer.handles, (std::vector<HController>{5, 5}));
}

TEST(NodeConsumerBaseTest, PropertiesKeepTheirDefaultsAndResets)
{
    QorNodeConsumerBase consumer;
    EXPECT_EQ(consumer.property("controllerProxy").toString(), "QorControllerProxy_1");
    EXPECT_EQ(consumer.property("qorNodeName").toString(), "usr.var.varname");
    EXPECT_EQ(consumer.property("qorNodeLabel").toString(), "node_label");
    EXPECT_EQ(consumer.property("tooltip").toString(), "Qor Widget");
    const QMetaObject* meta = consumer.metaObject();
    for (const char* name : {"controllerProxy", "qorNodeName", "readOnly", "tooltip", "qorNodeUnit"}) {
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        ASSERT_TRUE(property.isResettable()) << name;
        // reset() returns false for a property without a reset function, so each listed one needs
        // its own.
        ASSERT_TRUE(property.reset(&consumer)) << name;
    }
    // The reset value differs from the one a new consumer starts with, which is "usr.var.varname".
    EXPECT_EQ(consumer.property("qorNodeName").toString(), "usr.var.name");
    EXPECT_EQ(consumer.property("tooltip").toString(), "");
    // Qt compares the interface id letter by letter, so plugins and host have to use exactly this
    // spelling.
    EXPECT_NE(consumer.qt_metacast("telvor.INodeCosumer/1.0"), nullptr);
    EXPECT_NE(consumer.qt_metacast("telvor.widgets.IConnectionStateChange/1.0"), nullptr);
}

TEST(NodeConsumerBaseTest, FindsItsProxyByClassAndName)
{
    QWidget form;
    auto* wrongName = new QObject(&form);
    wrongName->setObjectName("QorControllerProxy_1");
    auto* holder = new QWidget(&form);
    auto* consumer = new QorNodeConsumerBase(holder);
    // The search climbs past the direct parent to the topmost one; a consumer without a parent has
    // no root and gives nullptr.
    EXPECT_EQ(consumer->get_root_object(), &form);
    // A plain object of the right name is no proxy.
    EXPECT_EQ(consumer->find_proxy(consumer->get_root_object()), nullptr);
    EXPECT_EQ(QorNodeConsumerBase().get_root_object(), nullptr);
}

TEST(NodeConsumerBaseTest, ReportErrorKeepsTextsAsArguments)
{
    QorNodeConsumerBase consumer;
    QSignalSpy spy(&consumer, &QorNodeConsumerBase::report_error);
    // The percent signs sit in an argument and not in the format, so they must come out unchanged.
    // Used as a format, "%s" and "%n" would read arguments that do not exist.
    const QByteArray userText = "100% %s %n";
    consumer.reportError("node %s: %d", userText.constData(), 7);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).toString(), "node 100% %s %n: 7");
}

TEST(NodePrimitiveTest, ForwardsFlagsOnlyWhenTheWordChanges)
{
    QorNodePrimitive relay("usr.var.a");
    QSignalSpy flags(&relay, &QorNodePrimitive::flags_changed);
    QSignalSpy values(&relay, &QorNodePrimitive::value_changed);
    // The relay starts with the word 0, so the first 0 is no change, and neither is the second 4.
    // That leaves 4, 6 and 0.
    for (uint word : {0u, 4u, 4u, 6u, 0u})
        relay.forward_flags(word);
    relay.forward_value("1");
    relay.forward_value("1");
    QList<uint> forwarded;
    for (const QVariantList& call : flags)
        forwarded << call.at(0).toUInt();
    EXPECT_EQ(forwarded, (QList<uint>{4, 6, 0}));
    // Values are not filtered: the same text sent twice gives two signals.
    EXPECT_EQ(values.count(), 2);
}

TEST(MessageConsumerBaseTest, KeepsTheLastTextAndItsHandle)
{
    QorMessageConsumerBase consumer;
    // The default separator is a row of 93 hyphens.
    EXPECT_EQ(consumer.property("separatorLine").toString(), QString(93, '-'));
    consumer.process_connectionStateChanged(2);
    consumer.log_text("line");
    EXPECT_EQ(consumer.get_last_text(), "line");
    // The handle from the connection step is still there after a text has been logged.
    EXPECT_EQ(consumer.get_controller_handle(), 2);
    EXPECT_NE(consumer.qt_metacast("telvor.widgets.IConnectionStateChange/1.0"), nullptr);
}

} // namespace
