#pragma once
// The environment's correction folder starts at `folder` and is restored
// afterwards; the wizard's file dialogs pass their folder back into it.
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QString>

class CCorrectionFolder
{
public:
    explicit CCorrectionFolder(const QString& folder)
        : m_environment(CVeltranoLifetimeManager::getEnvironment())
    {
        m_environment->setDataPathMode(CVeltranoEnvironment::LastUsedPathPerKind);
        m_environment->setDistortionsPath(folder);
    }
    ~CCorrectionFolder() { m_environment->setDataPathMode(CVeltranoEnvironment::DefaultPathPerKind); }
    QString path() const { return m_environment->getDistortionsPath(); }

private:
    CVeltranoEnvironment* m_environment;
};
