/*
 * Checks how CMessageFactory turns SYSMESSAGE XML into a tree of message objects, and what it
 * reports when it can't. A test feeds XML to createMessage(), holds the returned tree in a
 * unique_ptr where one is expected, and compares its contents with the document. Problems do not
 * come back as return codes: they arrive through the process-wide message handler, where a
 * ReportRecorder collects them. A recorder therefore has to exist before the call it watches. The
 * last two tests cover duplicateMessage() and the severity of contexts, the latter with a factory
 * that has a real message database.
 */
#include "MessageTestSupport.h"

#include "TLV_Common/messages/CommonMessageIds.h"
#include "TLV_Common/messages/MessageContext.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageFactory.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TLV_Common;
using namespace MessageTestSupport;

namespace {

// The first MESSAGE repeats the parameter JOB and names no sender, while the second brings its own
// Sender. Together they cover overwriting, inheriting and overriding in one document.
const char* const kContextDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<SYSMESSAGE Date=\"2024-03-05\" Time=\"14:07:09:123\" Uptime=\"5.042\" ID=\"17\" ControllerHandle=\"3\">\n"
    "  <CONTEXT Name=\"JobStart\">\n"
    "    <MESSAGE Name=\"QOR_JobMissing\" Caller=\"Job::start()\" Facility=\"ignored\">\n"
    "      <PARAM Name=\"JOB\" Value=\"first\"/>\n"
    "      <PARAM Name=\"JOB\" Value=\"second\"/>\n"
    "    </MESSAGE>\n"
    "    <MESSAGE Name=\"QOR_Other\" Caller=\"Job::start()\" Sender=\"Axis 2\"/>\n"
    "  </CONTEXT>\n"
    "</SYSMESSAGE>\n";

class MessageFactoryTest : public ::testing::Test
{
protected:
    // Reports left over from an earlier test would otherwise be delivered to the first
    // ReportRecorder that connects, and the exact report counts below would fail.
    void SetUp() override { discardPendingReports(); }

    // With no database the factory has no texts or severities to look up, so these tests depend on
    // the XML alone.
    CMessageFactory m_Factory{nullptr};
    // Passed to the factory by address. As a fixture member it outlives the messages and recorders
    // that the test bodies create.
    NamedSender m_Sender{"Controller 1"};
};

} // namespace

TEST_F(MessageFactoryTest, ReadsAContextTreeWithStampsParametersAndSenders)
{
    ReportRecorder recorder;
    // The text appended after the closing tag holds a control character that XML does not allow.
    // The factory has to ignore this tail, because the test expects a complete message and no
    // report.
    std::unique_ptr<CAbstractMessage> message(
        m_Factory.createMessage(&m_Sender, QString::fromUtf8(kContextDocument) + "\n\x01stray"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(recorder.reports.empty());
    auto* context = qobject_cast<CMessageContext*>(message.get());
    ASSERT_TRUE(context);
    EXPECT_EQ(context->getContextName(), "JobStart");
    EXPECT_EQ(context->getSenderName(), "Controller 1");
    EXPECT_EQ(context->getNativeDateString(), "2024-03-05");
    EXPECT_EQ(context->getNativeTimeString(), "14:07:09:123");
    EXPECT_EQ(context->getUptime(), "5.042");

    // The search is limited to direct children, and the indexes below rely on them coming in
    // document order.
    const auto children = context->findChildren<CMessageData*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0]->getSymbolicName(), "QOR_JobMissing");
    EXPECT_EQ(children[0]->getCaller(), "Job::start()");
    // When a parameter name occurs twice, the later value wins: "first" is replaced by "second".
    EXPECT_EQ(children[0]->getParameterValueAsString("JOB"), "second");
    // A MESSAGE without a Sender attribute takes the sender given to createMessage(), while the
    // next one keeps its own "Axis 2".
    EXPECT_EQ(children[0]->getSenderName(), "Controller 1");
    EXPECT_EQ(children[1]->getSenderName(), "Axis 2");
}

TEST_F(MessageFactoryTest, MalformedSystemMessagesGiveOneReportAndNoMessage)
{
    // One rejected document, the identifier of the report it causes, and the parameters that
    // report must carry at least.
    struct Case
    {
        const char* xml;
        QString identifier;
        TMessageParameters expected;
    };
    // SYSMESSAGE must be spelled in upper case and hold exactly one child, which must be an
    // element. The lower-case root is rejected although the report gives ACTUAL in upper case. In
    // the last case the numbers are DOM node types: 1 is an element, 3 a text node.
    const Case cases[] = {
        {"<sysmessage><MESSAGE Name=\"A\"/></sysmessage>", WCL_UnexpectedXMLMessageTag,
         {{"EXPECTED", "SYSMESSAGE"}, {"ACTUAL", "SYSMESSAGE"}}},
        {"<SYSMESSAGE><MESSAGE Name=\"A\"/><MESSAGE Name=\"B\"/></SYSMESSAGE>", WCL_UnexpectedSysMessageChildCount,
         {{"COUNT", "2"}}},
        {"<SYSMESSAGE/>", WCL_UnexpectedSysMessageChildCount, {{"COUNT", "0"}}},
        {"<SYSMESSAGE>just text</SYSMESSAGE>", WCL_UnexpectedNodeType, {{"EXPECTED", "1"}, {"ACTUAL", "3"}}},
    };
    for (const Case& c : cases) {
        ReportRecorder recorder;
        std::unique_ptr<CAbstractMessage> message(m_Factory.createMessage(&m_Sender, QString::fromUtf8(c.xml)));
        EXPECT_FALSE(message) << c.xml;
        // The assertion guards the access to reports[0]. If it fails it leaves the whole test, so
        // the remaining cases are not run.
        ASSERT_EQ(recorder.reports.size(), 1u) << c.xml;
        EXPECT_EQ(recorder.reports[0].symbolicName, c.identifier);
        EXPECT_EQ(recorder.reports[0].caller, "TLV_Common::CMessageFactory::createMessage()");
        EXPECT_EQ(recorder.reports[0].sender, &m_Sender);
        // Only the expected parameters are compared, so a report may carry more of them. A missing
        // one reads as an empty string and fails, since no expected value is empty.
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(recorder.reports[0].parameters.value(it.key()).toString(), it.value().toString()) << c.xml;
    }
}

TEST_F(MessageFactoryTest, BrokenXmlIsReportedWithPositionAndEscapedData)
{
    ReportRecorder recorder;
    EXPECT_FALSE(m_Factory.createMessage(&m_Sender, "<SYSMESSAGE>\n<MESSAGE Name=\"A\">\n</SYSMESSAGE>"));
    ASSERT_EQ(recorder.reports.size(), 1u);
    const ReceivedReport& report = recorder.reports[0];
    EXPECT_EQ(report.symbolicName, WCL_ErrorParsingXMLData);
    EXPECT_EQ(report.parameters.value("LINE").toInt(), 3);
    EXPECT_GT(report.parameters.value("COLUMN").toInt(), 0);
    EXPECT_FALSE(report.parameters.value("ERRORDESCRIPTION").toString().isEmpty());
    // Angle brackets are escaped in the reported data, while quotes and line breaks stay as they
    // were.
    EXPECT_EQ(report.parameters.value("XML_DATA").toString(),
              "&lt;SYSMESSAGE&gt;\n&lt;MESSAGE Name=\"A\"&gt;\n&lt;/SYSMESSAGE&gt;");
}

TEST_F(MessageFactoryTest, UnknownElementsAreReportedAndTheRestOfTheTreeIsKept)
{
    ReportRecorder recorder;
    std::unique_ptr<CAbstractMessage> message(m_Factory.createMessage(
        &m_Sender, "<SYSMESSAGE><CONTEXT Name=\"C\"><BOGUS><MESSAGE Name=\"lost\"/></BOGUS>"
                   "<MESSAGE Name=\"kept\"/></CONTEXT></SYSMESSAGE>"));
    ASSERT_TRUE(message);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].symbolicName, WCL_UnexpectedXMLMessageTag);
    EXPECT_EQ(recorder.reports[0].parameters.value("TAGNAME").toString(), "BOGUS");
    // This search is recursive, so it would also find "lost" if the factory had moved it up to the
    // context. An unknown element is dropped together with everything inside it.
    const auto children = message->findChildren<CAbstractMessage*>();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]->getSymbolicName(), "kept");
}

TEST_F(MessageFactoryTest, MissingOrMalformedStampsFallBackToNow)
{
    // Taken before the message is created, so that the comparison with >= still holds if midnight
    // passes in between.
    const QDate today = QDate::currentDate();
    // Both stamps are well formed in another notation: the date would have to be 2024-03-05, and
    // the milliseconds would need a colon before them instead of a point. Uptime has no such
    // fallback and stays empty when it is absent.
    std::unique_ptr<CAbstractMessage> message(m_Factory.createMessage(
        &m_Sender, "<SYSMESSAGE Date=\"05.03.2024\" Time=\"14:07:09.123\"><MESSAGE Name=\"A\"/></SYSMESSAGE>"));
    ASSERT_TRUE(message);
    EXPECT_GE(message->getDate(), today);
    EXPECT_NE(message->getTime(), QTime(14, 7, 9, 123));
    EXPECT_EQ(message->getUptime(), "");
}

TEST_F(MessageFactoryTest, DuplicatingAContextCopiesItsWholeTree)
{
    std::unique_ptr<CAbstractMessage> original(m_Factory.createMessage(&m_Sender, QString::fromUtf8(kContextDocument)));
    ASSERT_TRUE(original);
    QObject parent;
    // The copy belongs to the parent passed in, so the test must not delete it; the local QObject
    // does so at the end of the scope.
    CAbstractMessage* copy = CMessageFactory::duplicateMessage(nullptr, original.get(), &parent);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), &parent);
    EXPECT_EQ(copy->getCaption(), "JobStart");
    const auto originals = original->findChildren<CMessageData*>();
    const auto copies = copy->findChildren<CMessageData*>();
    ASSERT_EQ(copies.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Different addresses with equal contents show that the children were copied too, not
        // shared with or moved from the original.
        EXPECT_NE(copies[i], originals[i]);
        EXPECT_EQ(copies[i]->getSymbolicName(), originals[i]->getSymbolicName());
        EXPECT_EQ(copies[i]->getSenderName(), originals[i]->getSenderName());
        EXPECT_EQ(copies[i]->getParameterValueAsString("JOB"), originals[i]->getParameterValueAsString("JOB"));
        EXPECT_EQ(copies[i]->getTime(), originals[i]->getTime());
    }
    // A null message is accepted and gives a null copy.
    EXPECT_EQ(CMessageFactory::duplicateMessage(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(MessageFactoryTest, ContextSeverityIsTheHighestOfItsChildrenAndStaysFixed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("s.ts");
    // The database gives W a facility but E none, and E the higher severity. This lets the test
    // tell which child each property of the context comes from.
    ASSERT_TRUE(writeText(path, "<TS><context><name>W</name><message><source>w</source><extra-part>caption</extra-part>"
                                "<extra-severity>W</extra-severity><extra-facility>First</extra-facility></message>"
                                "</context><context><name>E</name><message><source>e</source>"
                                "<extra-part>caption</extra-part><extra-severity>E</extra-severity></message>"
                                "</context></TS>"));
    CMessageDatabase database;
    ASSERT_TRUE(database.appendFile(path));
    CMessageFactory factory(&database);
    std::unique_ptr<CAbstractMessage> mixed(factory.createMessage(
        nullptr, "<SYSMESSAGE><CONTEXT><MESSAGE Name=\"W\"/><CONTEXT><MESSAGE Name=\"E\"/></CONTEXT></CONTEXT>"
                 "</SYSMESSAGE>"));
    ASSERT_TRUE(mixed);
    // E sits one context deeper than W, so its severity 3 has to pass through the inner context to
    // reach the outer one. The facility still comes from W, because E has none to offer.
    EXPECT_EQ(mixed->getSeverityId(), 3);
    EXPECT_EQ(mixed->getFacility(), "First");

    std::unique_ptr<CAbstractMessage> empty(factory.createMessage(nullptr, "<SYSMESSAGE><CONTEXT/></SYSMESSAGE>"));
    ASSERT_TRUE(empty);
    // A context without children has severity -1 and an empty facility.
    EXPECT_EQ(empty->getSeverityId(), -1);
    EXPECT_EQ(empty->getFacility(), "");
    // The copy becomes a child of the empty context, which owns it from then on. The severity must
    // stay -1, so it is not worked out again when children arrive later.
    CMessageFactory::duplicateMessage(nullptr, mixed.get(), empty.get());
    EXPECT_EQ(empty->getSeverityId(), -1);
}
