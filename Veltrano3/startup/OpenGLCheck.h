#pragma once

#include <QByteArray>
#include <QGLFormat>
#include <QString>
#include <QSurfaceFormat>

#include <functional>

// The program's one OpenGL surface format, the probe of the version the
// driver really grants for it, and the texts of the start-up report.

QSurfaceFormat getDefaultSurfaceFormat();
// The same format without the command line's debug-context choice. It is the
// process default, set before the application object exists: Qt creates the
// shared context with the application and warns about a later change.
QSurfaceFormat getProcessSurfaceFormat();

// Makes Qt's shared context current on an offscreen surface (or, without
// one or for a debug context, creates a hidden 1x1 OpenGL window and a
// context with the default format) and stores the version and profile the
// context really has. 'whileCurrent'
// runs while the context is current (the start-up report reads its texts
// there). When the context cannot be created or made current, 0.0 without a
// profile is stored: Qt would report the requested format and the check
// would pass on a machine without OpenGL.
void probeOpenGLVersion(const std::function<void()>& whileCurrent);
// The program entry's probe: it also keeps the driver's report, so the
// start-up report need not create a second context for it.
void probeOpenGLVersion();

// What the driver of the current context tells about itself.
struct COpenGLReport
{
    QString vendor;
    QString renderer;
    QString version;
    // Supported versions, features and point sizes, each line ended.
    QString details;
};
COpenGLReport currentOpenGLReport();
// The report the entry's probe kept; false when it made no context.
bool probedOpenGLReport(COpenGLReport& report);

int getOpenGLMajorVersion();
int getOpenGLMinorVersion();
QSurfaceFormat::OpenGLContextProfile getOpenGLProfile();
void setOpenGLMajorVersion(int major);
void setOpenGLMinorVersion(int minor);
void setOpenGLProfile(QSurfaceFormat::OpenGLContextProfile profile);

int getRequiredOpenGLMajorVersion();
int getRequiredOpenGLMinorVersion();
bool isOpenGLVersionSufficient();

QString getOpenGLProfileName(QSurfaceFormat::OpenGLContextProfile profile);
QString getSupportedText(bool supported);
QString getUsedOpenGLVersionText();
QString getRequiredOpenGLVersionText();
// Meant to be called while a context is current.
QString getOpenGLFeaturesText();
QString getSupportedOpenGLVersionsText();
QString getSupportedOpenGLVersionsText(QGLFormat::OpenGLVersionFlags flags);
// "OpenGL point size minimum = .., maximum = .." of the current context.
QString getOpenGLPointSizeText();
const QByteArray& debugExtensionName();
