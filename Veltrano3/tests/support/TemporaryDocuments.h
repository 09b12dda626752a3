#pragma once

#include "Veltrano3/shell/VeltranoEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

// An environment whose documents folder lies in a fresh temporary folder,
// with its data folders created, so that tests never touch the user's files.
class TemporaryDocuments
{
public:
    TemporaryDocuments()
    {
        documents = QDir::toNativeSeparators(root.path() + "/Documents") + QDir::separator();
        environment.setDocumentsPath(documents);
        environment.initDataPaths();
    }

    bool isValid() const { return root.isValid(); }
    // documents + name + separator
    QString folder(const QString& name) const { return documents + name + QDir::separator(); }

    QTemporaryDir root;
    QString documents;
    CVeltranoEnvironment environment;
};
