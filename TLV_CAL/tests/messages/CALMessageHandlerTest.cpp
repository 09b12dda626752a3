#include "support/BridgeFixture.h"

#include "TLV_CAL/messages/CALMessageHandler.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace TLV_CAL_Tests;

TEST(CALMessageHandler, TheIdentifiersAreTheirOwnNames)
{
    QStringList identifiers = TLV_CAL::calMessageIdentifiers();
    EXPECT_EQ(identifiers.size(), 42);
    EXPECT_EQ(identifiers.removeDuplicates(), 0);
    for (const QString& identifier : identifiers)
        EXPECT_TRUE(identifier.startsWith("CAL_")) << identifier.toStdString();
    EXPECT_EQ(CAL_OperationSucceded, QString("CAL_OperationSucceded"));
    EXPECT_EQ(CAL_KovlinkFunctionCallFailed, QString("CAL_KovlinkFunctionCallFailed"));
    EXPECT_EQ(CAL_UnknownKovlinkError, QString("CAL_UnknownKovlinkError"));
    EXPECT_EQ(CCALMessageHandler::instance()->moduleExceptionName(), QString("CAL_Exception"));
}

TEST(CALMessageHandler, KovlinkErrorsCarryTheFunctionAndTheCodesText)
{
    struct Case
    {
        int code;
        const char* details;
    };
    const Case cases[] = {{-6, "The buffer was too small."},
                          {-3, "The buffer was too small."},
                          {-15, "Failure"},
                          {0, "The requested operation terminated successfully."},
                          {-18, "The requested operation is not allowed."},
                          {-100, ""}};
    for (const Case& test : cases) {
        CReportRecorder recorder;
        QObject sender;
        CCALMessageHandler::instance()->appendKovlinkError(test.code, &sender, "CPlace::method()", "ReadNode");
        const QList<CReport> reports = recorder.reports();
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].identifier, CAL_KovlinkFunctionCallFailed);
        EXPECT_EQ(reports[0].sender, &sender);
        EXPECT_EQ(reports[0].place, QString("CPlace::method()"));
        EXPECT_EQ(reports[0].parameters.value("NAME").toString(), QString("ReadNode"));
        ASSERT_TRUE(reports[0].parameters.contains("DETAILS"));
        EXPECT_EQ(reports[0].parameters.value("DETAILS").toString(), QString(test.details)) << test.code;
    }
}

TEST(CALMessageHandler, IgnoreNextMessageDropsExactlyOneWhileTheCountStillRises)
{
    CReportRecorder recorder;
    CCALMessageHandler* handler = CCALMessageHandler::instance();
    handler->resetMessageCount();
    handler->ignoreNextMessage(CAL_FileNotFound);
    handler->appendMessage(CAL_CorruptedData, nullptr, "C::m()");
    handler->appendMessage(CAL_FileNotFound, nullptr, "C::m()", "FILE", "a");
    handler->appendMessage(CAL_FileNotFound, nullptr, "C::m()", "FILE", "b");
    handler->appendException(nullptr, "C::m()");
    EXPECT_EQ(handler->getMessageCount(), 4);
    const QList<CReport> reports = recorder.reports();
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[0].identifier, CAL_CorruptedData);
    EXPECT_EQ(reports[1].parameters.value("FILE").toString(), QString("b"));
    EXPECT_EQ(reports[2].identifier, CAL_Exception);
}

TEST(CALMessageHandler, ReportsFromManyThreadsAreCountedAndOneIsIgnored)
{
    CReportRecorder recorder;
    CCALMessageHandler* handler = CCALMessageHandler::instance();
    handler->resetMessageCount();
    handler->ignoreNextMessage(CAL_ConnectionClosed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([handler] {
            for (int i = 0; i < 100; ++i)
                handler->appendMessage(CAL_ConnectionClosed, nullptr, "C::m()");
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(handler->getMessageCount(), 800);
    EXPECT_EQ(recorder.reportsOf(CAL_ConnectionClosed).size(), 799);
}
