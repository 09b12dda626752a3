/*
 * Listens to the newMessage signal of the shared message handler and checks what exceptions, named
 * messages and Kovlink errors look like on arrival. The handler is a process-wide instance, so the
 * listeners pick out messages from their own sender object.
 */
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QObject>

#include <gtest/gtest.h>

TEST(VeltranoMessageHandlerTest, ReportsExceptionsUnderTheProgramsIdentifier)
{
    CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(CVeltranoMessageHandler::instance(), handler);
    EXPECT_EQ(handler->moduleExceptionName(), "VT_Exception");

    QObject sender;
    QStringList identifiers;
    QString details;
    // Declared after the lists and therefore destroyed before them. This ends the connection while
    // the captured variables still exist, which matters because the handler outlives the test.
    QObject receiver;
    QObject::connect(handler, &TLV_Common::CGenericMessageHandler::newMessage, &receiver,
                     [&](QObject* from, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                         TLV_Common::TMessageParameters parameters) {
                         if (from != &sender)
                             return;
                         identifiers << identifier + " " + place;
                         if (identifier == "VT_Exception")
                             details = parameters.value("DETAILS").toString();
                     },
                     Qt::DirectConnection);
    // The direct connection runs the listener inside the emission, so the results can be compared
    // right after the calls. The text of an exception arrives as the parameter DETAILS.
    handler->appendException(&sender, "CSomeView::event()", "bad index");
    handler->appendMessage("VT_OperationFailed", &sender, "CSomeView::load()", "CAUSE", "missing");
    EXPECT_EQ(identifiers, (QStringList{"VT_Exception CSomeView::event()", "VT_OperationFailed CSomeView::load()"}));
    EXPECT_EQ(details, "bad index");
}

TEST(VeltranoMessageHandlerTest, ReportsKovlinkFailuresWithTheFunctionName)
{
    CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
    QObject sender;
    QStringList reports;
    QObject receiver;
    QObject::connect(handler, &TLV_Common::CGenericMessageHandler::newMessage, &receiver,
                     [&](QObject* from, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                         TLV_Common::TMessageParameters parameters) {
                         if (from == &sender)
                             reports << identifier + " " + place + " " + parameters.value("NAME").toString();
                     },
                     Qt::DirectConnection);
    // The function name passed last reaches listeners as the parameter NAME, and the message is
    // filed under a CAL_ identifier instead of a VT_ one.
    handler->appendKovlinkError(-15, &sender, "CSomeView::connect()", "ConnectController");
    EXPECT_EQ(reports,
              QStringList{"CAL_KovlinkFunctionCallFailed CSomeView::connect() ConnectController"});
}
