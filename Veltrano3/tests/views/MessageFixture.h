/*
 * Provides the message tests with a real message manager, its list and a factory that builds
 * messages from the program's message database. The fixture's constructor loads the database and
 * hands it to the factory, and the helpers then make single messages or a whole message tree with
 * fixed dates and texts. These helpers do not add anything to the list; a test appends what it
 * needs. Messages that the database cannot supply, such as one without a caption, come from a
 * small class of its own.
 */
#pragma once

#include "support/StartupScenario.h"

#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageFactory.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace MessageFixture {

// A message whose texts and severity the test chooses.
class CustomMessage : public TLV_Common::CAbstractMessage
{
public:
    // The severity is stored unchecked, so a test can pass a number outside the usual ones. Date,
    // time and uptime are fixed.
    CustomMessage(QString caption, int severityId, QString senderName = QStringLiteral("Lab"))
        : CAbstractMessage(std::move(senderName), QDate(2024, 3, 5), QTime(14, 7, 9), QStringLiteral("5.042"))
        , m_Caption(std::move(caption))
        , m_Severity(severityId)
    {
    }
    QString getSymbolicName() const override { return QStringLiteral("LAB_Custom"); }
    int getSeverityId() const override { return m_Severity; }
    QString getFacility() const override { return QStringLiteral("Lab"); }
    QString getCaption() const override { return m_Caption; }

private:
    QString m_Caption;
    int m_Severity;
};

// The program's message manager with the build's message database, and
// messages made from it the way the manager's worker makes them.
class MessagesTest : public ::testing::Test
{
protected:
    // The database has to be loaded before the messages are made, because the factory takes its
    // names and texts from it.
    MessagesTest()
    {
        manager.setLogPath(logs.path() + QLatin1Char('/'));
        manager.appendMessageDatabase(StartupScenario::buildMessagesPath() + QStringLiteral("Veltrano_Messages_en.ts"));
        factory = std::make_unique<TLV_Common::CMessageFactory>(manager.getMessageDatabase());
    }

    // Stops the test when the database is empty, for instance because the file was not found;
    // otherwise the later text comparisons would fail without a hint at the cause.
    void SetUp() override { ASSERT_GT(manager.getMessageDatabase()->count(), 0); }

    TLV_Common::CMessageList* list() const { return manager.getMessageList(); }

    TLV_Common::CMessageData* message(const QString& name, const TLV_Common::TMessageParameters& parameters = {},
                                      const QString& sender = QStringLiteral("Controller 1"))
    {
        return factory->createNamedMessage(nullptr, sender, QDate(2024, 3, 5), QTime(14, 7, 9),
                                           QStringLiteral("5.042"), name, QStringLiteral("CJob::start()"),
                                           parameters);
    }

    // A context "Job" with two messages; the second has a child message.
    TLV_Common::CAbstractMessage* systemMessage()
    {
        // This overload takes a whole message as XML. The outer context becomes the returned
        // message and the nested elements become its children.
        return factory->createNamedMessage(
            nullptr, QStringLiteral("Controller 1"),
            QStringLiteral("<SYSMESSAGE Date=\"2024-03-05\" Time=\"14:07:09:123\" Uptime=\"5.042\">"
                           "<CONTEXT Name=\"Job\"><MESSAGE Name=\"VT_BufferOverrun\">"
                           "<PARAM Name=\"CHANNELNAME\" Value=\"Pos X\"/></MESSAGE>"
                           "<MESSAGE Name=\"VT_APIFunctionCallFailed\"><MESSAGE Name=\"VT_ConnectToSignalFailed\"/>"
                           "</MESSAGE></CONTEXT></SYSMESSAGE>"));
    }

    // Members are destroyed in reverse order: the factory goes before the manager whose database
    // it uses, and the log directory goes last.
    QTemporaryDir logs;
    TLV_Common::CMessageManager manager;
    std::unique_ptr<TLV_Common::CMessageFactory> factory;
};

} // namespace MessageFixture
