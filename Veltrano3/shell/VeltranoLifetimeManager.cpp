/*
 * Starts the application up and takes it down again: it creates the managers, options and main
 * window in a fixed order, connects their signals, and loads message databases and translations.
 * initPrepare goes through internal objects, messages, settings, connections and then the window;
 * initComplete later connects controllers and initialises views. The managers are members of one
 * instance reached through static accessors, which hand out null once destroyInternalObjects has
 * deleted a manager. Many steps run through runStep, so an exception ends its own step but not the
 * sequence; this is why later code tests member pointers before it uses them. The destruction of
 * the main window triggers deInit, which saves settings first, then disconnects, then deletes.
 */
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "QorWidgets/commands/PenVariableCommand.h"
#include "QorWidgets/commands/SetNodeValueCommand.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/simple/QorSimpleUiContainer.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/diagnostics/MemoryInfo.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/graphics3d/GpuInfo.h"
#include "TLV_Common/helpers/MRUNameStack.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/log/ApplicationLog.h"
#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"
#include "TLV_Common/messages/MessageUtilities.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "TLV_Common/util/StringUtil.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VectorEditorOverlayManager.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/help/HelpManager.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IViewInitialisation.h"
#include "Veltrano3/interfaces/VectorEditorModes.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/commands/GenericControllerCommand.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/GlobalOptions.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/shell/VersionInfo.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QReadWriteLock>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QUndoStack>
#include <QtDebug>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <cstdlib>
#include <exception>
#include <functional>

using TLV_Common::CApplicationEnvironment;
using TLV_Common::CApplicationLog;

namespace {

// The one instance. instance() fills it on demand, and a handler on the destroyed signal resets it
// to null, so a call after the object's end builds a new manager instead of returning a dangling
// pointer.
CVeltranoLifetimeManager* g_LifetimeManager = nullptr;

// No render server reports messages, so it has no database.
const char* const g_MessageDatabasePrefixes[] = {
    "tlv_kovlink_messages_", "tlv_common_messages_", "tlv_cal_messages_",
    "qor_widgets_messages_", "Veltrano_Messages_",   "Firmware_Messages_",
};

// Index i belongs to slot i of m_Translators, and selectLanguage walks both with a fixed count of
// 5, so a further prefix needs a larger array and loop as well. The order also sets precedence: Qt
// searches the translator installed last first, so a text found in the Veltrano_ file wins over
// the same text in the library files, and qt_ is asked last.
const char* const g_TranslationPrefixes[] = {"qt_", "QorWidgets_", "TLV_Common_", "TLV_CAL_", "Veltrano_"};

// Example: place("loadMessages") gives "CVeltranoLifetimeManager::loadMessages()", the form in
// which the message handlers receive the place of a report.
QString place(const char* method)
{
    return QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(method));
}

// Runs one start-up or shut-down step; what it throws is reported and the
// next step runs.
template <typename Step>
void runStep(QObject* sender, const char* method, Step step)
{
    LifetimeManagerSlots::reported(sender, method, step);
}

void logInfo(const QString& text)
{
    CApplicationLog::instance()->info(text);
}

// Missing parts count as 0, and so does a part that is not a number, because toInt returns 0 for
// it. The version "3.1" therefore yields 3, 1, 0, 0, and "3.1.x" has 0 as its third part.
int versionPart(const QStringList& parts, int index)
{
    return index < parts.size() ? parts.at(index).toInt() : 0;
}

// Each command on the stack that can sets its text again in the current
// language: the program's controller commands and the widget library's.
void renewUndoCommandTexts(const QUndoStack* stack)
{
    for (int i = 0; i < stack->count(); ++i) {
        // QUndoStack::command returns a const pointer, but renewing the text changes the command,
        // hence the cast. A command that matches none of the three types below keeps the text it
        // was created with, so a new command class with translated text has to be added to this
        // chain.
        auto* command = const_cast<QUndoCommand*>(stack->command(i));
        if (auto* controllerCommand = dynamic_cast<CGenericControllerCommand*>(command))
            controllerCommand->updateText();
        else if (auto* valueCommand = dynamic_cast<CSetNodeValueCommand*>(command))
            valueCommand->updateText();
        else if (auto* penCommand = dynamic_cast<CPenVariableCommand*>(command))
            penCommand->updateText();
    }
}

// Writes a framed block to qDebug, without going through the message handlers or the application
// log. A row is 81 characters wide: the line with its six-character lead is padded or cut to 78,
// then closed with "###". So 72 characters of a line are visible and a longer exception text loses
// its end.
void debugBanner(const QStringList& lines)
{
    const int width = 81;
    qDebug().noquote() << QString(width, QLatin1Char('#'));
    for (const QString& line : lines) {
        QString text = QStringLiteral("###   ") + line;
        text = text.leftJustified(width - 3, QLatin1Char(' '), true) + QStringLiteral("###");
        qDebug().noquote() << text;
    }
    qDebug().noquote() << QString(width, QLatin1Char('#'));
}

} // namespace

// The instance becomes a child of the application object and is deleted with it, so
// QCoreApplication has to exist before the first call. The pointer is set after the constructor
// has returned; the constructor must therefore not use instance() or a static accessor, as that
// would start a second construction. No lock is taken, so the first call belongs on the main
// thread.
CVeltranoLifetimeManager* CVeltranoLifetimeManager::instance()
{
    if (!g_LifetimeManager) {
        g_LifetimeManager = new CVeltranoLifetimeManager(QCoreApplication::instance());
        QObject::connect(g_LifetimeManager, &QObject::destroyed, [] { g_LifetimeManager = nullptr; });
    }
    return g_LifetimeManager;
}

// Makes just the parts that need neither the environment nor the options. The managers follow in
// createInternalObjects, which leaves room to call setResourceFolders between construction and
// start-up.
CVeltranoLifetimeManager::CVeltranoLifetimeManager(QObject* parent)
    : CUndoStackHost(parent),
      m_CommandLineOptions(new CCommandLineOptions(&m_CommandLineParser)),
      m_MostRecentlyUsedList(new TLV_Common::CMRUNameStack(m_MostRecentlyUsedMaximum)),
      m_MemoryInfo(new TLV_Common::CMemoryInfo(this))
{
    setObjectName(QStringLiteral("VeltranoLifetimeManager"));
    // Forms come from controllers and from the user: custom widgets only from
    // the widget library's own Designer plug-in folder, never from the
    // program's or the working folder, where anyone may drop a library.
    m_FormBuilder.setPluginPath({QorSimpleUiContainer::formPluginFolder()});
}

// Static accessors: the members of the one instance.
CCommandLineOptions* CVeltranoLifetimeManager::getCommandLineOptions()
{
    return instance()->m_CommandLineOptions;
}

// Gives the address of a member, not of a heap object: it is never null, must not be deleted by
// the caller and ends with the instance. The same holds for getFormBuilder.
QCommandLineParser* CVeltranoLifetimeManager::getCommandLineParser()
{
    return &instance()->m_CommandLineParser;
}

CContextManager* CVeltranoLifetimeManager::getContextManager()
{
    return instance()->m_ContextManager;
}

TLV_CAL::CSystemControllerList* CVeltranoLifetimeManager::getSystemControllerList()
{
    return instance()->m_ControllerList;
}

QFormBuilder* CVeltranoLifetimeManager::getFormBuilder()
{
    return &instance()->m_FormBuilder;
}

// Not a plain getter like its neighbours: it can build the help manager on the calling thread. The
// result is null when there is no environment yet, when the building failed, or when the call
// comes from within the building itself.
CHelpManager* CVeltranoLifetimeManager::getHelpManager()
{
    return instance()->helpManager();
}

// The help engine sets itself up with database writes on the GUI thread: it
// comes after the main window is shown, or at its first use if that is sooner.
CHelpManager* CVeltranoLifetimeManager::helpManager()
{
    // m_HelpManagerComing stops re-entry. If something that runs during the construction asks for
    // the help manager, it gets null here instead of starting a second one. The environment is
    // required because the bundled help is installed into its documentation folder.
    if (m_HelpManager || m_HelpManagerComing || !m_Environment)
        return m_HelpManager;
    m_HelpManagerComing = true;
    try {
        CHelpManager::installBundledHelp(CHelpManager::bundledHelpFolder(), m_Environment->getDocumentationPath());
        m_HelpManager = new CHelpManager();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, place("helpManager"));
    }
    // Reached after success and after a caught exception alike. After a failure m_HelpManager is
    // still null and the flag is down, so the next call tries the whole set-up again.
    m_HelpManagerComing = false;
    return m_HelpManager;
}

// Deleting null does nothing, so this works whether or not help was ever used. While m_Environment
// still exists, a later call of helpManager would build a new manager; code that runs after this
// point of the shut-down must not ask for help.
void CVeltranoLifetimeManager::releaseHelpManager()
{
    delete m_HelpManager;
    m_HelpManager = nullptr;
}

CVeltranoEnvironment* CVeltranoLifetimeManager::getEnvironment()
{
    return instance()->m_Environment;
}

CVeltranoOptions* CVeltranoLifetimeManager::getOptions()
{
    return instance()->m_StandardOptions;
}

CInputOptions* CVeltranoLifetimeManager::getInputOptions()
{
    return instance()->m_InputOptions;
}

CGlobalOptions* CVeltranoLifetimeManager::getGlobalOptions()
{
    return instance()->m_GlobalOptions;
}

TLV_Common::CMessageManager* CVeltranoLifetimeManager::getMessageManager()
{
    return instance()->m_MessageManager;
}

CPluginManager* CVeltranoLifetimeManager::getPluginManager()
{
    return instance()->m_PluginManager;
}

QUndoStack* CVeltranoLifetimeManager::getUndoStack()
{
    return instance()->m_UndoStack;
}

CViewManager* CVeltranoLifetimeManager::getViewManager()
{
    return instance()->m_ViewManager;
}

// The result ends in a separator, so a file name can be appended directly. With the organisation
// "Org" and the application "App" it is the user's configuration folder followed by
// Org/App/Config/. Both names must have been set on QCoreApplication before the call, otherwise
// the path lacks those levels.
QString CVeltranoLifetimeManager::globalOptionsPath()
{
    // The system's configuration folder cannot be written by users; every
    // user keeps the file in the own configuration folder.
    return CApplicationEnvironment::includeTrailingPathSeparator(
               QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)))
        + QCoreApplication::organizationName() + QDir::separator() + QCoreApplication::applicationName()
        + QDir::separator() + QStringLiteral("Config") + QDir::separator();
}

// QCommandLineParser must not be asked for options before it has parsed, so isParsed comes first.
// Before processCommandLine has run, every option thus reads as not set, and code that depends on
// the support, controller or configuration option has to run after it.
bool CVeltranoLifetimeManager::isOptionSet(const QCommandLineOption& option) const
{
    return m_CommandLineOptions->isParsed() && m_CommandLineParser.isSet(option);
}

// Works before and after the environment exists. The paths are remembered, and handed on at once
// if there is an environment; otherwise createInternalObjects calls this method again with the
// remembered values when it has made one. Both paths are handed on together, so a caller should
// give both.
void CVeltranoLifetimeManager::setResourceFolders(const QString& messagesPath, const QString& translationsPath)
{
    m_MessagesPathOverride = messagesPath;
    m_TranslationsPathOverride = translationsPath;
    if (m_Environment) {
        m_Environment->setMessagesPath(messagesPath);
        m_Environment->setTranslationsPath(translationsPath);
    }
}

// ---------------------------------------------------------------- start-up

void CVeltranoLifetimeManager::initPrepare()
{
    runStep(this, "initPrepare", [this] {
        qDebug() << thread() << "- the main thread of the application";
        qDebug() << QCoreApplication::instance()->thread() << "- the qApp->thread()";
        // Arguments of a queued connection are copied by means of their registered meta type.
        // Without the registration, signals carrying these types could not be delivered from one
        // thread to another, so it comes before any connection is made.
        qRegisterMetaType<QVector<int>>("QVector<int>");
        qRegisterMetaType<VectorEditorInteractionMode>("VectorEditorInteractionMode");
        qRegisterMetaType<VectorEditorTransformationMode>("VectorEditorTransformationMode");
        QApplication::setWindowIcon(CResourceManager::instance()->getApplicationIcon());
    });
    // The order of the calls from here is fixed by what they need. The messages need the message
    // manager and the folders of the environment. loadSettings may choose the first-start
    // language, which createGUIObjects reads. The connections come after loadSettings, so adding
    // the stored controllers and recent files does not yet trigger this object's slots.
    createInternalObjects();
    initMessages();
    loadMessages(QStringLiteral("en"));
    loadSettings();
    createInternalConnections();
    // The style before the first widget: set afterwards, it would polish
    // every widget of the main window a second time.
    on_styleChanged();
    createGUIObjects();
    // Needs the main window, so it follows createGUIObjects. The request log is set up here for
    // the first time in this run, with the values support mode may have put into the options; the
    // argument true permits the removal of the previous log.
    runStep(this, "initPrepare", [this] {
        createGUIConnections();
        applyRequestLogOptions(true);
        autoSaveInit();
        if (m_StandardOptions && m_StandardOptions->getAutoSaveDeleteOnStartActive()->getValue())
            autoSaveStartupCleanup();
    });
}

// Builds everything that exists without a window. The order follows the needs: global options give
// the documents folder, the environment gives the log and configuration folders, and these give
// the files of the other options. The whole body is one step: if something throws and is not
// caught locally, the objects further down are not created. Descriptive texts are collected in
// strings first, because the application log gets its folder only halfway through.
void CVeltranoLifetimeManager::createInternalObjects()
{
    runStep(this, "createInternalObjects", [this] {
        const CVersionInfo versionInfo;
        const QString separatorLine(65, QLatin1Char('='));
        const QString headerText = QStringLiteral("\n") + separatorLine + QStringLiteral(" \n")
            + QStringLiteral(" %1 %2, version %3 \n")
                  .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName(),
                       versionInfo.getFileVersion())
            + separatorLine;

        const QString systemText = QStringLiteral("Veltrano is running on\n")
            + QStringLiteral("   Host             %1 \n").arg(QHostInfo::localHostName())
            + QStringLiteral("   Operating system %1 \n").arg(QSysInfo::prettyProductName())
            + QStringLiteral("   Kernel type      %1 \n").arg(QSysInfo::kernelType())
            + QStringLiteral("   Kernel version   %1 \n").arg(QSysInfo::kernelVersion())
            + QStringLiteral("   Cpu architecture %1 \n").arg(QSysInfo::currentCpuArchitecture())
            + QStringLiteral("   Cpu cores        %1 ").arg(QThread::idealThreadCount());

        QString openGLText;
        // Caught here and not by the enclosing step, since a driver that cannot be queried must
        // not prevent the creation of the options and managers below. After an exception
        // openGLText is still empty and the log simply lacks this block.
        try {
            openGLText = collectOpenGLText();
        } catch (...) {
            CVeltranoMessageHandler::instance()->appendException(
                this, place("createInternalObjects"),
                QStringLiteral("Collecting information about the used OpenGL driver failed"));
        }
        openGLText += collectGpuText();

        QString screenText = QStringLiteral("Available screens: \n");
        const QScreen* primary = QGuiApplication::primaryScreen();
        for (QScreen* screen : QGuiApplication::screens()) {
            screenText += QStringLiteral("   %1").arg(screen->name());
            if (screen == primary)
                screenText += QStringLiteral(" (primary screen)");
            screenText += QStringLiteral(": \n");
            screenText += CUserInterfaceUtils::getScreenInfoText(screen, QStringLiteral("      "));
        }

        // Global options.
        const QString globalFolder = globalOptionsPath();
        CApplicationEnvironment::makePath(globalFolder);
        const QString globalFile = globalFolder + QStringLiteral("GlobalSettings.ini");
        const QString globalOptionsText = QStringLiteral("Loading global options from %1.").arg(globalFile);
        // Asked before the options object is made, so that the answer describes the state before
        // this start. Without a file, the defaults are written right after reading. The main
        // options and the input options below follow the same pattern.
        const bool globalFileExisted = QFile::exists(globalFile);
        m_GlobalOptions = new CGlobalOptions(globalFile);
        m_GlobalOptions->setObjectName(QStringLiteral("VeltranoGlobalOptions"));
        m_GlobalOptions->readSettings();
        if (!globalFileExisted)
            m_GlobalOptions->writeSettings();

        // Command line; help, version and errors end the program here.
        const QString commandLineText =
            QStringLiteral("Parsing command line \"%1\"").arg(QCoreApplication::arguments().join(QLatin1Char(' ')));
        // Must come before the environment is made, because the code below asks for the support
        // and configuration options through isOptionSet, which answers false until the command
        // line is parsed.
        processCommandLine();

        // Environment.
        m_Environment = new CVeltranoEnvironment();
        // The documents folder comes from the global options, which is why they are read before
        // the environment is built. It has to be set before initDataPaths, which derives the data
        // folders from it.
        m_Environment->setDocumentsPath(m_GlobalOptions->getDocumentsPath());
        m_Environment->setAppDataPath(CApplicationEnvironment::systemAppData());
        if (!m_MessagesPathOverride.isEmpty() || !m_TranslationsPathOverride.isEmpty())
            setResourceFolders(m_MessagesPathOverride, m_TranslationsPathOverride);
        m_Environment->initDataPaths();

        // Runs before the message manager and the application log are given the folder, so that
        // nothing written in this run is among the files removed.
        clearLogFolderForSupport();

        m_MessageManager = new TLV_Common::CMessageManager();
        m_MessageManager->setLogPath(m_Environment->logPath());

        // Main option file.
        QString optionsFile = m_Environment->configPath() + QStringLiteral("Veltrano.ini");
        QString missingConfiguration;
        // A named configuration replaces the standard file just when it is an existing file.
        // Otherwise Veltrano.ini in the configuration folder remains in use, and the name is kept
        // so that it can be reported below, after the log has received its folder.
        if (isOptionSet(m_CommandLineOptions->getConfigurationOption())) {
            const QString named = m_CommandLineParser.value(m_CommandLineOptions->getConfigurationOption());
            if (QFileInfo(named).isFile())
                optionsFile = named;
            else
                missingConfiguration = named;
        }
        const QString optionsText = QStringLiteral("Loading Veltrano3 options from %1.").arg(optionsFile);
        const bool optionsFileExisted = QFile::exists(optionsFile);
        m_StandardOptions = new CVeltranoOptions(optionsFile, m_Environment);
        m_StandardOptions->setObjectName(QStringLiteral("VeltranoStandardOptions"));
        // Reading and writing the defaults store the language; the
        // first-start choice must still see that none was chosen.
        const QSettings* const optionsStore = m_StandardOptions->settings();
        m_LanguageUnsetAtStart =
            !optionsStore
            || optionsStore->value(QStringLiteral("Preferences/Language"), QString()).toString().isEmpty();
        m_StandardOptions->readSettings();
        if (!optionsFileExisted)
            m_StandardOptions->writeSettings();

        CVeltranoEnvironment* environment = m_Environment;
        // The connection handles later changes; the value already read caused no signal that it
        // could catch, so setDataPathMode is called once directly afterwards. The environment is
        // the context object, which means the connection ends when the environment is deleted.
        connect(m_StandardOptions->getPreferencesDataPathMode(), &TLV_Common::CIntegerOption::valueChanged,
                environment, [environment](QObject*, int newValue, int) { environment->setDataPathMode(newValue); });
        environment->setDataPathMode(m_StandardOptions->getPreferencesDataPathMode()->getValue());
        connect(m_StandardOptions->getPreferencesClientTime(), &TLV_Common::CBooleanOption::valueChanged, this,
                &CVeltranoLifetimeManager::process_preferencesUseClientTime_valueChanged);

        const QString logFolder = m_Environment->logPath();
        // Old log files are removed before the application log is pointed at the folder and the
        // collected texts are written. The other way round, the start-up texts of this run would
        // be deleted with them.
        if (m_StandardOptions->getMessageLogDeleteFirst()->getValue())
            QFile::remove(logFolder + TLV_Common::CMessageUtilities::messageLogFilename());
        if (m_StandardOptions->getApplicationLogDeleteFirst()->getValue())
            QFile::remove(logFolder + CApplicationLog::fileName());
        CApplicationLog::instance()->setFilePath(logFolder);

        // The first point at which the folder is known and old files are gone, so the texts
        // gathered above are written now, in the order of this list.
        for (const QString& text :
             {headerText, systemText, openGLText, screenText, commandLineText, globalOptionsText, optionsText})
            logInfo(text);

        if (!missingConfiguration.isEmpty())
            CVeltranoMessageHandler::instance()->appendMessage(VT_FileNotFound, this, place("createInternalObjects"),
                                                               QStringLiteral("FILE"), missingConfiguration);

        // Support mode forces the request log on. The user's two values are remembered first;
        // restoreSupportModeOptions puts them back at the start of deInit, before the option files
        // are written there, so the forced values do not become the user's settings.
        if (isOptionSet(m_CommandLineOptions->getSupportOption())) {
            m_SavedRequestLogEnabled = m_StandardOptions->getRequestLogEnabled()->getValue();
            m_SavedRequestLogMaxSizeInMB = m_StandardOptions->getRequestLogMaxSizeInMB()->getValue();
            m_StandardOptions->getRequestLogEnabled()->setValue(true);
            m_StandardOptions->getRequestLogMaxSizeInMB()->setValue(0);
        }

        // Input options.
        const QString inputFile = m_Environment->configPath() + QStringLiteral("InputOptions.ini");
        logInfo(QStringLiteral("Loading Veltrano3 input options from %1.").arg(inputFile));
        const bool inputFileExisted = QFile::exists(inputFile);
        m_InputOptions = new CInputOptions(inputFile);
        m_InputOptions->setObjectName(QStringLiteral("VeltranoInputOptions"));
        m_InputOptions->readSettings();
        // The check for changed values applies to a file that was already there; one that has just
        // been written holds the defaults, so no warning is due.
        if (!inputFileExisted)
            m_InputOptions->writeSettings();
        else if (!m_InputOptions->isDefault())
            CApplicationLog::instance()->warn(
                QStringLiteral("Attention - the Veltrano3 InputOptions.ini file contains non-default values."));

        logInfo(QStringLiteral("Storing temporary Veltrano3 files in %1.").arg(m_Environment->tempPath()));

        // Controller list (initialises Kovlink).
        m_ControllerList = new TLV_CAL::CSystemControllerList();
        SetApplicationName(QCoreApplication::applicationName().toUtf8().constData());
        if (m_StandardOptions->getPreferencesEnableWatchDog()->getValue())
            EnableWatchdog();
        // A silent controller is noticed within seconds, and this (the GUI)
        // thread never waits longer than that for one.
        EnableAnswerWatch();
        SetThreadRequestSilenceBound(2000);
        if (m_StandardOptions->getPreferencesVersionCheck()->getValue()) {
            const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
            QString comment = versionInfo.getComments().trimmed();
            // If the comment still is the unexpanded variable reference, it is not a build tag,
            // and an empty comment is passed on instead of the literal text.
            if (comment == QLatin1String("${env.BUILD_TAG}"))
                comment.clear();
            SetApplicationVersion(versionPart(parts, 0), versionPart(parts, 1), versionPart(parts, 2),
                                  versionPart(parts, 3), comment.toLocal8Bit().constData());
        }

        QString pluginText = QStringLiteral("\nLoading Qt plugins from");
        for (const QString& path : QCoreApplication::libraryPaths())
            pluginText += QStringLiteral("\n   %1").arg(path);
        logInfo(pluginText);

        m_UndoStack = new QUndoStack();
        // These managers are deleted in the opposite order by destroyInternalObjects. The plug-in
        // manager has to exist before getCustomUiPlugin is asked below, as that returns null
        // without it.
        m_ContextManager = new CContextManager();
        m_DockManager = new CDockManager();
        m_ViewManager = new CViewManager();
        // Help and overlay managers come with their own classes.
        m_PluginManager = new CPluginManager();
        m_OverlayManager = new CVectorEditorOverlayManager();
        if (ICustomUiPlugin* customUi = getCustomUiPlugin()) {
            // A throwing plug-in must not cut the rest of the start-up short.
            try {
                // The kinds are asked one after the other and appended as they are found. If the
                // plug-in throws at kind 4, the ones accepted among 1 to 3 stay in the list and
                // are still handed to the dock manager.
                for (int kind = 1; kind <= 6; ++kind)
                    if (customUi->isViewAvailable(kind))
                        m_RestorableDockWidgetTypes.append(kind);
            } catch (...) {
                CVeltranoMessageHandler::instance()->appendException(this, place("createInternalObjects"));
            }
            m_DockManager->setRestorableDockWidgetTypes(m_RestorableDockWidgetTypes);
        }

        QString customWidgetText = QStringLiteral("\nLoading custom ui widgets from");
        for (const QString& path : m_FormBuilder.pluginPaths())
            customWidgetText += QStringLiteral("\n   %1").arg(path);
        // The builder looks in the plug-in folder set in the constructor, so this list and the
        // paths logged above belong together.
        const QList<QDesignerCustomWidgetInterface*> customWidgets = m_FormBuilder.customWidgets();
        if (!customWidgets.isEmpty()) {
            customWidgetText += QStringLiteral("\nAvailable custom ui widgets ");
            for (QDesignerCustomWidgetInterface* widget : customWidgets)
                customWidgetText += QStringLiteral("\n   %1").arg(widget->name());
        }
        logInfo(customWidgetText);

        // As many actions as the option asks, never more than the list holds.
        const int recentActions =
            m_StandardOptions
                ? qBound(0, m_StandardOptions->getMostRecentlyUsedFileNamesShow()->getValue(), m_MostRecentlyUsedMaximum)
                : m_MostRecentlyUsedMaximum;
        for (int i = 0; i < recentActions; ++i) {
            auto* action = new QAction();
            // Names and texts count from 1, the stored data from 0. The first action is
            // "action_fileMostRecentlyUsed01" with data 0, the tenth
            // "action_fileMostRecentlyUsed10" with data 9. The triggered slot reads the data back
            // as the index into the list of recent files, so the two must stay in step.
            action->setObjectName(QStringLiteral("action_fileMostRecentlyUsed%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            action->setText(QStringLiteral("File %1").arg(i + 1));
            action->setToolTip(QStringLiteral("Most recently used file no. %1").arg(i + 1));
            action->setData(i);
            connect(action, &QAction::triggered, this, &CVeltranoLifetimeManager::on_action_fileMostRecentlyUsed_triggered);
            m_MostRecentlyUsedActions.append(action);
        }

        QString styleText = QStringLiteral("\n");
        if (QApplication::desktopSettingsAware())
            styleText += QStringLiteral("   Veltrano3 is desktopSettingsAware (it uses the system's standard colors, "
                                        "fonts, etc.) \n");
        styleText += QStringLiteral("   StyleSheet = \"%1\" \n").arg(qApp->styleSheet());
        styleText += QStringLiteral("   Style = \"%1\" \n")
                         .arg(QLatin1String(QApplication::style()->metaObject()->className()));
        // A call of arg replaces the marker with the lowest number, whatever that number is, so
        // the single %2 is filled by the one argument.
        styleText += QStringLiteral("   Available styles = \"%2\"").arg(QStyleFactory::keys().join(QLatin1Char(',')));
        logInfo(styleText);

        if (m_PluginManager && m_PluginManager->hasNavigatorFilterPlugin()) {
            CApplicationLog::instance()->warn(
                QStringLiteral("Drag and drop is disabled in the Navigator view, because the plugin manager has "
                               "loaded a navigator filter plugin."));
            CApplicationLog::instance()->warn(
                QStringLiteral("Rearranging nodes in the Navigator view is enabled for completely unfiltered node "
                               "levels only, because there's an active navigator filter plugin."));
        }

        if (m_StandardOptions->getVectorEditorCommonLimitTo2D()->getValue())
            logInfo(QStringLiteral("VectorEditor view mode is limited to 2D."));
    });
}

// Builds the OpenGL block of the start-up log and, on the way, stores vendor, renderer and version
// in members. The members are assigned before the text is put together, because the last line of
// the block is made from them.
QString CVeltranoLifetimeManager::collectOpenGLText()
{
    // The program entry's probe already asked the driver; a second context
    // only when it could not.
    COpenGLReport report;
    if (!probedOpenGLReport(report)) {
        // The flag tells whether the probe ran the function at all. If it did, the report was
        // taken inside the probe; if not, the report is requested once more outside it, so that
        // the members and the log still get whatever is available.
        bool current = false;
        probeOpenGLVersion([&] {
            report = currentOpenGLReport();
            current = true;
        });
        if (!current)
            report = currentOpenGLReport();
    }
    m_OpenGLVendor = report.vendor;
    m_OpenGLRenderer = report.renderer;
    m_OpenGLVersion = report.version;
    return QStringLiteral("\n") + report.details + getRequiredOpenGLVersionText() + QStringLiteral("\n")
        + getUsedOpenGLVersionText() + QStringLiteral("\n")
        + QStringLiteral("OpenGL driver vendor: %1 %2, version %3").arg(m_OpenGLVendor, m_OpenGLRenderer, m_OpenGLVersion);
}

// An empty m_GpuInfoRoot selects the default constructor of CGpuInfo; a filled one is handed over
// as the root to read from. Sizes are formatted with the C locale and two decimals, so the log
// looks the same in every language. Numbers shown start at 1 while the queries use indices from 0.
QString CVeltranoLifetimeManager::collectGpuText() const
{
    const CGpuInfo gpus = m_GpuInfoRoot.isEmpty() ? CGpuInfo() : CGpuInfo(m_GpuInfoRoot);
    const QLocale c = QLocale::c();
    const auto size = [&c](quint64 bytes) { return TLV_Common::CStringUtil::fileSizeToString(bytes, 2, false, c); };
    QString text = QStringLiteral("\nAvailable GPUs: \n");
    for (int i = 0; i < gpus.numberOfGPUs(); ++i) {
        text += QStringLiteral("   GPU %1: \n").arg(i + 1);
        text += QStringLiteral("      Device description    : %1 \n").arg(gpus.deviceDescription(i));
        text += QStringLiteral("      System video memory   : %1 \n").arg(size(gpus.systemVideoMemory(i)));
        text += QStringLiteral("      Dedicated video memory: %1 \n").arg(size(gpus.dedicatedVideoMemory(i)));
        text += QStringLiteral("      Shared system memory  : %1 \n").arg(size(gpus.sharedSystemMemory(i)));
    }
    return text;
}

// Returns to the caller just when the start is to continue. In the other cases it shows a box and
// ends the process: exit code 1 for an error in the arguments, 0 after version or help. std::exit
// does not destroy the automatic objects of the functions still running, so nothing may rely on
// their destructors on this path.
void CVeltranoLifetimeManager::processCommandLine()
{
    m_CommandLineParser.setApplicationDescription(
        tr("Telvor Qor Config Utility", "The description of Veltrano3 for the command line --help funtion"));
    // With this mode "-abc" is read like "--abc" and not as the three short options a, b and c. It
    // affects the parsing itself and must be set before parse is called.
    m_CommandLineParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QString errorText;
    const int result = m_CommandLineOptions->parse(errorText);
    if (result == CCommandLineOptions::Continue)
        return;
    const QString title = QGuiApplication::applicationDisplayName();
    int exitCode = 0;
    if (result == CCommandLineOptions::Error) {
        // The parser quotes the user's argument; it must not become markup.
        QMessageBox box(QMessageBox::Warning, title,
                        QStringLiteral("<html><head/><body><h2>") + errorText.toHtmlEscaped() + QStringLiteral("</h2>")
                            + m_CommandLineOptions->getHelpText() + QStringLiteral("</body></html>"),
                        QMessageBox::Ok);
        box.setDefaultButton(static_cast<QPushButton*>(nullptr));
        box.exec();
        exitCode = 1;
    } else if (result == CCommandLineOptions::ShowVersion) {
        QMessageBox::information(nullptr, title, m_CommandLineOptions->getVersionText(), QMessageBox::Ok);
    } else {
        QMessageBox::information(nullptr, title,
                                 QStringLiteral("<html><head/><body>") + m_CommandLineOptions->getHelpText()
                                     + QStringLiteral("</body></html>"),
                                 QMessageBox::Ok);
    }
    std::exit(exitCode);
}

void CVeltranoLifetimeManager::clearLogFolderForSupport()
{
    if (!m_Environment || !isOptionSet(m_CommandLineOptions->getSupportOption()))
        return;
    // Every file: "*.*" would keep names without a dot.
    const QDir folder(m_Environment->logPath());
    // Hidden and system files are asked for explicitly, since entryList leaves them out by
    // default. The listing does not descend, so subfolders and their contents stay. A file that
    // cannot be removed is passed over and the loop goes on.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(name));
}

void CVeltranoLifetimeManager::initMessages()
{
    runStep(this, "initMessages", [this] {
        if (!m_MessageManager)
            return;
        // The handlers and the application log take over the start time of the message manager, so
        // that times relative to the start refer to the same moment whichever source reports.
        // Without a message manager they keep their own.
        const TLV_Common::TMessageTime startTime = m_MessageManager->getStartTime();
        CCALMessageHandler::instance()->setStartTime(startTime);
        CWidgetsMessageHandler::instance()->setStartTime(startTime);
        CVeltranoMessageHandler::instance()->setStartTime(startTime);
        CApplicationLog::instance()->setStartTime(startTime);
    });
}

void CVeltranoLifetimeManager::createInternalConnections()
{
    runStep(this, "createInternalConnections", [this] {
        if (m_MessageManager) {
            const Qt::ConnectionType type = CContextManager::getConnectionType(this);
            if (m_ControllerList)
                connect(m_ControllerList, &TLV_CAL::CSystemControllerList::newXMLMessage, m_MessageManager,
                        &TLV_Common::CMessageManager::appendXMLMessage, type);
            // destroyInternalConnections names the same three handlers when it cuts these
            // connections again. A handler added here needs its counterpart there, or it could
            // still deliver to the message manager during shut-down.
            const TLV_Common::CGenericMessageHandler* handlers[] = {CCALMessageHandler::instance(),
                                                                   CWidgetsMessageHandler::instance(),
                                                                   CVeltranoMessageHandler::instance()};
            for (const TLV_Common::CGenericMessageHandler* handler : handlers)
                connect(handler, &TLV_Common::CGenericMessageHandler::newMessage, m_MessageManager,
                        &TLV_Common::CMessageManager::appendMessage, type);
            connect(m_MessageManager->getMessageList(), &TLV_Common::CMessageList::listCountChanged, this,
                    &CVeltranoLifetimeManager::on_messageListCountChanged);
            connect(m_MessageManager, &TLV_Common::CMessageManager::newMessageReceived, this,
                    &CVeltranoLifetimeManager::on_newMessageReceived);
        }
        connectDockAndViewManagers();
        if (m_ContextManager) {
            connect(m_ContextManager, &CContextManager::controllerContextChanged, this,
                    &CVeltranoLifetimeManager::process_controllerContextChanged);
            connect(m_ContextManager, &CContextManager::nodeContextChanged, this,
                    &CVeltranoLifetimeManager::process_nodeContextChanged);
            connect(m_ContextManager, &CContextManager::messageContextChanged, this,
                    &CVeltranoLifetimeManager::process_messageContextChanged);
            connect(m_ContextManager, &CContextManager::viewContextChanged, this,
                    &CVeltranoLifetimeManager::process_viewContextChanged);
            // Qt calls directly connected slots in the order in which they were connected. As this
            // object's slots are connected above, the program has dealt with a context change
            // before the plug-ins hear of it.
            if (m_PluginManager) {
                connect(m_ContextManager, &CContextManager::controllerContextChanged, m_PluginManager,
                        &CPluginManager::onControllerContextChanged);
                connect(m_ContextManager, &CContextManager::nodeContextChanged, m_PluginManager,
                        &CPluginManager::onNodeContextChanged);
                connect(m_ContextManager, &CContextManager::viewContextChanged, m_PluginManager,
                        &CPluginManager::onViewContextChanged);
            }
        }
        connect(m_MostRecentlyUsedList, &TLV_Common::CMRUNameStack::hasChanged, this,
                &CVeltranoLifetimeManager::process_mostRecentlyUsedFileNamesChanged);
        if (m_ControllerList)
            connect(m_ControllerList, &TLV_CAL::CSystemControllerList::systemControllerAdded, this,
                    &CVeltranoLifetimeManager::process_systemControllerAdded);
        if (m_StandardOptions) {
            TLV_Common::CIntegerOption* displayMode = m_StandardOptions->getGUIControllerNameDisplayMode();
            connect(displayMode, &TLV_Common::CIntegerOption::valueChanged, this,
                    &CVeltranoLifetimeManager::process_controllerNameDisplayModeChanged);
            // valueChanged reports changes, not the value already loaded from the file. The slot
            // is therefore called once by hand, with the current value in the place of both the
            // new and the old one.
            process_controllerNameDisplayModeChanged(displayMode, displayMode->getValue(), displayMode->getValue());
            connect(m_StandardOptions->getAutoSaveExecuteOnTimerActive(), &TLV_Common::CBooleanOption::valueChanged,
                    this, &CVeltranoLifetimeManager::process_autoSaveExecuteOnTimerActiveChanged);
            connect(m_StandardOptions->getAutoSaveExecuteOnTimerPeriod(), &TLV_Common::CIntegerOption::valueChanged,
                    this, &CVeltranoLifetimeManager::process_autoSaveExecuteOnTimerPeriodChanged);
            connect(m_StandardOptions->getGUIUsedStyle(), &TLV_Common::CIntegerOption::valueChanged, this,
                    &CVeltranoLifetimeManager::on_styleChanged);
        }
        connectEventSources();
    });
}

void CVeltranoLifetimeManager::createGUIObjects()
{
    runStep(this, "createGUIObjects", [this] {
        const QString language =
            m_StandardOptions ? m_StandardOptions->getPreferencesLanguage()->getValue() : QStringLiteral("en");
        // Called before the window is built, so that texts translated during construction already
        // find their translators. There is no main window yet, and the part of selectLanguage that
        // retranslates it is skipped.
        selectLanguage(language);
        m_MainWindow = new CMainWindow(m_ControllerList, m_StandardOptions, m_Environment, m_DockManager, m_ViewManager);
        updateMainWindowCaption();
        addNodeToggleSelectionShortcut();
        initActionMap();
        initActionSlotMap();
        createMenuAndToolBars();
        m_MainWindow->init();
        if (!m_MainWindow->getMessageView())
            CApplicationLog::instance()->warn(QStringLiteral("Veltrano3 is running without Message view."));
        // The second call reaches what did not exist at the first: main window, menus, tool bars
        // and dock widgets. The translators are installed afresh, while loadMessages returns at
        // once, since its database already has this language.
        selectLanguage(language);
    });
}

void CVeltranoLifetimeManager::initComplete()
{
    // A second after the window shows, when its first pictures are drawn.
    QTimer::singleShot(1000, this, [this] { helpManager(); });
    runStep(this, "initComplete", [this] {
        if (m_ControllerList) {
            // With a controller named on the command line, loadSettings added that one instead of
            // the stored list, so connecting all controllers means connecting the named one.
            // Otherwise the stored connection state is restored, provided the option asks for it.
            if (isOptionSet(m_CommandLineOptions->getControllerOption()))
                m_ControllerList->connectAllControllers(false);
            else if (m_StandardOptions && m_StandardOptions->getGUIAutoConnectControllers()->getValue()) {
                // Without a usable option file there is no state to restore.
                if (QSettings* settings = m_StandardOptions->settings())
                    m_ControllerList->restoreConnectionState(settings, false);
            }
        }
        // Views that restore a selection from the layout need the controllers.
        if (m_ViewManager) {
            // A view may be listed directly or inside a dock widget. A CDockWidgetView is asked
            // for its view, another QDockWidget for its content widget. qobject_cast turns null
            // into null, so an empty dock is passed over, as is a view without the initialisation
            // interface.
            for (QWidget* view : m_ViewManager->getViews()) {
                if (auto* dock = qobject_cast<QDockWidget*>(view)) {
                    auto* dockView = qobject_cast<CDockWidgetView*>(dock);
                    view = dockView ? dockView->getView() : dock->widget();
                }
                if (auto* initialisation = qobject_cast<IViewInitialisation*>(view))
                    initialisation->initialiseView();
            }
        }
    });
}

// ---------------------------------------------------------------- shut-down

void CVeltranoLifetimeManager::process_mainWindowDestroying(QObject* sender)
{
    // The pointers are compared and not dereferenced, since the sender may be half destroyed.
    // destroyGUIObjects, called within deInit, clears m_MainWindow before it deletes anything; if
    // this slot is entered again from there, the comparison fails and deInit does not run a second
    // time.
    if (sender && sender == m_MainWindow)
        deInit();
    m_MainWindow = nullptr;
}

void CVeltranoLifetimeManager::process_mainWindowClosing(QObject* sender)
{
    // Placed before the check of the sender, so running connection attempts are stopped even if
    // the call does not come from the main window. The rest concerns the main window alone.
    if (m_ControllerList)
        m_ControllerList->abortRunningConnectionThreads();
    if (!sender || sender != m_MainWindow)
        return;
    // A 3D window's renderer asks this thread, by a queued call, for the
    // surface on which its render thread frees the OpenGL resources as the
    // window ends; a window shown just before the close still waits for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    for (QWidget* view : getViews())
        if (auto* editor = qobject_cast<CVectorEditorViewWidget*>(view))
            editor->process_mainWindowClosing();
}

// The order carries the meaning. The options changed for support mode are put back before anything
// is saved. Settings are saved while the controller list and the options still exist. Connections
// are cut before the objects at their ends are deleted, so that no slot is called on a manager
// that is going away. The steps shown here with runStep report their own exceptions; the outer
// catch takes what escapes from the others.
void CVeltranoLifetimeManager::deInit()
{
    try {
        autoSaveDeInit();
        restoreSupportModeOptions();
        saveSettings();
        destroyGUIConnections();
        destroyGUIObjects();
        destroyInternalConnections();
        destroyInternalObjects();
    } catch (...) {
        qDebug() << "Exception error in CVeltranoLifetimeManager::deInit()";
    }
}

// The counterpart of the support-mode block in createInternalObjects; without the support option
// it does nothing. The values from the start are written back even if the two options were changed
// during the run, so such changes do not last beyond a support session.
void CVeltranoLifetimeManager::restoreSupportModeOptions()
{
    if (!m_StandardOptions || !isOptionSet(m_CommandLineOptions->getSupportOption()))
        return;
    m_StandardOptions->getRequestLogEnabled()->setValue(m_SavedRequestLogEnabled);
    m_StandardOptions->getRequestLogMaxSizeInMB()->setValue(m_SavedRequestLogMaxSizeInMB);
}

void CVeltranoLifetimeManager::destroyGUIObjects()
{
    runStep(this, "destroyGUIObjects", [this] {
        // The data() call shows a guarded pointer: it turns null by itself if the wizard was
        // deleted elsewhere, and the test then skips the deletion.
        if (m_CorrectionWizard) {
            if (m_CorrectionWizard->isVisible())
                m_CorrectionWizard->hide();
            delete m_CorrectionWizard.data();
        }
        m_CorrectionWizard = nullptr;
        // The member is cleared before the window is deleted, so that code called from the
        // window's destruction finds no main window and process_mainWindowDestroying does not
        // start deInit again. A window that is already closing is not deleted here, because its
        // end is under way and may be what led to this call.
        CMainWindow* mainWindow = m_MainWindow;
        m_MainWindow = nullptr;
        if (mainWindow && !mainWindow->isClosing())
            delete mainWindow;
    });
}

// Cuts by pairs of objects: a null signal and a null slot match every connection between the given
// sender and receiver. Connections that other methods made between the same two objects are cut as
// well, and a new signal between them needs no line of its own here.
void CVeltranoLifetimeManager::destroyInternalConnections()
{
    runStep(this, "destroyInternalConnections", [this] {
        if (m_MessageManager) {
            disconnect(CCALMessageHandler::instance(), nullptr, m_MessageManager, nullptr);
            disconnect(CWidgetsMessageHandler::instance(), nullptr, m_MessageManager, nullptr);
            disconnect(CVeltranoMessageHandler::instance(), nullptr, m_MessageManager, nullptr);
            if (m_ControllerList)
                disconnect(m_ControllerList, nullptr, m_MessageManager, nullptr);
            disconnect(m_MessageManager->getMessageList(), nullptr, this, nullptr);
            disconnect(m_MessageManager, nullptr, this, nullptr);
        }
        if (m_DockManager)
            disconnect(m_DockManager, nullptr, m_ViewManager, nullptr);
        if (m_ViewManager)
            disconnect(m_ViewManager, nullptr, m_ContextManager, nullptr);
        if (m_ViewManager)
            disconnect(m_ViewManager, nullptr, this, nullptr);
        if (m_ContextManager) {
            disconnect(m_ContextManager, nullptr, this, nullptr);
            if (m_PluginManager)
                disconnect(m_ContextManager, nullptr, m_PluginManager, nullptr);
        }
        // Created in the constructor and not in createInternalObjects, so it exists even if the
        // start-up failed early and needs no test for null.
        disconnect(m_MostRecentlyUsedList, nullptr, this, nullptr);
        if (m_ControllerList)
            disconnect(m_ControllerList, nullptr, this, nullptr);
        if (m_StandardOptions) {
            disconnect(m_StandardOptions->getGUIControllerNameDisplayMode(), nullptr, this, nullptr);
            disconnect(m_StandardOptions->getAutoSaveExecuteOnTimerActive(), nullptr, this, nullptr);
            disconnect(m_StandardOptions->getAutoSaveExecuteOnTimerPeriod(), nullptr, this, nullptr);
        }
    });
}

// Apart from the undo stack, which goes first, the managers are deleted in the opposite order of
// their creation, so that the later ones can still use the earlier ones while they end. The option
// files are written after that, which includes values changed during the destruction of the
// managers. The environment goes last, as the options were given a pointer to it. If a write
// throws, the objects after it stay undeleted and the banner says so.
void CVeltranoLifetimeManager::destroyInternalObjects()
{
    try {
        qDeleteAll(m_MostRecentlyUsedActions);
        m_MostRecentlyUsedActions.clear();
        delete m_UndoStack;
        m_UndoStack = nullptr;
        delete m_OverlayManager;
        m_OverlayManager = nullptr;
        delete m_PluginManager;
        m_PluginManager = nullptr;
        delete m_ViewManager;
        m_ViewManager = nullptr;
        delete m_DockManager;
        m_DockManager = nullptr;
        delete m_ContextManager;
        m_ContextManager = nullptr;
        delete m_ControllerList;
        m_ControllerList = nullptr;
        releaseHelpManager();
        if (m_InputOptions)
            m_InputOptions->writeSettings();
        delete m_InputOptions;
        m_InputOptions = nullptr;
        if (m_StandardOptions)
            m_StandardOptions->writeSettings();
        delete m_StandardOptions;
        m_StandardOptions = nullptr;
        if (m_GlobalOptions)
            m_GlobalOptions->writeSettings();
        delete m_GlobalOptions;
        m_GlobalOptions = nullptr;
        try {
            delete m_MessageManager;
        } catch (...) {
            qDebug() << "ERROR - delete m_pMessageManager failed";
        }
        m_MessageManager = nullptr;
        delete m_Environment;
        m_Environment = nullptr;
    } catch (const std::exception& exception) {
        debugBanner({QStringLiteral("Exception error in CVeltranoLifetimeManager::destroyInternalObjects()"),
                     QString(), QStringLiteral("The remaining objects were not deleted."),
                     QString::fromLocal8Bit(exception.what()), QString(), QString()});
    } catch (...) {
        debugBanner({QStringLiteral("Exception error in CVeltranoLifetimeManager::destroyInternalObjects()"),
                     QString(), QStringLiteral("The remaining objects were not deleted."), QString(), QString(),
                     QString()});
    }
}

// ------------------------------------------------------ messages and languages

QStringList CVeltranoLifetimeManager::messageDatabasePrefixes()
{
    QStringList prefixes;
    for (const char* prefix : g_MessageDatabasePrefixes)
        prefixes << QLatin1String(prefix);
    return prefixes;
}

// Example: for the folder "m/", the prefix "tlv_cal_messages_" and the language "de_DE", the code
// is "de" and the file "m/tlv_cal_messages_de.ts". If it does not exist,
// "m/tlv_cal_messages_en.ts" is returned, and an empty string if that is missing too. The folder
// must end in a separator, since the parts are simply joined.
QString CVeltranoLifetimeManager::messageDatabaseFile(const QString& folder, const QString& prefix,
                                                      const QString& language)
{
    const QString code = language.left(2);
    const QString own = folder + prefix + code + QStringLiteral(".ts");
    if (QFileInfo::exists(own))
        return own;
    // A language whose database is not there shows these messages in English,
    // never as empty entries without a severity.
    const QString english = folder + prefix + QStringLiteral("en.ts");
    return QFileInfo::exists(english) ? english : QString();
}

void CVeltranoLifetimeManager::loadMessages(const QString& language)
{
    try {
        if (!m_MessageManager || !m_Environment)
            return;
        const QString code = language.left(2);
        // Compared by the two-letter code, so "de" and "de_DE" count as the same language and the
        // files are not read again. This makes it cheap that selectLanguage calls this method on
        // every run.
        if (m_MessageManager->getMessageDatabaseLanguage() == code)
            return;
        m_MessageManager->setMessageDatabaseLanguage(code);
        const QString folder = m_Environment->messagesPath();
        QString text = QStringLiteral("\n") + QStringLiteral("Loading %1 messages from %2. \n").arg(code, folder);
        QStringList missing;
        {
            // The write lock covers clearing and refilling together, so a reader in another thread
            // sees either the old entries or the complete new ones, never the gap between. The
            // enclosing block ends the lock before the missing files are reported.
            QReadWriteLock* lock = m_MessageManager->messageDatabaseLock();
            QWriteLocker locker(lock);
            m_MessageManager->clearMessageDatabase();
            for (const char* prefix : g_MessageDatabasePrefixes) {
                const QString path = folder + QLatin1String(prefix) + code + QStringLiteral(".ts");
                const QString chosen = messageDatabaseFile(folder, QLatin1String(prefix), code);
                if (chosen.isEmpty()) {
                    text += QStringLiteral("   >>> File %1 not found.").arg(path) + QStringLiteral("\n");
                    missing.append(path);
                    continue;
                }
                // Happens when the English file steps in for the wanted one. For the code "en"
                // both names are the same, so that language is either found or listed as missing.
                if (chosen != path)
                    text += QStringLiteral("   >>> File %1 not found, %2 used.").arg(path, chosen) + QStringLiteral("\n");
                m_MessageManager->appendMessageDatabase(chosen);
            }
        }
        // Reported outside the lock: the report itself looks the identifier up.
        for (const QString& path : missing)
            CVeltranoMessageHandler::instance()->appendMessage(VT_FileNotFound, this, place("loadMessages"),
                                                               QStringLiteral("FILE"), path);
        text += QStringLiteral("   Message database has %1 entries.").arg(m_MessageManager->getMessageDatabase()->count());
        logInfo(text);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, place("loadMessages"));
    }
}

// Returns an installed translator that the caller owns and later gives to removeTranslator, or
// null after logging the failure. "Veltrano_" with "de" looks for Veltrano_de.qm in the
// translations folder. QTranslator::load also tries shorter names, cutting at underscores and
// dots, so "Veltrano_de_AT" can be served by Veltrano_de.qm. Without an environment, the folder of
// a temporary default environment is used.
QTranslator* CVeltranoLifetimeManager::installTranslator(const QString& fileName)
{
    const QString folder = m_Environment ? m_Environment->translationsPath() : CApplicationEnvironment().translationsPath();
    auto* translator = new QTranslator();
    bool loaded = translator->load(fileName, folder, QString(), QStringLiteral(".qm"));
    // Debian installs Qt's own translations into Qt's folder.
    if (!loaded && fileName.startsWith(QLatin1String("qt_")))
        loaded = translator->load(fileName, QLibraryInfo::location(QLibraryInfo::TranslationsPath), QString(),
                                  QStringLiteral(".qm"));
    if (!loaded) {
        CApplicationLog::instance()->error(QStringLiteral("Loading translation %1 from %2 failed.").arg(fileName, folder),
                                           QStringLiteral("CVeltranoLifetimeManager::installTranslator"));
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

// English needs no file, because selectLanguage installs no translators for "en" and shows the
// texts of the source. For other languages the two letters after the first underscore count:
// Veltrano_de_DE.qm gives "de_DE", then "de". Just the program's own file is looked for; the
// library translations may still be missing.
bool CVeltranoLifetimeManager::isLanguageAvailable(const QString& language)
{
    const QString code = language.left(2);
    if (code == QLatin1String("en"))
        return true;
    const QString folder = m_Environment ? m_Environment->translationsPath() : CApplicationEnvironment().translationsPath();
    const QStringList files = QDir(folder).entryList({QStringLiteral("Veltrano_*.qm")}, QDir::Files);
    for (const QString& file : files) {
        if (file.mid(file.indexOf(QLatin1Char('_')) + 1).left(2) == code)
            return true;
    }
    return false;
}

bool CVeltranoLifetimeManager::isLanguageUnset()
{
    const QSettings* const store = m_StandardOptions ? m_StandardOptions->settings() : nullptr;
    if (!store)
        return true;
    // A separate object is opened on the same file because an open group belongs to the QSettings
    // object: the key is looked up from the root even if the shared object is inside a group.
    // Without a store there can be no choice, which counts as unset.
    const QSettings file(store->fileName(), QSettings::IniFormat);
    return file.value(QStringLiteral("Preferences/Language"), QString()).toString().isEmpty();
}

// Example: on a system set to "fr_FR" the code is "fr"; if a Veltrano_fr file exists, the language
// option becomes "fr", otherwise it keeps its value. The flag from the start is needed besides
// isLanguageUnset, since the file may meanwhile contain the written default. It is cleared at
// once, so that a later call does not replace the user's choice on its account.
void CVeltranoLifetimeManager::chooseFirstStartLanguage()
{
    if (!m_StandardOptions || !(isLanguageUnset() || m_LanguageUnsetAtStart))
        return;
    m_LanguageUnsetAtStart = false;
    const QString code = QLocale::system().name().left(2);
    if (code != QLatin1String("en") && isLanguageAvailable(code))
        m_StandardOptions->getPreferencesLanguage()->setValue(code);
}

void CVeltranoLifetimeManager::removeTranslator(QTranslator* translator)
{
    // A slot of m_Translators is null after a switch to English and when a file could not be
    // loaded, so null is an ordinary argument here.
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// The path of every language change, at start-up and from the option. Translators are exchanged
// first, since the later steps fetch their texts through them; then follow the messages, the
// plug-ins, the window, the docks and the undo texts. Parts that do not exist yet are skipped,
// which allows the call before the main window is built.
void CVeltranoLifetimeManager::selectLanguage(const QString& language)
{
    try {
        // Numbers keep a decimal point whatever the language.
        QLocale::setDefault(QLocale::c());
        // The old translators go before new ones come. Left installed, they would supply texts
        // that the new language lacks, and a switch to English, which installs none, would change
        // nothing. The loop variable is a reference, so the assignment clears the member itself.
        for (QTranslator*& translator : m_Translators) {
            removeTranslator(translator);
            translator = nullptr;
        }
        const QString folder = m_Environment ? m_Environment->translationsPath() : QString();
        logInfo(QStringLiteral("Loading %1 translations from %2.").arg(language, folder));
        if (language != QLatin1String("en")) {
            for (int i = 0; i < 5; ++i)
                m_Translators[i] = installTranslator(QLatin1String(g_TranslationPrefixes[i]) + language);
        }
        loadMessages(language);
        if (m_PluginManager) {
            m_PluginManager->prepareLanguageChange(language);
            m_PluginManager->applyLanguageChange();
        }
        if (m_MainWindow) {
            // Keeps the window from emitting its own signals while its texts are replaced. The
            // earlier state is put back rather than false, so a block set by a caller further out
            // stays in force.
            const bool blocked = m_MainWindow->blockSignals(true);
            m_MainWindow->retranslateUi();
            m_MainWindow->blockSignals(blocked);
        }
        if (m_DockManager)
            m_DockManager->retranslateDockWidgets();
        if (m_UndoStack) {
            renewUndoCommandTexts(m_UndoStack);
            // QUndoStack emits these signals when its position changes, not when the text of a
            // command is replaced. They are emitted by hand so that undo and redo actions
            // connected to them show the new language at once.
            emit m_UndoStack->undoTextChanged(m_UndoStack->undoText());
            emit m_UndoStack->redoTextChanged(m_UndoStack->redoText());
        }
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, place("selectLanguage"));
    }
}

// ------------------------------------------------------------------- slots

void CVeltranoLifetimeManager::process_localeChanged()
{
}

void CVeltranoLifetimeManager::process_preferencesLanguage_valueChanged(QObject*, QString newValue, QString)
{
    selectLanguage(newValue);
}

// Matches the fixed set of actions with the current list. With three names and five actions, the
// last two are hidden; an empty name hides its action too. The text shows the file name alone, so
// "/jobs/a.job" becomes "   a.job", while the tool tip keeps the full path to tell files of the
// same name apart.
void CVeltranoLifetimeManager::process_mostRecentlyUsedFileNamesChanged()
{
    for (int i = 0; i < m_MostRecentlyUsedActions.size(); ++i) {
        QAction* action = m_MostRecentlyUsedActions.at(i);
        const QString name = i < m_MostRecentlyUsedList->count() ? m_MostRecentlyUsedList->at(i) : QString();
        action->setVisible(!name.isEmpty());
        if (name.isEmpty())
            continue;
        action->setText(QStringLiteral("   ") + QFileInfo(name).fileName());
        action->setToolTip(name);
    }
}

void CVeltranoLifetimeManager::process_autoSaveExecuteOnTimerActiveChanged(QObject*, bool, bool)
{
    autoSaveUpdate();
}

void CVeltranoLifetimeManager::process_autoSaveExecuteOnTimerPeriodChanged(QObject*, int, int)
{
    autoSaveUpdate();
}

void CVeltranoLifetimeManager::process_viewContextChanged(QWidget* current, QWidget* previous)
{
    runStep(this, "process_viewContextChanged", [&] { followActiveView(current, previous); });
}

void CVeltranoLifetimeManager::on_action_fileMostRecentlyUsed_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    runStep(this, "on_action_fileMostRecentlyUsed_triggered", [this] {
        // sender() is valid while the slot is running, and the step is executed within it, so the
        // lambda still gets the action that was triggered.
        const auto* action = qobject_cast<QAction*>(sender());
        if (!action || !m_ContextManager)
            return;
        const int index = action->data().toInt();
        // The index stems from the creation of the action, while the list may be shorter by now,
        // so it is checked against the current count before it is used.
        if (index >= 0 && index < m_MostRecentlyUsedList->count())
            loadFile(m_ContextManager->getControllerContext(), m_MostRecentlyUsedList->at(index));
    });
}

// If several plug-ins offer a custom user interface, the first in the plug-in manager's list is
// used and the others are ignored here. Null is a normal result and means that the main window
// builds its own menus and tool bars.
ICustomUiPlugin* CVeltranoLifetimeManager::getCustomUiPlugin() const
{
    if (!m_PluginManager)
        return nullptr;
    const QList<ICustomUiPlugin*> plugins = m_PluginManager->getCustomUiPlugins();
    return plugins.isEmpty() ? nullptr : plugins.first();
}

// The custom-user-interface plug-in may build the menu bar and the tool bars
// instead of the main window; what it throws leaves the rest of the start-up.
void CVeltranoLifetimeManager::createMenuAndToolBars()
{
    ICustomUiPlugin* customUi = getCustomUiPlugin();
    if (!customUi) {
        m_MainWindow->createMenuBar();
        m_MainWindow->createToolBars();
        return;
    }
    // Guards each call into the plug-in separately, so that a failing initCustomUi does not
    // prevent the menu bar, nor a failing menu bar the tool bars. The place names the plug-in
    // interface instead of this class, so the report points to where the exception came from. A
    // custom bar that fails is not replaced by the standard one.
    const auto build = [this](const char* placeName, const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& exception) {
            CVeltranoMessageHandler::instance()->appendException(this, QLatin1String(placeName),
                                                                 QString::fromLocal8Bit(exception.what()));
        } catch (...) {
            CVeltranoMessageHandler::instance()->appendException(this, QLatin1String(placeName));
        }
    };
    build("ICustomUiPlugin::initCustomUi()", [customUi] { customUi->initCustomUi(); });
    build("ICustomUiPlugin::createCustomMenuBar()", [&] {
        if (customUi->hasCustomMenuBar())
            customUi->createCustomMenuBar(m_MainWindow);
        else
            m_MainWindow->createMenuBar();
    });
    build("ICustomUiPlugin::createCustomToolBars()", [&] {
        if (customUi->hasCustomToolBars())
            customUi->createCustomToolBars(m_MainWindow);
        else
            m_MainWindow->createToolBars();
    });
}

void CVeltranoLifetimeManager::updateMainWindowCaption()
{
    if (m_MainWindow)
        m_MainWindow->setWindowTitle(CUserInterfaceUtils::getMainWindowTitle());
}

void CVeltranoLifetimeManager::loadSettings()
{
    runStep(this, "loadSettings", [this] {
        chooseFirstStartLanguage();
        if (m_StandardOptions)
            m_StandardOptions->createDefaultFolders();
        // The list spells out the base type because the three pointers have different classes,
        // from which no common element type could be deduced. A null entry stands for options
        // whose creation did not get that far.
        for (TLV_Common::CApplicationOptions* options :
             std::initializer_list<TLV_Common::CApplicationOptions*>{m_GlobalOptions, m_StandardOptions, m_InputOptions})
            if (options)
                options->validate();
        if (!m_StandardOptions)
            return;
        QSettings* settings = m_StandardOptions->settings();
        if (m_ControllerList) {
            // A controller given on the command line takes the place of the stored list for this
            // run. saveSettings makes the same distinction, so the stored list survives unchanged.
            if (isOptionSet(m_CommandLineOptions->getControllerOption()))
                m_ControllerList->add(m_CommandLineParser.value(m_CommandLineOptions->getControllerOption()));
            else if (settings)
                m_ControllerList->loadSettings(settings);
        }
        // An option file that may not be used gives no controllers and no
        // recent files (its refusal is reported).
        if (!settings)
            return;
        settings->beginGroup(QStringLiteral("Settings"));
        settings->endGroup();
        settings->beginGroup(QStringLiteral("MostRecentlyUsedFileNames"));
        // Without the key the size is 0 and the list stays empty. saveSettings counts empty names
        // in the size but does not write them, so gaps are expected: a size of 3 with the keys 0
        // and 2 gives two names, in their stored order.
        const int size = settings->value(QStringLiteral("size"), 0).toInt();
        QStringList names;
        for (int i = 0; i < size; ++i) {
            const QString name = settings->value(QString::number(i), QString()).toString();
            if (!name.isEmpty())
                names.append(name);
        }
        settings->endGroup();
        *m_MostRecentlyUsedList << names;
        // Called directly because hasChanged is not connected yet: createInternalConnections runs
        // after loadSettings. Without the call the actions would keep their initial texts until
        // the list changes for the first time.
        process_mostRecentlyUsedFileNamesChanged();
    });
}

// Must run while the controller list and the options exist, so deInit calls it before the objects
// are destroyed. Without a usable option store nothing is saved.
void CVeltranoLifetimeManager::saveSettings()
{
    runStep(this, "saveSettings", [this] {
        QSettings* settings = m_StandardOptions ? m_StandardOptions->settings() : nullptr;
        if (!settings)
            return;
        // A controller named on the command line leaves the configured list alone.
        if (m_ControllerList && !isOptionSet(m_CommandLineOptions->getControllerOption())) {
            m_ControllerList->saveSettings(settings);
            m_ControllerList->saveConnectionState(settings);
        }
        settings->beginGroup(QStringLiteral("Settings"));
        settings->endGroup();
        settings->beginGroup(QStringLiteral("MostRecentlyUsedFileNames"));
        // Inside a group, an empty key removes all keys of that group. Without this, a list that
        // shrank from 8 to 5 names would leave the old keys 5 to 7 in the file.
        settings->remove(QString());
        const int count = m_MostRecentlyUsedList->count();
        settings->setValue(QStringLiteral("size"), count);
        for (int i = 0; i < count; ++i) {
            const QString name = m_MostRecentlyUsedList->at(i);
            if (!name.isEmpty())
                settings->setValue(QString::number(i), name);
        }
        settings->endGroup();
        // Writes the changes to the file now instead of leaving it to a later event loop pass or
        // the end of the settings object, as the application is shutting down.
        settings->sync();
    });
}





// Hands the request log options to Kovlink, at start-up with true. The file is removed first just
// if both the argument and the option say so: with false, the option to delete has no effect.
// Needs the options and the environment and does nothing without them.
void CVeltranoLifetimeManager::applyRequestLogOptions(bool deleteExisting)
{
    if (!m_StandardOptions || !m_Environment)
        return;
    // The library deletes the file it is given when asked to: only a start
    // may do that, a change of the options keeps what was logged so far.
    const bool deleteFirst = deleteExisting && m_StandardOptions->getRequestLogDeleteFirst()->getValue();
    // A negative size becomes 0 before the conversion. Converted directly, -1 would turn into the
    // largest unsigned value, 4294967295 with 32 bits.
    const auto maxSizeInMB = unsigned(qMax(0, m_StandardOptions->getRequestLogMaxSizeInMB()->getValue()));
    if (!m_StandardOptions->getRequestLogEnabled()->getValue()) {
        SetRequestLogFilename(nullptr, deleteFirst, maxSizeInMB);
        return;
    }
    const QString path = m_Environment->logPath() + QStringLiteral("request.log");
    if (deleteFirst && QFile::exists(path))
        QFile::remove(path);
    // The byte array made by toUtf8 is a temporary that lives until the end of this statement, so
    // the pointer is valid during the call and not afterwards.
    SetRequestLogFilename(path.toUtf8().constData(), deleteFirst, maxSizeInMB);
}
