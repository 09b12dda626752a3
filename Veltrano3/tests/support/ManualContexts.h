#pragma once

#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QObject>
#include <QWidget>

// The navigator's selection follows controllers as they come and connect and
// sets the contexts; scenarios that set the contexts themselves cut it off
// right after the main window exists.
inline void setContextsByHand()
{
    QObject::disconnect(CVeltranoLifetimeManager::instance()->getMainWindow()->getNavigatorView(), nullptr,
                        CVeltranoLifetimeManager::getContextManager(), nullptr);
}
