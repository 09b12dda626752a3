#include "Veltrano3/signalstreams/TssSceneManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

CTssSceneManager::CTssSceneManager(QObject* parent) : QObject(parent) { }

CTssSceneManager::~CTssSceneManager() = default;

void CTssSceneManager::setViewedController(TLV_CAL::CAbstractSystemController* controller)
{
    m_controller = controller;
}
