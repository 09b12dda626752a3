#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/callbacks/ControllerNotificationsHandler.h"
#include "TLV_CAL/callbacks/ErrorMessageHandler.h"
#include "TLV_CAL/callbacks/JobLinesHandler.h"
#include "TLV_CAL/callbacks/NodeNotificationsHandler.h"

#include <QObject>

namespace TLV_CAL {

// The process-wide bridge from Kovlink's callbacks to Qt signals: one object
// of each handler, living on the thread that first asked for the manager (the
// GUI thread; the controller list asks first).
class TLV_CAL_EXPORT CCallbackManager : public QObject
{
    Q_OBJECT

public:
    // Creates the manager on the first call; later calls return the same one.
    // Torn down (pending hand-overs ended, the distributor joined) when the
    // Qt application object goes, at the latest.
    static CCallbackManager* instance();
    // Whether the manager exists and accepts callbacks, without creating it.
    static bool exists();

    CControllerNotificationsHandler* getControllerNotificationsHandler() { return &m_controllerNotificationsHandler; }
    CNodeNotificationsHandler* getNodeNotificationsHandler() { return &m_nodeNotificationsHandler; }
    CJobLinesHandler* getJobLinesHandler() { return &m_jobLinesHandler; }
    CErrorMessageHandler* getErrorMessageHandler() { return &m_errorMessageHandler; }

    // A controller that disconnects closes its deliveries before it
    // unregisters its callbacks: blocking deliveries for that handle are
    // dropped from then on, and waiting ones end. Reopened on the next connect.
    void closeDeliveries(HController controllerHandle);
    void reopenDeliveries(HController controllerHandle);

private:
    friend class CCallbackCall;

    CCallbackManager();
    ~CCallbackManager() override;

    static void releaseInstance();

    // Members in this order; destroyed in reverse.
    CControllerNotificationsHandler m_controllerNotificationsHandler;
    CNodeNotificationsHandler m_nodeNotificationsHandler;
    CJobLinesHandler m_jobLinesHandler;
    CErrorMessageHandler m_errorMessageHandler;

    static CCallbackManager* g_Instance;
};

// Held by each bridge function for the length of a callback: the manager is
// not torn down while a callback runs, and no callback starts once the
// tear-down has begun (it then does nothing).
class CCallbackCall
{
public:
    CCallbackCall();
    ~CCallbackCall();
    CCallbackCall(const CCallbackCall&) = delete;
    CCallbackCall& operator=(const CCallbackCall&) = delete;

    CCallbackManager* manager() const { return m_manager; }

private:
    CCallbackManager* m_manager = nullptr;
};

} // namespace TLV_CAL
