/*
 * Turns reports into flat strings that a test can compare whole, added in the emitting call itself
 * through the direct connection.
 */
#pragma once

#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QObject>
#include <QStringList>

// The reports of the program's message handler while it lives, each as
// "identifier|place|NAME".
class Reports : public QObject
{
public:
    Reports()
    {
        connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, this,
                [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                       TLV_Common::TMessageParameters parameters) {
                    // A report without a NAME parameter still adds a line, which ends at the
                    // second bar, as in "id|place|".
                    lines << identifier + QLatin1Char('|') + caller + QLatin1Char('|')
                            + parameters.value(QStringLiteral("NAME")).toString();
                },
                Qt::DirectConnection);
    }
    QStringList lines;
};
