/*
 * Defines the constructor and destructor of the picking interface, both empty.
 */
#include "Veltrano3/scene/AbstractPickingManager.h"

CAbstractPickingManager::CAbstractPickingManager(QObject* parent)
    : QObject(parent)
{
}

CAbstractPickingManager::~CAbstractPickingManager() = default;
