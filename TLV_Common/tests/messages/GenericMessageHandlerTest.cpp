/*
 * Tests how a message handler turns calls of appendMessage() and appendException() into newMessage
 * signals. Reports made while nobody listens are kept with their time stamps and sender name; the
 * first connection to newMessage delivers them in order, and later ones go out as they are made.
 * The lambdas that receive them are connected directly, so they run inside the call that delivers
 * the report, on that thread. The last part reads member pointers to check the order of the
 * handler's virtual functions.
 */
#include "MessageTestSupport.h"

#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/MessageUtilities.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace TLV_Common;
using namespace MessageTestSupport;

namespace {

// A module handler of its own, so the tests do not depend on the shared one.
class TestHandler : public CGenericMessageHandler
{
public:
    // appendException() uses this name as the identifier of its report.
    QString moduleExceptionName() override { return QStringLiteral("TST_Exception"); }
};

// Q_INTERFACES lets qobject_cast find the name interface, so getName() can be reached and its
// exception has to be caught by the handler. Q_OBJECT in a .cpp file needs the .moc include at the
// end.
class ThrowingNameSender : public QObject, public INameReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_Common::INameReader)
public:
    QString getName() const override { throw std::runtime_error("no name"); }
};

} // namespace

TEST(GenericMessageHandler, KeptReportsArriveInOrderWithTheirOwnTimeStamps)
{
    TestHandler handler;
    handler.appendMessage("TST_First", nullptr, "C::a()");
    // The pauses make the uptimes differ, as the comparisons below are strict.
    QThread::msleep(20);
    handler.appendMessage("TST_Second", nullptr, "C::b()", "FILE", "f");
    QThread::msleep(20);
    handler.appendMessage("TST_Third", nullptr, "C::c()");
    const QTime afterReports = QTime::currentTime();
    // Keeps delivery later than afterReports: a report stamped on delivery instead of on creation
    // would fail the comparison with it.
    QThread::msleep(20);

    ReportRecorder recorder(&handler);
    ASSERT_EQ(recorder.reports.size(), 3u);
    EXPECT_EQ(recorder.reports[0].symbolicName, "TST_First");
    EXPECT_EQ(recorder.reports[1].symbolicName, "TST_Second");
    EXPECT_EQ(recorder.reports[2].symbolicName, "TST_Third");
    EXPECT_EQ(recorder.reports[1].parameters.value("FILE").toString(), "f");
    EXPECT_LE(recorder.reports[2].time, afterReports);
    // Makes one number of seconds and microseconds, so 2 s and 5 microseconds compare as 2000005.
    const auto micro = [](const TMessageTime& t) { return qint64(t.tv_sec) * 1000000 + t.tv_usec; };
    EXPECT_LT(micro(recorder.reports[0].uptime), micro(recorder.reports[1].uptime));
    EXPECT_LT(micro(recorder.reports[1].uptime), micro(recorder.reports[2].uptime));

    // Delivered once only: a second receiver gets nothing old.
    ReportRecorder second(&handler);
    EXPECT_TRUE(second.reports.empty());
}

TEST(GenericMessageHandler, ConnectingAnotherSignalDeliversNothing)
{
    TestHandler handler;
    handler.appendMessage("TST_Kept", nullptr, "C::a()");
    QObject receiver;
    // QObject::connectNotify() is called for this signal too; taking it for a receiver of
    // newMessage would send the kept report to nobody and lose it.
    QObject::connect(&handler, &QObject::objectNameChanged, &receiver, [] {});
    ReportRecorder recorder(&handler);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].symbolicName, "TST_Kept");
}

TEST(GenericMessageHandler, RepeatedParameterNameKeepsTheFirstValue)
{
    TestHandler handler;
    ReportRecorder recorder(&handler);
    handler.appendMessage("TST_Pairs", nullptr, "C::a()", "NAME", "first", "NAME", "second");
    // A comes back as the fourth pair and is ignored, so five pairs leave four parameters and A
    // stays 1.
    handler.appendMessage("TST_Pairs", nullptr, "C::a()", "A", "1", "B", "2", "C", "3", "A", "4", "E", "5");
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].parameters.size(), 1);
    EXPECT_EQ(recorder.reports[0].parameters.value("NAME").toString(), "first");
    EXPECT_EQ(recorder.reports[1].parameters.keys(), (QStringList{"A", "B", "C", "E"}));
    EXPECT_EQ(recorder.reports[1].parameters.value("A").toString(), "1");
}

TEST(GenericMessageHandler, ExceptionsUseTheModuleIdentifierAndAlwaysCarryDetails)
{
    TestHandler handler;
    ReportRecorder recorder(&handler);
    // DETAILS has to be present even when no text is given. contains() is checked below because
    // value() alone gives empty text for a missing key as well.
    handler.appendException(nullptr, "C::run()");
    handler.appendException(nullptr, "C::run()", "disk full");
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].symbolicName, "TST_Exception");
    ASSERT_TRUE(recorder.reports[0].parameters.contains("DETAILS"));
    EXPECT_EQ(recorder.reports[0].parameters.value("DETAILS").toString(), "");
    EXPECT_EQ(recorder.reports[1].parameters.value("DETAILS").toString(), "disk full");
    EXPECT_EQ(CCommonMessageHandler::instance()->moduleExceptionName(), "WCL_Exception");
}

TEST(GenericMessageHandler, SenderNameIsTakenWhenTheReportIsMade)
{
    TestHandler handler;
    auto* sender = new NamedSender("Controller 7");
    handler.appendMessage("TST_Kept", sender, "C::a()");
    // The sender is gone before anyone listens, so its name can only come from what was stored
    // with the report.
    delete sender;

    QString seenName;
    bool known = false;
    QObject receiver;
    // The connection itself delivers the kept report, so the lambda has run before connect()
    // returns.
    QObject::connect(&handler, &CGenericMessageHandler::newMessage, &receiver,
                     [&](QObject* reportSender, QDate, QTime, TMessageTime, QString, QString, TMessageParameters) {
                         known = CGenericMessageHandler::reportedSenderName(reportSender, &seenName);
                     },
                     Qt::DirectConnection);
    EXPECT_TRUE(known);
    EXPECT_EQ(seenName, "Controller 7");
    // Outside a delivery and without a sender no name is known; the last one must not linger.
    EXPECT_FALSE(CGenericMessageHandler::reportedSenderName(nullptr, &seenName));
}

// A module's own objects name no name: their reports carry the module's.
TEST(GenericMessageHandler, ReportsWithoutANamedSenderCarryTheModulesOwnSenderName)
{
    class OwnNameHandler : public TestHandler
    {
    public:
        OwnNameHandler() { setOwnSenderName(QStringLiteral("Module")); }
    };
    OwnNameHandler handler;
    QStringList names;
    QObject receiver;
    QObject::connect(&handler, &CGenericMessageHandler::newMessage, &receiver,
                     [&](QObject* reportSender, QDate, QTime, TMessageTime, QString, QString, TMessageParameters) {
                         QString name;
                         names << (CGenericMessageHandler::reportedSenderName(reportSender, &name) ? name
                                                                                                  : QStringLiteral("?"));
                     },
                     Qt::DirectConnection);
    // Has no name interface, so it counts like a null sender.
    QObject plain;
    NamedSender named("Node A");
    NamedSender nameless("");
    handler.appendMessage("TST_A", nullptr, "C::a()");
    handler.appendMessage("TST_A", &plain, "C::a()");
    handler.appendMessage("TST_A", &named, "C::a()");
    // An object that names itself keeps its (empty) name.
    handler.appendMessage("TST_A", &nameless, "C::a()");
    EXPECT_EQ(names, (QStringList{"Module", "Module", "Node A", ""}));
}

TEST(GenericMessageHandler, SenderNameIsEmptyWithoutInterfaceOrWhenAskingThrows)
{
    QObject plain;
    plain.setObjectName("object name is not used");
    ThrowingNameSender throwing;
    NamedSender named("Node A");
    EXPECT_EQ(CGenericMessageHandler::nameOfSender(nullptr), "");
    EXPECT_EQ(CGenericMessageHandler::nameOfSender(&plain), "");
    EXPECT_EQ(CGenericMessageHandler::nameOfSender(&throwing), "");
    EXPECT_EQ(CGenericMessageHandler::nameOfSender(&named), "Node A");
}

// Four threads make 200 reports each, numbered t * 200 + i, so thread 2 sends 400 to 599. Sorted,
// the numbers have to be exactly 0 to 799: a lost report leaves a gap and a repeated one a pair.
TEST(GenericMessageHandler, ReportsFromManyThreadsWhileTheFirstReceiverConnectsAreAllDeliveredOnce)
{
    TestHandler handler;
    constexpr int kThreads = 4;
    constexpr int kReports = 200;
    std::vector<QThread*> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.push_back(QThread::create([&handler, t] {
            for (int i = 0; i < kReports; ++i)
                handler.appendMessage("TST_Thread", nullptr, "T::run()", "INDEX", QString::number(t * kReports + i));
        }));
    }
    for (QThread* thread : threads)
        thread->start();
    // Gives the threads time to make some reports before the receiver connects, so that kept and
    // direct delivery can overlap.
    QThread::msleep(1);
    std::vector<int> seen;
    QMutex seenLock;
    QObject receiver;
    QObject::connect(&handler, &CGenericMessageHandler::newMessage, &receiver,
                     [&](QObject*, QDate, QTime, TMessageTime, QString, QString, TMessageParameters parameters) {
                         // The direct connection runs this on whichever thread delivers, so the
                         // vector needs its own lock.
                         QMutexLocker locker(&seenLock);
                         seen.push_back(parameters.value("INDEX").toInt());
                     },
                     Qt::DirectConnection);
    for (QThread* thread : threads) {
        // A running QThread must not be deleted. After the last wait no reporting thread is left,
        // so the vector is read without the lock.
        thread->wait();
        delete thread;
    }
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen.size(), size_t(kThreads * kReports));
    for (int i = 0; i < kThreads * kReports; ++i)
        ASSERT_EQ(seen[i], i);
}

// Plug-ins built apart call the handler through its virtual table, so the
// functions the handler adds to QObject's keep their places.
class SlotProbe : public CGenericMessageHandler
{
public:
    // Itanium C++ ABI (x86): a pointer to a virtual member function holds one
    // more than the byte offset of its slot; -1 for anything else.
    template <class Pointer>
    static std::ptrdiff_t slotOf(Pointer pointer)
    {
        // Such a pointer is two words, the function part and an adjustment of the object pointer.
        static_assert(sizeof(Pointer) == 2 * sizeof(std::ptrdiff_t), "unexpected member pointer size");
        std::ptrdiff_t words[2];
        std::memcpy(words, &pointer, sizeof words);
        // Function addresses are even here, so a set low bit marks a virtual function.
        if ((words[0] & 1) == 0)
            return -1;
        // With 8-byte pointers, 25 stands for byte offset 24 and so for slot 3.
        return (words[0] - 1) / std::ptrdiff_t(sizeof(void*));
    }

    // Counts from disconnectNotify(), the last virtual function QObject declares, so the result
    // does not depend on how many QObject has. The exact types pick the overloads with five and
    // with four pairs, and a changed parameter list no longer compiles.
    static std::vector<std::ptrdiff_t> addedSlots()
    {
        using Append5 = void (CGenericMessageHandler::*)(const QString&, QObject*, const QString&, const QString&,
                                                          const QString&, const QString&, const QString&,
                                                          const QString&, const QString&, const QString&,
                                                          const QString&, const QString&, const QString&);
        using Append4 = void (CGenericMessageHandler::*)(const QString&, QObject*, const QString&, const QString&,
                                                          const QString&, const QString&, const QString&,
                                                          const QString&, const QString&, const QString&,
                                                          const QString&);
        const std::ptrdiff_t last = slotOf(&SlotProbe::disconnectNotify);
        return {slotOf(&SlotProbe::emitMessage) - last, slotOf(&SlotProbe::moduleExceptionName) - last,
                slotOf(static_cast<Append5>(&SlotProbe::appendMessage)) - last,
                slotOf(static_cast<Append4>(&SlotProbe::appendMessage)) - last};
    }
};

TEST(GenericMessageHandler, AddedVirtualFunctionsFollowQObjectsInTheirFixedOrder)
{
#if defined(__x86_64__) || defined(__i386__)
    // emitMessage, moduleExceptionName, then appendMessage with five and with four pairs.
    EXPECT_EQ(SlotProbe::addedSlots(), (std::vector<std::ptrdiff_t>{1, 2, 3, 4}));
#else
    GTEST_SKIP() << "slot numbers are read for the x86 C++ ABI only";
#endif
}

#include "GenericMessageHandlerTest.moc"
