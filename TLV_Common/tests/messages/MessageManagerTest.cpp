/*
 * Checks the path of a report from the process-wide handler, or from system-message XML, through
 * CMessageManager into its message list and message.log. The tests send a report, then compare the
 * names in the list with those in the log file. With a loaded database the manager also checks
 * identifiers and puts a not-found report ahead of the message that used an unknown one. The
 * remaining tests deal with timing: reports made before a manager exists, after it is gone, on
 * another thread, or while the database is locked.
 */
#include "MessageTestSupport.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/messages/CommonMessageIds.h"
#include "TLV_Common/messages/MessageContext.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace TLV_Common;
using namespace MessageTestSupport;

namespace {

class MessageManagerTest : public ::testing::Test
{
protected:
    // A new manager lists whatever the handler still holds, so leftovers from earlier tests would
    // show up in the exact lists compared below.
    void SetUp() override
    {
        discardPendingReports();
        ASSERT_TRUE(m_LogFolder.isValid());
    }

    // The manager goes first, while its log folder still exists. No event loop runs between tests,
    // so objects waiting for deferred deletion must be flushed here.
    void TearDown() override
    {
        m_Manager.reset();
        runDeferredDeletes();
    }

    // The constructor already handles pending reports and the first message fixes the log's place,
    // so the folder set here only counts if nothing was waiting.
    void createManager()
    {
        m_Manager = std::make_unique<CMessageManager>();
        m_Manager->setLogPath(m_LogFolder.path() + "/");
    }

    QString logFile() const { return m_LogFolder.filePath("message.log"); }

    // Names only the top-level entries: a context appears once, without the messages inside it.
    QStringList listedNames() const
    {
        QStringList names;
        CMessageList* list = m_Manager->getMessageList();
        for (int i = 0; i < list->count(); ++i)
            names << list->at(i)->getSymbolicName();
        return names;
    }

    // The MESSAGE names of message.log in file order.
    static QStringList loggedNames(const QString& path)
    {
        QStringList names;
        // Matches only when Name is the first attribute of MESSAGE. Messages nested in contexts
        // are found as well, unlike in listedNames().
        const QRegularExpression name("<MESSAGE Name=\"(\\w+)\"");
        for (auto it = name.globalMatch(QString::fromUtf8(readText(path))); it.hasNext();)
            names << it.next().captured(1);
        return names;
    }

    QTemporaryDir m_LogFolder;
    std::unique_ptr<CMessageManager> m_Manager;
};

} // namespace

TEST_F(MessageManagerTest, ReportsMadeBeforeTheManagerExistAreListedAndLoggedInOrder)
{
    // Must be set up before the manager is created, because the constructor writes the log for the
    // waiting reports at once.
    RedirectedHome home;
    NamedSender sender("Early sender");
    CCommonMessageHandler* handler = CCommonMessageHandler::instance();
    // ZETA is passed before ALPHA so that the order in the log can be told from the order of the
    // call. The value holds characters that XML has to escape.
    handler->appendMessage(WCL_TestInformation, &sender, "CEarly::first()", "ZETA", "z", "ALPHA", "a<&\"b");
    QThread::msleep(15);
    handler->appendMessage(WCL_TestWarning, nullptr, "CEarly::second()");
    QThread::msleep(15);
    handler->appendMessage(WCL_TestError, nullptr, "CEarly::third()");
    // Taken before the last pause. A message stamped when the manager picks it up would be at
    // least 30 ms later than this, so the check proves that the time of reporting is kept.
    const QTime reportedBy = QTime::currentTime();
    QThread::msleep(30);

    m_Manager = std::make_unique<CMessageManager>();
    ASSERT_EQ(listedNames(), (QStringList{WCL_TestInformation, WCL_TestWarning, WCL_TestError}));
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(m_Manager->getMessageList()->at(i)->getTime(), reportedBy);

    // Without a log folder of its own the manager logs into the environment's.
    const QString path = CApplicationEnvironment().logPath() + "message.log";
    EXPECT_TRUE(path.startsWith(home.home()));
    const QByteArray log = readText(path);
    ASSERT_TRUE(log.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SYSMESSAGE "));
    EXPECT_EQ(log.count("<?xml"), 1);
    EXPECT_EQ(loggedNames(path), (QStringList{WCL_TestInformation, WCL_TestWarning, WCL_TestError}));

    // The records read back as XML in the system-message vocabulary.
    QDomDocument document;
    // The log is a row of SYSMESSAGE elements without a common root, which a parser rejects as a
    // document. The declaration line is cut off and a root element put around the rest.
    const QByteArray wrapped = "<LOG>" + log.mid(log.indexOf('\n') + 1) + "</LOG>";
    ASSERT_TRUE(document.setContent(wrapped));
    const QDomElement first = document.documentElement().firstChildElement("SYSMESSAGE");
    const CAbstractMessage* listed = m_Manager->getMessageList()->at(0);
    EXPECT_EQ(first.attribute("Date"), listed->getDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(first.attribute("Time"), listed->getTime().toString("hh:mm:ss:zzz"));
    // Uptime is written with exactly three decimals, as in 5.042.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d{3}$").match(first.attribute("Uptime")).hasMatch());
    const QDomElement message = first.firstChildElement("MESSAGE");
    EXPECT_EQ(message.attribute("Name"), WCL_TestInformation);
    EXPECT_EQ(message.attribute("Sender"), "Early sender");
    EXPECT_EQ(message.attribute("Caller"), "CEarly::first()");
    // QDomElement gives an empty string for a missing attribute too, so this accepts both an
    // absent and an empty Facility.
    EXPECT_EQ(message.attribute("Facility"), "");
    // Parameters are written in order of their names, so ALPHA comes before ZETA although it was
    // passed second.
    const QDomElement alpha = message.firstChildElement("PARAM");
    EXPECT_EQ(alpha.attribute("Name"), "ALPHA");
    EXPECT_EQ(alpha.attribute("Value"), "a<&\"b");
    EXPECT_EQ(alpha.nextSiblingElement("PARAM").attribute("Name"), "ZETA");
    EXPECT_TRUE(log.contains("\n  <MESSAGE ")) << "two spaces per level";
}

TEST_F(MessageManagerTest, ReportOnTheManagersThreadIsListedAndLoggedWhenAppendReturns)
{
    createManager();
    // Nothing runs the event loop between this call and the checks, so listing and logging must
    // both be finished when appendMessage() returns.
    CCommonMessageHandler::instance()->appendMessage(WCL_TestSuccess, nullptr, "C::m()");
    EXPECT_EQ(listedNames(), QStringList{WCL_TestSuccess});
    EXPECT_EQ(loggedNames(logFile()), QStringList{WCL_TestSuccess});

    // The log stays where the first message put it.
    QTemporaryDir other;
    m_Manager->setLogPath(other.path() + "/");
    CCommonMessageHandler::instance()->appendMessage(WCL_TestWarning, nullptr, "C::m()");
    EXPECT_EQ(loggedNames(logFile()), (QStringList{WCL_TestSuccess, WCL_TestWarning}));
    EXPECT_FALSE(QFile::exists(other.filePath("message.log")));
    // The XML declaration is written once, not again for later messages.
    EXPECT_EQ(readText(logFile()).count("<?xml"), 1);
}

TEST_F(MessageManagerTest, UnknownIdentifierIsPrecededByTheNotFoundReport)
{
    createManager();
    m_Manager->appendMessageDatabase(shippedDatabase());
    // Identifiers are not checked against an empty database, so a failed load would make the rest
    // of the test meaningless.
    ASSERT_GT(m_Manager->getMessageDatabase()->count(), 0);
    NamedSender sender("Reporter");
    CCommonMessageHandler::instance()->appendMessage("WCL_NoSuchThing", &sender, "C::m()");
    const QStringList expected{WCL_SymbolicMessageNameNotFound, "WCL_NoSuchThing"};
    ASSERT_EQ(listedNames(), expected);
    EXPECT_EQ(loggedNames(logFile()), expected);
    auto* notFound = qobject_cast<CMessageData*>(m_Manager->getMessageList()->at(0));
    ASSERT_TRUE(notFound);
    EXPECT_EQ(notFound->getParameterValueAsString("NAME"), "WCL_NoSuchThing");
    // The not-found report carries the sender of the message that used the unknown name, while its
    // caller is the checking code itself.
    EXPECT_EQ(notFound->getSenderName(), "Reporter");
    EXPECT_EQ(notFound->getCaller(), "CMessageManagerWorker::checkSymbolicNames");
    EXPECT_TRUE(notFound->getCaption().contains("Message text missing"));
}

TEST_F(MessageManagerTest, IdentifiersInsideSystemMessageContextsAreCheckedToo)
{
    createManager();
    m_Manager->appendMessageDatabase(shippedDatabase());
    NamedSender controllers("Controller list");
    m_Manager->appendXMLMessage(&controllers, "<SYSMESSAGE Date=\"2024-03-05\" Time=\"14:07:09:123\" Uptime=\"5.042\">"
                                              "<CONTEXT Name=\"Job\"><MESSAGE Name=\"WCL_TestError\"/>"
                                              "<MESSAGE Name=\"QOR_Unknown\"/></CONTEXT></SYSMESSAGE>");
    // Only QOR_Unknown is missing from the database, so one not-found report precedes the context.
    // The context itself is listed as FW_CONTEXT.
    ASSERT_EQ(listedNames(), (QStringList{WCL_SymbolicMessageNameNotFound, "FW_CONTEXT"}));
    auto* context = qobject_cast<CMessageContext*>(m_Manager->getMessageList()->at(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(context->getSenderName(), "Controller list");
    // The context takes severity 3 from WCL_TestError inside it.
    EXPECT_EQ(context->getSeverityId(), 3);
    const QString log = QString::fromUtf8(readText(logFile()));
    EXPECT_TRUE(log.contains("<CONTEXT Name=\"Job\" Sender=\"Controller list\">"));
    // The log keeps the stamps of the received XML instead of the time of arrival.
    EXPECT_TRUE(log.contains("<SYSMESSAGE Date=\"2024-03-05\" Time=\"14:07:09:123\" Uptime=\"5.042\">"));
}

TEST_F(MessageManagerTest, NothingIsCheckedWithAnEmptyDatabase)
{
    createManager();
    CCommonMessageHandler::instance()->appendMessage("WCL_NoSuchThing", nullptr, "C::m()");
    EXPECT_EQ(listedNames(), QStringList{"WCL_NoSuchThing"});
}

TEST_F(MessageManagerTest, DatabaseWithoutTheNotFoundIdentifierDoesNotLoop)
{
    createManager();
    const QString path = m_LogFolder.filePath("small.ts");
    // This database knows neither the reported name nor the not-found identifier. Checking the
    // not-found report in turn would ask for another one without end, so exactly two entries are
    // expected.
    ASSERT_TRUE(writeText(path, "<TS><context><name>WCL_TestError</name><message><source>e</source>"
                                "<extra-part>caption</extra-part></message></context></TS>"));
    m_Manager->appendMessageDatabase(path);
    CCommonMessageHandler::instance()->appendMessage("WCL_NoSuchThing", nullptr, "C::m()");
    EXPECT_EQ(listedNames(), (QStringList{WCL_SymbolicMessageNameNotFound, "WCL_NoSuchThing"}));
}

TEST_F(MessageManagerTest, ReportFromAWorkerThreadKeepsTheNameOfADeletedSender)
{
    createManager();
    QThread* worker = QThread::create([] {
        // Lives on the worker's stack and is destroyed when the function returns, so its name has
        // to be read while appendMessage() runs.
        NamedSender shortLived("Worker sender");
        CCommonMessageHandler::instance()->appendMessage(WCL_TestInformation, &shortLived, "CWorker::run()");
    });
    worker->start();
    // Waiting blocks this thread without handling its events, so the queued report is still
    // undelivered afterwards.
    worker->wait();
    delete worker;
    // The sender is gone; the queued report is turned into a message only now.
    EXPECT_TRUE(listedNames().isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(listedNames(), QStringList{WCL_TestInformation});
    EXPECT_EQ(m_Manager->getMessageList()->at(0)->getSenderName(), "Worker sender");
}

TEST_F(MessageManagerTest, ReportsDuringADatabaseReloadDoNotDeadlock)
{
    createManager();
    m_Manager->appendMessageDatabase(shippedDatabase());
    {
        // The program holds the write lock across a reload; a missing file is
        // reported, and that report is looked up in the same database.
        QWriteLocker locker(m_Manager->messageDatabaseLock());
        // The failed read is reported on the thread that already holds the write lock, so looking
        // up that report must not wait for the same lock. If it did, the test would hang instead
        // of failing.
        m_Manager->appendMessageDatabase(m_LogFolder.filePath("missing.ts"));
    }
    ASSERT_EQ(listedNames(), QStringList{WCL_FileReadError});
    // The severity comes from the database, so this shows that the lookup took place and that the
    // entries loaded earlier survived the failed reload.
    EXPECT_EQ(m_Manager->getMessageList()->at(0)->getSeverityId(), 3);
}

TEST_F(MessageManagerTest, DestroyedManagerNoLongerReceivesReports)
{
    createManager();
    m_Manager.reset();
    runDeferredDeletes();
    // With no receiver connected the handler keeps the report for the next manager. If the
    // destroyed one were still connected it would use the report up, and the new list would be
    // empty.
    CCommonMessageHandler::instance()->appendMessage(WCL_TestInformation, nullptr, "C::m()");
    createManager();
    EXPECT_EQ(listedNames(), QStringList{WCL_TestInformation});
}
