/*
 * Checks the message handler that the widgets library shares across the process: reports sent
 * before anyone listens are held, and an exception in a consumer becomes a message. Tests connect
 * a MessageCollector and then run the event loop, since delivery needs it. As the handler outlives
 * each test, messages from earlier tests can turn up, so a test either filters by caller or
 * empties the collector first.
 */
#include "QorWidgets/consumers/NodeConsumerBase.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Received
{
    QString symbolicName;
    QString caller;
    TLV_Common::TMessageParameters parameters;
};

// Collects the handler's messages while it lives.
class MessageCollector : public QObject
{
public:
    MessageCollector()
    {
        // The sending object, date and times are left out, because they differ from run to run or
        // do not matter here.
        connection = QObject::connect(CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage, this,
                                      [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString name,
                                             QString caller, TLV_Common::TMessageParameters parameters) {
                                          messages.push_back({name, caller, parameters});
                                      });
    }
    // The handler lives on. Disconnecting here, and not in the QObject destructor, ends delivery
    // before `messages` is destroyed.
    ~MessageCollector() override { QObject::disconnect(connection); }

    std::vector<Received> messages;
    QMetaObject::Connection connection;
};

class ThrowingConsumer : public QorNodeConsumerBase
{
public:
    void process_connectionStateChanged(HController) override { throw std::runtime_error("lost"); }
};

TEST(WidgetsMessageHandlerTest, IsOneHandlerNamedForTheLibrary)
{
    CWidgetsMessageHandler* first = CWidgetsMessageHandler::instance();
    EXPECT_EQ(first, CWidgetsMessageHandler::instance());
    EXPECT_EQ(first->moduleExceptionName(), QStringLiteral("QWL_Exception"));
}

TEST(WidgetsMessageHandlerTest, HeldMessageArrivesWhenAReceiverConnects)
{
    // Nobody listens yet: the report is held.
    CWidgetsMessageHandler::instance()->appendMessage(QWL_FileNotFound, nullptr, "CTest::held()", "FILE", "a.pyl");
    MessageCollector collector;
    QCoreApplication::processEvents();
    // Reports held from other tests may arrive too.
    int held = 0;
    for (const Received& message : collector.messages) {
        if (message.caller == "CTest::held()") {
            ++held;
            EXPECT_EQ(message.symbolicName, QWL_FileNotFound);
            EXPECT_EQ(message.parameters.value("FILE").toString(), "a.pyl");
        }
    }
    // Exactly one: the report is neither lost nor delivered twice.
    EXPECT_EQ(held, 1);
}

TEST(WidgetsMessageHandlerTest, ExceptionInAConsumerSlotGivesOneExceptionMessage)
{
    MessageCollector collector;
    // Lets held reports arrive now, so that clear() removes them and the count below covers just
    // this test.
    QCoreApplication::processEvents();
    collector.messages.clear();
    ThrowingConsumer consumer;
    // Leads to process_connectionStateChanged() and its exception. The call has to return
    // normally, with the handler's message as the trace of the failure.
    consumer.variables_changed_slot("any");
    QCoreApplication::processEvents();
    ASSERT_EQ(collector.messages.size(), 1u);
    const Received& message = collector.messages[0];
    EXPECT_EQ(message.symbolicName, "QWL_Exception");
    // The caller named is the base class method that reports the exception, not the override that
    // throws it.
    EXPECT_EQ(message.caller, "QorNodeConsumerBase::re_connect_controller()");
    ASSERT_TRUE(message.parameters.contains("DETAILS"));
    EXPECT_EQ(message.parameters.value("DETAILS").toString(), QString(""));
}

} // namespace
