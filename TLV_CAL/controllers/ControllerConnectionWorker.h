#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QObject>

namespace TLV_CAL {

class CAbstractSystemController;

// Runs the slow steps of a threaded connect on the controller's
// "ConnectControllerThread": the attach, then (after the controller built its
// GUI-thread objects) the initialisation steps.
class TLV_CAL_EXPORT CControllerConnectionWorker : public QObject
{
    Q_OBJECT

public:
    explicit CControllerConnectionWorker(QObject* parent = nullptr);

    void setController(CAbstractSystemController* controller) { m_controller = controller; }

signals:
    void deviceAttached();
    void initializationFinished();

public slots:
    void attachDevice();
    void performInitialization();

private:
    CAbstractSystemController* m_controller = nullptr;
};

} // namespace TLV_CAL
