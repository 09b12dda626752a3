#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QSignalSpy>
#include <QThread>

#include <gmock/gmock.h>

TEST(VeltranoMessageHandler, ReportsExceptionsAndKovlinkFailuresUnderTheProgramsIdentifiers)
{
    CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
    CVeltranoMessageHandler* fromWorker = nullptr;
    QThread* worker = QThread::create([&] { fromWorker = CVeltranoMessageHandler::instance(); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(fromWorker, handler);

    QSignalSpy messages(handler, &TLV_Common::CGenericMessageHandler::newMessage);
    handler->appendException(nullptr, QStringLiteral("CSomething::run()"));
    handler->appendKovlinkError(-15, nullptr, QStringLiteral("CSomething::connect()"), QStringLiteral("ConnectController"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(0).at(4).toString(), QStringLiteral("VT_Exception"));
    EXPECT_EQ(messages.at(0).at(5).toString(), QStringLiteral("CSomething::run()"));
    EXPECT_EQ(messages.at(1).at(4).toString(), QStringLiteral("CAL_KovlinkFunctionCallFailed"));
    const auto parameters = messages.at(1).at(6).value<TLV_Common::TMessageParameters>();
    EXPECT_EQ(parameters.value(QStringLiteral("NAME")).toString(), QStringLiteral("ConnectController"));
}
