#pragma once

#include <QtPlugin>

#include <memory>

class CMaintenanceSession;

// Hands out the logged-in SSH session of a maintenance widget, opening it on
// first use. Empty when no session can be had. Callable from any thread; it
// may block for the whole connection attempt.
class ISshConnectionProvider
{
public:
    virtual std::shared_ptr<CMaintenanceSession> getSSHConnection() = 0;

protected:
    ~ISshConnectionProvider() = default;
};

#define ISshConnectionProvider_iid "telvor.widgets.ISshConnectionProvider/1.0"
Q_DECLARE_INTERFACE(ISshConnectionProvider, ISshConnectionProvider_iid)
