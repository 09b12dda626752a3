#pragma once

#include <QApplication>
#include <QSurfaceFormat>

// The one application object of a rendering benchmark, made on first use
// with the OpenGL 3.2 core format the program's 3D windows ask for.
inline QApplication* glApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QApplication* instance = [] {
        QSurfaceFormat format;
        format.setVersion(3, 2);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        QSurfaceFormat::setDefaultFormat(format);
        return new QApplication(argc, argv);
    }();
    return instance;
}
