#pragma once

#include "TLV_CAL/callbacks/GenericCallbackHandler.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>

namespace TLV_CAL {

// Carries the job-lines callback: each packet's line data as a copy (queued
// to its receivers; Kovlink lends the record only for the call).
class TLV_CAL_EXPORT CJobLinesHandler : public CGenericCallbackHandler
{
    Q_OBJECT

public:
    explicit CJobLinesHandler(QObject* parent = nullptr);

    void processNewJobLinesPacket(HController controllerHandle, const TLV_JOBLINES* packet);

signals:
    void newJobLinesPacketReceived(HController controllerHandle, HNodeObject nodeHandle, uint operationId,
                                   int includesSubnodes, int currentpackage, int lastPackage, QByteArray lineData);
};

} // namespace TLV_CAL
