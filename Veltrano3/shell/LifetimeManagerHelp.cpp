// The lifetime manager's handling of a connected controller's help files.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "Veltrano3/shell/ControllerHelpFiles.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

void CVeltranoLifetimeManager::updateHelpFiles(TLV_CAL::CAbstractSystemController* controller)
{
    try {
        // Without a controller or an environment the call ends before a helper is made.
        if (!controller || !m_Environment)
            return;
        // No member holds the helper. It lives as a direct child of the manager: the first call
        // creates it, later calls find it again, and it is destroyed with the manager.
        auto* helpFiles = findChild<CControllerHelpFiles*>(QString(), Qt::FindDirectChildrenOnly);
        if (!helpFiles)
            helpFiles = new CControllerHelpFiles(this);
        helpFiles->update(controller, m_Environment->tempPath(), helpManager());
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             QStringLiteral("CVeltranoLifetimeManager::updateHelpFiles()"));
    }
}
