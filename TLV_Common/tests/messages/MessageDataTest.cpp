/*
 * Tests the text and data a message offers once its parameters are put into the database text. The
 * fixture writes a small .ts file with the one identifier WCL_Test, loads it and builds messages
 * through the factory with a fixed date, time and uptime. Captions are then read back with
 * placeholders such as %FILE replaced. Other tests compare an unknown identifier with a missing
 * database, and look at the parameters themselves.
 */
#include "MessageTestSupport.h"

#include "TLV_Common/messages/MessageContext.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageFactory.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TLV_Common;
using namespace MessageTestSupport;

namespace {

class MessageDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        discardPendingReports();
        ASSERT_TRUE(m_Folder.isValid());
    }

    // A database with one identifier whose caption is the given text.
    void loadCaption(const QString& caption, const QString& severity = "W")
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TS version=\"2.1\">\n<context>\n"
                          "<name>WCL_Test</name>\n<message>\n<source></source>\n<translation></translation>\n"
                          "<extra-part>caption</extra-part>\n<extra-severity></extra-severity>\n"
                          "<extra-facility>Tests</extra-facility>\n</message>\n</context>\n</TS>\n";
        // The caption may hold markup characters. Once escaped it has no "<", so the search for
        // the empty severity tag below cannot hit text inside it.
        QString escaped = caption.toHtmlEscaped();
        text.replace("<source></source>", "<source>" + escaped.toUtf8() + "</source>");
        text.replace("<extra-severity></extra-severity>", "<extra-severity>" + severity.toUtf8() + "</extra-severity>");
        const QString path = m_Folder.filePath("test.ts");
        ASSERT_TRUE(writeText(path, text));
        // loadFile() replaces the old content; appended, a second WCL_Test would lose to the first
        // and the next caption would not be seen.
        ASSERT_TRUE(m_Database.loadFile(path));
    }

    // The caller owns the message, which outlives the local factory; a null database is allowed.
    std::unique_ptr<CMessageData> make(const QString& symbolicName, const TMessageParameters& parameters,
                                       CMessageDatabase* database)
    {
        CMessageFactory factory(database);
        return std::unique_ptr<CMessageData>(factory.createMessage(
            nullptr, QDate(2024, 3, 5), QTime(14, 7, 9, 123), "5.042", symbolicName, "C::m()", parameters));
    }

    QTemporaryDir m_Folder;
    CMessageDatabase m_Database;
};

} // namespace

TEST_F(MessageDataTest, SubstitutesPlaceholders)
{
    struct Case
    {
        const char* text;
        TMessageParameters parameters;
        const char* expected;
    };
    // A name runs over upper case letters, digits and underscores, so %NAME_2x looks up NAME_2 and
    // keeps the x. A percent sign goes away even with no name or no such parameter, and inserted
    // values are searched again: %A gives %B, which gives bee.
    const Case cases[] = {
        {"Cannot read %FILE.", {{"FILE", "a.txt"}}, "Cannot read a.txt."},
        {"The file %FILE could not be opened now", {{"FILE", "/tmp/x"}}, "The file /tmp/x could not be opened now"},
        {"100% sure", {}, "100 sure"},
        {"%NAME_2x", {{"NAME_2", "v"}}, "vx"},
        {"%name", {{"NAME", "v"}}, "name"},
        {"50%%", {}, "50"},
        {"%MISSING!", {}, "!"},
        {"%A", {{"A", "%B"}, {"B", "bee"}}, "bee"},
        {"%Ä1 and %१", {{QString::fromUtf8("Ä1"), "umlaut"}, {QString::fromUtf8("१"), "devanagari"}},
         "umlaut and devanagari"},
        {"no placeholder", {{"FILE", "x"}}, "no placeholder"},
    };
    for (const Case& c : cases) {
        loadCaption(QString::fromUtf8(c.text));
        EXPECT_EQ(make("WCL_Test", c.parameters, &m_Database)->getCaption(), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST_F(MessageDataTest, ValueHoldingItsOwnPlaceholderEndsAfterTheSubstitutionLimit)
{
    loadCaption("start %A end");
    const QString caption = make("WCL_Test", {{"A", "x%A"}}, &m_Database)->getCaption();
    // Each substitution adds one x and leaves %A for the next, so the count of x shows where the
    // work stops.
    EXPECT_TRUE(caption.startsWith("start " + QString(CMessageData::MaximumSubstitutions, 'x')));
    EXPECT_TRUE(caption.endsWith("%A end"));

    loadCaption("%A");
    const QString loop = make("WCL_Test", {{"A", "%B"}, {"B", "%A"}}, &m_Database)->getCaption();
    // A and B take turns, so which one is left depends on whether the limit is even or odd.
    EXPECT_TRUE(loop == "%A" || loop == "%B") << loop.toStdString();
}

TEST_F(MessageDataTest, UnknownIdentifierAndMissingDatabaseGiveTheirOwnAnswers)
{
    loadCaption("caption", "warning");
    auto known = make("WCL_Test", {}, &m_Database);
    EXPECT_EQ(known->getSeverityId(), 2);
    EXPECT_EQ(known->getNativeSeverity(), "Warning");
    EXPECT_EQ(known->getFacility(), "Tests");

    // An identifier the database lacks gives empty texts, while no database at all gives
    // "Unknown"; the severity id is -1 in both cases.
    auto unknown = make("WCL_Other", {}, &m_Database);
    EXPECT_EQ(unknown->getCaption(), "");
    EXPECT_EQ(unknown->getCause(), "");
    EXPECT_EQ(unknown->getFacility(), "");
    EXPECT_EQ(unknown->getSeverityId(), -1);
    EXPECT_EQ(unknown->getNativeSeverity(), "Unknown");

    auto without = make("WCL_Test", {}, nullptr);
    EXPECT_EQ(without->getCaption(), "Unknown");
    EXPECT_EQ(without->getRemedy(), "Unknown");
    EXPECT_EQ(without->getFacility(), "Unknown");
    EXPECT_EQ(without->getSeverityId(), -1);
}

TEST_F(MessageDataTest, ParametersComeBackInNameOrderWithEmptyTextForMisses)
{
    auto message = make("WCL_Test", {{"ZETA", "z"}, {"ALPHA", 1}}, nullptr);
    EXPECT_EQ(message->getParameterCount(), 2);
    EXPECT_EQ(message->getParameterName(0), "ALPHA");
    EXPECT_EQ(message->getParameterName(1), "ZETA");
    EXPECT_EQ(message->getParameterName(5), "");
    EXPECT_EQ(message->getParameterName(-1), "");
    const QVariant missing = message->getParameterValue("NOPE");
    // A miss is a valid variant with empty text, not an invalid one.
    EXPECT_TRUE(missing.isValid());
    EXPECT_EQ(missing.toString(), "");
    EXPECT_EQ(message->getParameterValue(7).toString(), "");
    EXPECT_EQ(message->getParameterValueAsString("ALPHA"), "1");
    EXPECT_TRUE(message->hasParameter("ZETA"));
    EXPECT_EQ(message->getNativeDateString(), "2024-03-05");
    EXPECT_EQ(message->getNativeTimeString(), "14:07:09:123");
    EXPECT_EQ(message->getTimeStamp(), "2024-03-05 14:07:09:123 5.042");
}
