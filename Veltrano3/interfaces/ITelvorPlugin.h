#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <QtPlugin>

class QAction;
class QMenu;
class QObject;
class QWidget;

// What every plug-in's root object implements. The order of the virtual
// functions is the binary contract with plug-ins built apart: never reorder.
// Handles are 32-bit, all ones meaning none.
class ITelvorPlugin
{
public:
    virtual ~ITelvorPlugin() = default;

    virtual void setPluginInfo(const QString& name, const QString& version, const QString& author,
                               const QString& company, const QString& copyright) = 0;
    virtual const QString& getName() = 0;
    virtual const QString& getVersion() = 0;
    virtual const QString& getAuthor() = 0;
    virtual const QString& getCompany() = 0;
    virtual const QString& getCopyright() = 0;
    virtual void setLanguage(const QString& language) = 0;
    virtual void setActiveController(quint32 controllerHandle) = 0;
    virtual void setActiveNode(quint32 controllerHandle, quint32 nodeHandle) = 0;
    virtual void setActiveView(QObject* view) = 0;
    virtual bool hasGuiWidgets() = 0;
    // Each action carries the property "UUID" with the identifier of the view it opens.
    virtual QList<QAction*> getGuiWidgetActions() = 0;
    virtual QList<QUuid> getGuiWidgetIds() = 0;
    // The same widget for the same identifier, or null.
    virtual QWidget* getGuiWidget(const QUuid& viewId) = 0;
    virtual QMenu* getMenu() = 0;
    virtual bool canClose() = 0;
    virtual void aboutToClose() = 0;
};

#define ITelvorPlugin_iid "telvor.ITelvorPlugin/1.5"
Q_DECLARE_INTERFACE(ITelvorPlugin, ITelvorPlugin_iid)
