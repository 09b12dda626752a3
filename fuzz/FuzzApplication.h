#pragma once

#include <QApplication>

// The quiet offscreen application of the targets that need widgets, made at
// the first input: their views and writers print what libFuzzer's output does
// not want.
namespace FuzzApplication {

inline void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// 'ownEventDispatcher' gives threads Qt's own event dispatcher instead of
// GLib's, for targets whose writers run threads of their own.
inline QApplication* ensure(const char* name, bool ownEventDispatcher = false)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QApplication* application = [ownEventDispatcher] {
        qInstallMessageHandler(quiet);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (ownEventDispatcher)
            qputenv("QT_NO_GLIB", "1");
        return new QApplication(argc, argv);
    }();
    return application;
}

} // namespace FuzzApplication
