#pragma once

#include <QApplication>
#include <QSurfaceFormat>

// The OpenGL 3.2 core format the program's 3D windows ask for, as the
// default of every surface made afterwards.
inline void setGLDefaultFormat()
{
    QSurfaceFormat format;
    format.setVersion(3, 2);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

// The one application object of a rendering benchmark, made on first use
// with that format.
inline QApplication* glApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QApplication* instance = [] {
        setGLDefaultFormat();
        return new QApplication(argc, argv);
    }();
    return instance;
}
