#include "TLV_CAL/controllers/ControllerConnectionWorker.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

namespace TLV_CAL {

CControllerConnectionWorker::CControllerConnectionWorker(QObject* parent)
    : QObject(parent)
{
}

void CControllerConnectionWorker::attachDevice()
{
    try {
        const HController handle = m_controller ? m_controller->attachToPhysicalDevice() : TLV_INVALID_HANDLE_VALUE;
        if (m_controller)
            m_controller->setControllerHandle(handle);
        if (!m_controller || m_controller->isConnectionAborted() || handle == TLV_INVALID_HANDLE_VALUE) {
            emit initializationFinished();
            return;
        }
        emit deviceAttached();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            m_controller, QStringLiteral("TLV_CAL::CControllerConnectionWorker::attachDevice()"));
        emit initializationFinished();
    }
}

void CControllerConnectionWorker::performInitialization()
{
    try {
        if (m_controller && m_controller->getControllerHandle() != TLV_INVALID_HANDLE_VALUE)
            m_controller->runInitializationSteps();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            m_controller, QStringLiteral("TLV_CAL::CControllerConnectionWorker::performInitialization()"));
    }
    emit initializationFinished();
}

} // namespace TLV_CAL
