#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QObject>

namespace TLV_CAL {

class CAbstractSystemController;

// The signal-stream data manager of one controller. So far only its shell:
// the controller creates it and stops its channels when asked.
class TLV_CAL_EXPORT CTssDataManager : public QObject
{
    Q_OBJECT

public:
    explicit CTssDataManager(CAbstractSystemController* controller);
    ~CTssDataManager() override;

    CAbstractSystemController* controller() const { return m_controller; }

    // Stops the data of every channel registered with the manager.
    void abortDataForAllChannels();

private:
    CAbstractSystemController* m_controller;
};

} // namespace TLV_CAL
