#pragma once

#include "TLV_CAL/controllers/SystemControllerTypes.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

class ICustomUiPlugin;
class INavigatorFilter;
class ITelvorPlugin;
class QJsonObject;
class QPluginLoader;

namespace TLV_CAL {
class CAbstractSystemController;
class CSystemControllerList;
} // namespace TLV_CAL

// Finds, loads, checks and classifies the plug-ins of the plug-in folders when
// it is created, forwards the current controller, node and view and language
// changes to them, lets them veto closing and tells them when the main window
// closes. Plug-ins are never unloaded and their root objects never deleted.
class CPluginManager : public QObject
{
    Q_OBJECT
public:
    // Kinds by the identifier in a library's metadata.
    enum PluginKind { NoPlugin = 0, BasePlugin = 1, NavigatorFilterPlugin = 2, CustomUiPlugin = 3 };

    // Without a parent the application object becomes the parent.
    explicit CPluginManager(QObject* parent = nullptr);
    ~CPluginManager() override;

    void loadPlugins();
    int checkPluginMetaData(QPluginLoader& loader, const QString& fileName);
    int checkPluginInterface(const QJsonObject& metaData, const QString& fileName);
    void addPlugin(QObject* rootObject, const QFileInfo& file);
    bool initPlugin(ITelvorPlugin* plugin, const QFileInfo& file);
    bool initNavigatorFilterPlugin(INavigatorFilter* plugin, const QFileInfo& file);
    bool initCustomUiPlugin(ICustomUiPlugin* plugin, const QFileInfo& file);

    bool canClose();
    void deinit();
    void prepareLanguageChange(const QString& language);
    void applyLanguageChange();

    QList<QObject*> getPlugins() const { return m_PluginObjects; }
    int getPluginCount() const { return m_PluginObjects.size(); }
    QList<ITelvorPlugin*> getBasePlugins() const { return m_BasePlugins; }
    QList<INavigatorFilter*> getNavigatorFilterPlugins() const { return m_NavigatorFilterPlugins; }
    QList<ICustomUiPlugin*> getCustomUiPlugins() const { return m_CustomUiPlugins; }
    bool hasNavigatorFilterPlugin() const { return !m_NavigatorFilterPlugins.isEmpty(); }
    ITelvorPlugin* findPluginByViewId(const QUuid& viewId);
    QFileInfo getPluginFileInfo(const void* pluginInterface) const;
    QString getPluginName(QObject* rootObject);

    // The three identifiers a library's metadata may name, in the order
    // base, navigator filter, custom user interface.
    static QStringList supportedInterfaces();
    // The class names handed to a navigator filter at acceptance.
    static QStringList additionalClassNames();
    // Why a plug-in file must not be loaded (others could have changed it),
    // or an empty text.
    static QString untrustedReason(const QFileInfo& file);

public slots:
    void on_globalConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                         TLV_CAL::SystemControllerConnectionState newState,
                                         TLV_CAL::SystemControllerConnectionState oldState);
    void on_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                   TLV_CAL::SystemControllerConnectionState newState,
                                                   TLV_CAL::SystemControllerConnectionState oldState);
    void onControllerContextChanged(TLV_CAL::CAbstractSystemController* currentContext,
                                    TLV_CAL::CAbstractSystemController* previousContext);
    // Nodes are held as QObjects by the context manager; the previous one may be gone.
    void onNodeContextChanged(QObject* currentContext, QObject* previousContext);
    void onViewContextChanged(QObject* currentContext, QObject* previousContext);

private:
    void reportLoadError(const QString& fileName, const QString& reason, const char* method);
    void reportPluginException(QObject* rootObject, const char* operation);
    // Calls 'call' for every plug-in object with ITelvorPlugin; what one
    // throws is reported at "<name>::<operation>()" and the next one follows.
    template <typename Call> void forEachPlugin(const char* operation, Call call);

    QList<QObject*> m_PluginObjects;
    QHash<const void*, QFileInfo> m_PluginFiles;
    QList<ITelvorPlugin*> m_BasePlugins;
    int m_BasePluginLimit = -1;
    QList<INavigatorFilter*> m_NavigatorFilterPlugins;
    int m_NavigatorFilterPluginLimit = 1;
    QList<ICustomUiPlugin*> m_CustomUiPlugins;
    int m_CustomUiPluginLimit = 1;
    // Guarded: the controller list may go first at the end of the process.
    QPointer<TLV_CAL::CSystemControllerList> m_ControllerList;
    // Guarded: the controller list may delete a watched controller.
    QPointer<TLV_CAL::CAbstractSystemController> m_WatchedController;
};
