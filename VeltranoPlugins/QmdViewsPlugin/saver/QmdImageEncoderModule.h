#pragma once

#include "VeltranoPlugins/QmdImageEncoder/QmdImageEncoder.h"

#include <QString>
#include <QStringList>

// Finds and opens the image encoder module. The module lies in the program's
// folder; the plug-in, one folder below it, and every program that links the
// saver's code look for it by absolute paths, so that the search depends
// neither on the run path of whoever calls dlopen nor on the working folder.
class CQmdImageEncoderModule
{
public:
    QmdEncodeImageFunction encode = nullptr;
    // Why encode is null.
    QString loadError;

    // The module's file in the folder of the library or program holding this
    // code, in the folder above it, in the running program's folder, and last
    // the bare name for the dynamic linker's own search.
    static QStringList candidates();
    // The first candidate that opens; otherwise the reason of the one that
    // came nearest (a file found but not loadable before one not found).
    static CQmdImageEncoderModule open(const QStringList& candidates);
    // Opened on first use and kept for the process.
    static const CQmdImageEncoderModule& instance();
};
