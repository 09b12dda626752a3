/*
 * Loads the plug-ins from the program's and the user's folders and passes the program's state on
 * to them. loadPlugins, run by the constructor, checks a file's owner, permissions and interface
 * id, creates its root object and has addPlugin set it up and register it. m_PluginObjects holds
 * the registered root objects in load order; later notices about language, controller, node, view
 * and closing go through that list. Calls into plug-ins are guarded, so that an exception becomes
 * a message. A controller without a handle is watched until it connects, and then announced.
 */
#include "Veltrano3/plugins/PluginManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/log/ApplicationLog.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IExtendedSetLanguage.h"
#include "Veltrano3/interfaces/INavigatorFilter.h"
#include "Veltrano3/interfaces/IPluginHost.h"
#include "Veltrano3/interfaces/IQmdViewsPlugin.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QIcon>
#include <QJsonObject>
#include <QMessageBox>
#include <QPluginLoader>

#include <unistd.h>

namespace {

// Stands for "no controller" or "no node" in what plug-ins are told, and marks a controller that
// has no handle yet.
const quint32 NoHandle = 0xFFFFFFFFu;

QString place(const char* method)
{
    return QStringLiteral("CPluginManager::%1()").arg(QLatin1String(method));
}

CVeltranoMessageHandler* handler()
{
    return CVeltranoMessageHandler::instance();
}

// Takes the getter of an option as a member pointer, so one test serves several options. The
// parser is asked after isParsed, because QCommandLineParser has no results before parsing; until
// then an option counts as not set.
bool isCommandLineOptionSet(const QCommandLineOption& (CCommandLineOptions::*option)() const)
{
    CCommandLineOptions* options = CVeltranoLifetimeManager::getCommandLineOptions();
    return options && options->isParsed()
        && CVeltranoLifetimeManager::getCommandLineParser()->isSet((options->*option)());
}

// Owned by the user or by root, and not writable by everyone.
QString trustProblem(const QFileInfo& info, bool isFolder)
{
    // The first rule that fails gives the reason, worded for a folder or a file. An empty string
    // means no objection.
    const uint owner = info.ownerId();
    if (owner != uint(::getuid()) && owner != 0)
        return isFolder ? CPluginManager::tr("The folder %1 belongs to another user.").arg(info.absoluteFilePath())
                        : CPluginManager::tr("The file belongs to another user.");
    if (info.permissions() & QFileDevice::WriteOther)
        return isFolder ? CPluginManager::tr("The folder %1 can be written by every user.").arg(info.absoluteFilePath())
                        : CPluginManager::tr("The file can be written by every user.");
    return QString();
}

// Where the file system records no birth time, the last status change is
// the nearest stand-in.
QDateTime creationTime(const QFileInfo& file)
{
    const QDateTime birth = file.birthTime();
    return birth.isValid() ? birth : file.metadataChangeTime();
}

} // namespace

// Without a parent the application object becomes the owner and deletes the manager at its end.
// Plug-ins are loaded right here, so the command line has to be parsed beforehand for the options
// that suppress loading to count.
CPluginManager::CPluginManager(QObject* parent) : QObject(parent ? parent : QCoreApplication::instance())
{
    setObjectName(QStringLiteral("PluginManager"));
    m_ControllerList = CVeltranoLifetimeManager::getSystemControllerList();
    if (m_ControllerList)
        connect(m_ControllerList, &TLV_CAL::CSystemControllerList::connectionStateChanged, this,
                &CPluginManager::on_globalConnectionStateChanged);
    loadPlugins();
}

// QObject would drop these connections too, but in its own destructor, when the members of this
// class are already gone. The plug-in objects are not deleted here; they belong to their loaded
// libraries.
CPluginManager::~CPluginManager()
{
    if (m_ControllerList)
        disconnect(m_ControllerList, nullptr, this, nullptr);
    if (m_WatchedController)
        disconnect(m_WatchedController, nullptr, this, nullptr);
}

// The order matters: checkPluginInterface returns the position in this list plus one as the kind
// of the plug-in, so a new interface belongs at the end.
QStringList CPluginManager::supportedInterfaces()
{
    return {QStringLiteral(ITelvorPlugin_iid), QStringLiteral(INavigatorFilter_iid),
            QStringLiteral(ICustomUiPlugin_iid)};
}

// Given to a navigator filter in initNavigatorFilterPlugin, once it has passed the limit.
QStringList CPluginManager::additionalClassNames()
{
    return {QStringLiteral("NAV:PENS"),        QStringLiteral("NAV:FONTS"),       QStringLiteral("NAV:DEVICES"),
            QStringLiteral("JOB:Transform2D"), QStringLiteral("JOB:Transform3D"), QStringLiteral("JOB:UsePen"),
            QStringLiteral("JOB:PenMap"),      QStringLiteral("JOB:Script"),      QStringLiteral("JOB:Loop"),
            QStringLiteral("JOB:OnTheFly"),    QStringLiteral("JOB:Flush")};
}

// The folder is judged first, since whoever may write there can replace the file whatever the
// file's own permissions are. Its problem is the one reported when both have one.
QString CPluginManager::untrustedReason(const QFileInfo& file)
{
    const QString folderProblem = trustProblem(QFileInfo(file.absolutePath()), true);
    return folderProblem.isEmpty() ? trustProblem(file, false) : folderProblem;
}

void CPluginManager::reportLoadError(const QString& fileName, const QString& reason, const char* method)
{
    handler()->appendMessage(VT_PluginLoadError, this, place(method), QStringLiteral("FILE"), fileName,
                             QStringLiteral("REASON"), reason);
}

// Swallows exceptions because reportPluginException calls it from within catch blocks; a second
// throw there would end the round over the remaining plug-ins. An object that is no plug-in, or
// whose getter throws, gives an empty name.
QString CPluginManager::getPluginName(QObject* rootObject)
{
    ITelvorPlugin* plugin = qobject_cast<ITelvorPlugin*>(rootObject);
    if (!plugin)
        return QString();
    try {
        return plugin->getName();
    } catch (...) {
        return QString();
    }
}

void CPluginManager::reportPluginException(QObject* rootObject, const char* operation)
{
    handler()->appendMessage(PLG_Exception, this,
                             QStringLiteral("%1::%2()").arg(getPluginName(rootObject), QLatin1String(operation)));
}

// Runs call on a copy of the list, so a plug-in that causes a change of m_PluginObjects does not
// disturb the loop. An exception is reported under the name given in operation and the next
// plug-in still gets its turn.
template <typename Call> void CPluginManager::forEachPlugin(const char* operation, Call call)
{
    const QList<QObject*> plugins = m_PluginObjects;
    for (QObject* rootObject : plugins) {
        ITelvorPlugin* plugin = qobject_cast<ITelvorPlugin*>(rootObject);
        if (!plugin)
            continue;
        try {
            call(plugin, rootObject);
        } catch (...) {
            reportPluginException(rootObject, operation);
        }
    }
}

// ---------------------------------------------------------------- loading

void CPluginManager::loadPlugins()
{
    // Both options return before a folder is read. The lists then stay empty, and the later
    // notices simply find nobody to tell.
    if (isCommandLineOptionSet(&CCommandLineOptions::getNoPluginsOption)) {
        TLV_Common::CApplicationLog::instance()->info(
            QStringLiteral("Loading no Veltrano plugins because Veltrano was started with \"--noPlugins\""));
        return;
    }
    if (isCommandLineOptionSet(&CCommandLineOptions::getSupportOption)) {
        TLV_Common::CApplicationLog::instance()->info(
            QStringLiteral("Loading no Veltrano plugins because Veltrano was started with \"--support\""));
        return;
    }
    // Collects the whole outcome in one text, logged as a single entry after the last folder.
    QString report = QStringLiteral("\nLoading Veltrano plugins from");
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    // The plug-ins installed with the program first, then the user's folders.
    QStringList folders{QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/"))};
    // A user folder equal to the program's own is left out, or its plug-ins would be met twice.
    // For a program in "/opt/v" the list starts with "/opt/v/plugins/"; the entry
    // "/opt/v/x/../plugins" is cleaned to "/opt/v/plugins", gets its slash and is found there.
    if (options)
        for (const QString& folder : options->getPluginsPath()->getValue())
            if (!folders.contains(QDir::toNativeSeparators(QDir::cleanPath(folder) + QLatin1Char('/'))))
                folders.append(folder);
    for (const QString& folder : qAsConst(folders)) {
        report += QStringLiteral("\n   %1").arg(folder);
        // A folder that does not exist gives an empty list. The order of the files is left to the
        // file system, and plug-ins are registered in that order.
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
        for (const QFileInfo& file : files) {
            const QString fileName = file.fileName();
            // The try block lies inside the loop, so a plug-in that throws costs its own entry and
            // not the files after it.
            try {
                const QString untrusted = untrustedReason(file);
                if (!untrusted.isEmpty()) {
                    reportLoadError(fileName, untrusted, "loadPlugins");
                    continue;
                }
                // The loader may go out of scope after each file: its destructor does not unload
                // the library, so the root object stays valid until unload() or the end of the
                // program.
                QPluginLoader loader(file.absoluteFilePath());
                // The metadata can be read without running code of the library, whereas instance()
                // loads it and runs its initialisers. The tests of owner, permissions and
                // interface therefore have to stay ahead of instance().
                if (checkPluginMetaData(loader, fileName) == NoPlugin) {
                    reportLoadError(fileName, tr("Seems to be no valid Veltrano-Plugin."), "loadPlugins");
                    continue;
                }
                QObject* rootObject = loader.instance();
                if (!rootObject) {
                    reportLoadError(fileName, loader.errorString(), "loadPlugins");
                    continue;
                }
                // Registered before its name is added to the report, so a throw in addPlugin
                // leaves the file out of the report.
                addPlugin(rootObject, file);
                report += QStringLiteral("\n      %1").arg(fileName);
                if (ITelvorPlugin* plugin = qobject_cast<ITelvorPlugin*>(rootObject)) {
                    report += QStringLiteral("\n         Name     : %1").arg(plugin->getName());
                    report += QStringLiteral("\n         Version  : %1").arg(plugin->getVersion());
                    report += QStringLiteral("\n         Author   : %1").arg(plugin->getAuthor());
                    report += QStringLiteral("\n         Company  : %1").arg(plugin->getCompany());
                    report += QStringLiteral("\n         Copyright: %1").arg(plugin->getCopyright());
                }
                report += QStringLiteral("\n         Created  : %1")
                              .arg(creationTime(file).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")));
            } catch (...) {
                handler()->appendException(this, place("loadPlugins"),
                                           QStringLiteral("Exception on loading plugin %1").arg(fileName));
            }
        }
    }
    TLV_Common::CApplicationLog::instance()->info(report);
}

int CPluginManager::checkPluginMetaData(QPluginLoader& loader, const QString& fileName)
{
    return checkPluginInterface(loader.metaData(), fileName);
}

// Returns NoPlugin or the position of the interface id plus one: the id of INavigatorFilter is at
// index 1 and gives 2. A file without plug-in metadata has no "IID" string and returns at once; an
// unknown id is first reported together with the supported ones.
int CPluginManager::checkPluginInterface(const QJsonObject& metaData, const QString& fileName)
{
    const QJsonValue identifier = metaData.value(QStringLiteral("IID"));
    if (!identifier.isString())
        return NoPlugin;
    const QString iid = identifier.toString();
    const QStringList supported = supportedInterfaces();
    const int index = supported.indexOf(iid);
    if (index >= 0)
        return index + 1;
    reportLoadError(fileName,
                    tr("This version of Veltrano supports the plugin interfaces \n %1. \n But the plugin implements "
                       "the interface %2.")
                        .arg(supported.join(QStringLiteral(", ")), iid),
                    "checkPluginInterface");
    return NoPlugin;
}

// Sets the plug-in up and puts it into exactly one of the three typed lists, the special
// interfaces being tried before the base one. A filter or custom UI plug-in turned down by its
// limit falls through to the next test and ends among the base plug-ins. An object without
// ITelvorPlugin is not registered.
void CPluginManager::addPlugin(QObject* rootObject, const QFileInfo& file)
{
    ITelvorPlugin* plugin = qobject_cast<ITelvorPlugin*>(rootObject);
    if (!plugin)
        return;
    // The host is set ahead of initPlugin, so a plug-in already has it when its language and
    // handles arrive.
    if (IPluginHost* host = qobject_cast<IPluginHost*>(rootObject))
        host->setPluginHost(CVeltranoLifetimeManager::instance());
    initPlugin(plugin, file);

    INavigatorFilter* filter = qobject_cast<INavigatorFilter*>(rootObject);
    if (filter && initNavigatorFilterPlugin(filter, file)) {
        m_NavigatorFilterPlugins.append(filter);
        m_PluginObjects.append(rootObject);
        // The key is the interface pointer, not the root object. Casts of one object to different
        // interfaces can give different addresses, so getPluginFileInfo has to be asked with the
        // same interface type that is stored here.
        m_PluginFiles.insert(filter, file);
        return;
    }
    ICustomUiPlugin* customUi = qobject_cast<ICustomUiPlugin*>(rootObject);
    if (customUi && initCustomUiPlugin(customUi, file)) {
        m_CustomUiPlugins.append(customUi);
        m_PluginObjects.append(rootObject);
        m_PluginFiles.insert(customUi, file);
        return;
    }
    m_BasePlugins.append(plugin);
    m_PluginObjects.append(rootObject);
    m_PluginFiles.insert(plugin, file);
}

// Brings the plug-in to a defined start: the chosen language, or "en" without options, and no
// active controller or node until a context change tells it otherwise. Its view actions are then
// connected to the lifetime manager.
bool CPluginManager::initPlugin(ITelvorPlugin* plugin, const QFileInfo& /*file*/)
{
    if (!plugin)
        return false;
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    plugin->setLanguage(options ? options->getPreferencesLanguage()->getValue() : QStringLiteral("en"));
    plugin->setActiveController(NoHandle);
    plugin->setActiveNode(NoHandle, NoHandle);
    if (!plugin->hasGuiWidgets())
        return true;
    CResourceManager::instance(); // registers the icons
    const QIcon viewIcon(QStringLiteral(":/Resources/Icons/Views/Plugin.svg"));
    CVeltranoLifetimeManager* host = CVeltranoLifetimeManager::instance();
    for (QAction* action : plugin->getGuiWidgetActions()) {
        if (!action)
            return false;
        // An icon the plug-in brought along is kept; the common one fills the gap.
        if (action->icon().isNull())
            action->setIcon(viewIcon);
        connect(action, &QAction::triggered, host, &CVeltranoLifetimeManager::onNewPluginView);
    }
    return true;
}

// A limit of 0 or less means no limit. With a limit of 1 the first filter finds 0 registered and
// passes, the second finds 1 and is reported and refused. The count is right because addPlugin
// appends a filter after this call returns true.
bool CPluginManager::initNavigatorFilterPlugin(INavigatorFilter* plugin, const QFileInfo& file)
{
    if (!plugin)
        return false;
    if (m_NavigatorFilterPluginLimit > 0 && m_NavigatorFilterPlugins.size() >= m_NavigatorFilterPluginLimit) {
        reportLoadError(file.fileName(),
                        tr("Only %1 INavigatorFilter-Plugin(s) allowed.").arg(m_NavigatorFilterPluginLimit),
                        "initNavigatorFilterPlugin");
        return false;
    }
    plugin->setAdditionalClassNames(additionalClassNames());
    return true;
}

// Follows the same limit rule as the filters, but counts the custom UI plug-ins by themselves.
bool CPluginManager::initCustomUiPlugin(ICustomUiPlugin* plugin, const QFileInfo& file)
{
    if (!plugin)
        return false;
    if (m_CustomUiPluginLimit > 0 && m_CustomUiPlugins.size() >= m_CustomUiPluginLimit) {
        reportLoadError(file.fileName(), tr("Only %1 ICustomUiPlugin(s) allowed.").arg(m_CustomUiPluginLimit),
                        "initCustomUiPlugin");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- look-ups

ITelvorPlugin* CPluginManager::findPluginByViewId(const QUuid& viewId)
{
    // Asks in load order, and the first plug-in that lists the id wins. The try block spans the
    // loop, so a getter that throws ends the search with null, the same result as for an unknown
    // id.
    try {
        for (QObject* rootObject : m_PluginObjects) {
            ITelvorPlugin* plugin = qobject_cast<ITelvorPlugin*>(rootObject);
            if (plugin && plugin->getGuiWidgetIds().contains(viewId))
                return plugin;
        }
    } catch (...) {
        handler()->appendException(this, place("findPluginByViewId"));
    }
    return nullptr;
}

// A pointer that was not registered gives an empty QFileInfo.
QFileInfo CPluginManager::getPluginFileInfo(const void* pluginInterface) const
{
    return m_PluginFiles.value(pluginInterface);
}

// ---------------------------------------------------------- closing, language

bool CPluginManager::canClose()
{
    // Each plug-in that objects gets its own question. Yes moves on to the next plug-in, anything
    // else stops the round and keeps the program open.
    try {
        // Works on a copy, because box.exec() runs an event loop in which the list could change.
        for (QObject* rootObject : QList<QObject*>(m_PluginObjects)) {
            ITelvorPlugin* plugin = qobject_cast<ITelvorPlugin*>(rootObject);
            if (!plugin || plugin->canClose())
                continue;
            QMessageBox box;
            box.setTextFormat(Qt::RichText);
            // The box shows rich text, so the name is escaped; a name such as "A<B" would
            // otherwise be read as markup. The detailed text below is plain and needs no escaping.
            box.setText(
                tr("The plugin <b>%1</b> prevented Veltrano from closing.").arg(plugin->getName().toHtmlEscaped()));
            box.setInformativeText(tr("Close anyway?"));
            box.setDetailedText(
                tr("Plugin details:\n  Name:\t %1\n  Version:\t %2\n  Company:\t %3\n  Author:\t %4\n")
                    .arg(plugin->getName(), plugin->getVersion(), plugin->getCompany(), plugin->getAuthor()));
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            if (box.exec() != QMessageBox::Yes)
                return false;
        }
    } catch (...) {
        handler()->appendException(this, place("canClose"));
    }
    // Reached after an exception as well: a plug-in that fails while being asked does not hold up
    // the closing.
    return true;
}

// Tells the plug-ins that the program is about to close, and leaves them loaded and registered.
// Their exceptions are handled in forEachPlugin; the outer catch is for a failure of the round
// itself.
void CPluginManager::deinit()
{
    try {
        forEachPlugin("aboutToClose", [](ITelvorPlugin* plugin, QObject*) { plugin->aboutToClose(); });
    } catch (...) {
        handler()->appendException(this, place("deinit"));
    }
}

// First half of a language change. A plug-in with IExtendedSetLanguage just prepares and switches
// in applyLanguageChange; the others know one step and switch here through setLanguage.
void CPluginManager::prepareLanguageChange(const QString& language)
{
    try {
        for (QObject* rootObject : QList<QObject*>(m_PluginObjects)) {
            if (IExtendedSetLanguage* extended = qobject_cast<IExtendedSetLanguage*>(rootObject)) {
                try {
                    extended->prepareLanguangeChange(language);
                } catch (...) {
                    reportPluginException(rootObject, "prepareLanguangeChange");
                }
            } else if (ITelvorPlugin* plugin = qobject_cast<ITelvorPlugin*>(rootObject)) {
                try {
                    plugin->setLanguage(language);
                } catch (...) {
                    reportPluginException(rootObject, "setLanguage");
                }
            }
        }
    } catch (...) {
        handler()->appendException(this, place("prepareLanguageChange"));
    }
}

// Second half, to be called after prepareLanguageChange. It concerns just the plug-ins with
// IExtendedSetLanguage, as the others have switched already.
void CPluginManager::applyLanguageChange()
{
    try {
        // Custom UI plug-ins wait here until the others have switched, then follow in load order.
        QList<IExtendedSetLanguage*> customUiLast;
        for (QObject* rootObject : QList<QObject*>(m_PluginObjects)) {
            IExtendedSetLanguage* extended = qobject_cast<IExtendedSetLanguage*>(rootObject);
            if (!extended)
                continue;
            if (qobject_cast<ICustomUiPlugin*>(rootObject))
                customUiLast.append(extended);
            else
                extended->applyLanguangeChange();
        }
        for (IExtendedSetLanguage* extended : customUiLast)
            extended->applyLanguangeChange();
    } catch (...) {
        handler()->appendException(this, place("applyLanguageChange"));
    }
}

// ---------------------------------------------------------------- contexts

void CPluginManager::onControllerContextChanged(TLV_CAL::CAbstractSystemController* currentContext,
                                                TLV_CAL::CAbstractSystemController* /*previousContext*/)
{
    try {
        // At most one controller is watched, so the old watch ends before it is decided whether
        // the new one needs one.
        if (m_WatchedController)
            disconnect(m_WatchedController, &TLV_CAL::CAbstractSystemController::connectionStateChanged, this,
                       &CPluginManager::on_systemControllerConnectionStateChanged);
        m_WatchedController = nullptr;
        quint32 handle = NoHandle;
        if (currentContext) {
            handle = currentContext->getControllerHandle();
            // Not connected yet: the handle follows once it is.
            if (handle == NoHandle) {
                m_WatchedController = currentContext;
                connect(currentContext, &TLV_CAL::CAbstractSystemController::connectionStateChanged, this,
                        &CPluginManager::on_systemControllerConnectionStateChanged);
            }
        }
        // A controller still without a handle is announced as NoHandle for now; the real handle
        // comes with a second call after it has connected.
        forEachPlugin("setActiveController",
                      [handle](ITelvorPlugin* plugin, QObject*) { plugin->setActiveController(handle); });
    } catch (...) {
        handler()->appendException(this, place("onControllerContextChanged"));
    }
}

// Completes a context change that came too early. A controller without a handle is watched; when
// it reports Connected, the context change is run again for it, which ends the watch and tells the
// plug-ins the handle it has by then.
void CPluginManager::on_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                               TLV_CAL::SystemControllerConnectionState newState,
                                                               TLV_CAL::SystemControllerConnectionState /*oldState*/)
{
    // A signal from a controller that is no longer the watched one is ignored, or it would replace
    // the current context.
    if (sender && sender == m_WatchedController && newState == TLV_CAL::Connected)
        onControllerContextChanged(sender, sender);
}

// A null context or an object that is no node is announced as NoHandle for both values, which
// clears the active node in the plug-ins. A node without an owner keeps its own handle next to
// NoHandle for the controller.
void CPluginManager::onNodeContextChanged(QObject* currentContext, QObject* /*previousContext*/)
{
    try {
        quint32 controllerHandle = NoHandle;
        quint32 nodeHandle = NoHandle;
        if (auto* node = qobject_cast<TLV_CAL::CAbstractNode*>(currentContext)) {
            nodeHandle = node->getNodeHandle();
            if (TLV_CAL::CAbstractSystemController* owner = node->getOwner())
                controllerHandle = owner->getControllerHandle();
        }
        forEachPlugin("setActiveNode",
                      [=](ITelvorPlugin* plugin, QObject*) { plugin->setActiveNode(controllerHandle, nodeHandle); });
    } catch (...) {
        handler()->appendException(this, place("onNodeContextChanged"));
    }
}

// Plug-ins are given the view inside a dock, not the dock around it. Other objects, and null for
// no view, are passed on as they are.
void CPluginManager::onViewContextChanged(QObject* currentContext, QObject* /*previousContext*/)
{
    try {
        QObject* view = currentContext;
        if (auto* dock = qobject_cast<CDockWidgetView*>(currentContext))
            view = dock->getView();
        forEachPlugin("setActiveView", [view](ITelvorPlugin* plugin, QObject*) { plugin->setActiveView(view); });
    } catch (...) {
        handler()->appendException(this, place("onViewContextChanged"));
    }
}

// Serves just the plug-ins with IQmdViewsPlugin, which follow a controller of their own. It acts
// when a controller leaves the Connected state, or when the controller of the current context
// enters it.
void CPluginManager::on_globalConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                     TLV_CAL::SystemControllerConnectionState newState,
                                                     TLV_CAL::SystemControllerConnectionState oldState)
{
    if (!sender)
        return;
    const quint32 handle = sender->getControllerHandle();
    const bool left = oldState == TLV_CAL::Connected && newState != TLV_CAL::Connected;
    bool entered = false;
    // left and entered exclude each other, as one needs Connected as the old state and the other
    // as the new one. Without a context manager entered stays false.
    if (newState == TLV_CAL::Connected && oldState != TLV_CAL::Connected) {
        CContextManager* contexts = CVeltranoLifetimeManager::getContextManager();
        entered = contexts && contexts->getControllerContext() == sender;
    }
    if (!left && !entered)
        return;
    forEachPlugin("setActiveController", [=](ITelvorPlugin* plugin, QObject* rootObject) {
        IQmdViewsPlugin* follower = qobject_cast<IQmdViewsPlugin*>(rootObject);
        if (!follower)
            return;
        const quint32 followed = follower->getControllerHandle();
        // Take a sender with handle 3. If it left, a plug-in following 3 is told 3 again and one
        // following 5 hears nothing. If it entered, the one following 5 is moved to 3 and the one
        // already at 3 is left alone.
        if ((left && followed == handle) || (entered && followed != handle))
            plugin->setActiveController(handle);
    });
}
