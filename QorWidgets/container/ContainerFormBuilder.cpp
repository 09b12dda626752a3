/*
 * Builds a form's widgets through Qt's form builder and passes the restriction of the outer form
 * on to each nested container as it is created, before the form can give that container a file
 * name.
 */
#include "QorWidgets/container/ContainerFormBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QWidget>

CContainerFormBuilder::CContainerFormBuilder(bool restricted) : m_restricted(restricted)
{
    // The form builder starts without plug-in paths: the designer folders
    // below the library paths, as Designer and QUiLoader use.
    QStringList paths;
    for (const QString& path : QCoreApplication::libraryPaths())
        paths << path + QStringLiteral("/designer");
    setPluginPath(paths);
}

QWidget* CContainerFormBuilder::createWidget(const QString& widgetName, QWidget* parentWidget, const QString& name)
{
    QWidget* widget = QFormBuilder::createWidget(widgetName, parentWidget, name);
    // The call must come before the properties are applied, since setting uiFilename loads the
    // nested form at once and would otherwise load it unrestricted.
    if (widget && m_restricted && (widget->inherits("QorBasePathContainer") || widget->inherits("QorUiContainer")))
        QMetaObject::invokeMethod(widget, "restrictToBaseFolder", Qt::DirectConnection);
    return widget;
}

QString applicationBaseFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}
