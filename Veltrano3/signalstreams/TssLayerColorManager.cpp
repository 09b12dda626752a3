#include "Veltrano3/signalstreams/TssLayerColorManager.h"

#include <QCoreApplication>

namespace {
// Only the GUI thread asks for it.
CTssLayerColorManager* g_Instance = nullptr;
} // namespace

CTssLayerColorManager::CTssLayerColorManager(QObject* parent)
    : QObject(parent)
{
}

CTssLayerColorManager* CTssLayerColorManager::instance()
{
    if (!g_Instance) {
        g_Instance = new CTssLayerColorManager();
        g_Instance->setParent(QCoreApplication::instance());
        QObject::connect(g_Instance, &QObject::destroyed, [] { g_Instance = nullptr; });
    }
    return g_Instance;
}
