#pragma once
// Every report of the program's message handler while the recorder lives,
// with its sender, place and parameters.
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QObject>
#include <QString>

#include <vector>

struct RecordedReport
{
    QObject* sender = nullptr;
    QString identifier;
    QString place;
    TLV_Common::TMessageParameters parameters;

    QString parameter(const char* name) const { return parameters.value(QLatin1String(name)).toString(); }
};

class RecordedReports : public QObject
{
public:
    RecordedReports()
    {
        connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, this,
                [this](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                       TLV_Common::TMessageParameters parameters) {
                    reports.push_back({sender, identifier, place, parameters});
                },
                Qt::DirectConnection);
        // Whatever earlier tests left pending is delivered at once.
        reports.clear();
    }
    std::vector<RecordedReport> reports;
};
