/*
 * Keeps a plug-in's identity, host and current context, and builds its menu, its action map and
 * its translations from them. getMenu() and getActions() gather the actions through virtual calls,
 * so a derived class adds views by overriding these and filling m_ViewActions. setPluginInfo() has
 * to come before getMenu(), because without a name no menu is made. A language change takes two
 * steps: prepareLanguangeChange() swaps the translator, then applyLanguangeChange() sets the texts
 * again. The functions for menu, actions, host and language pass exceptions to
 * CPluginMessageHandler instead of the caller.
 */
#include "VeltranoPlugins/QmdViewsPlugin/plugin/VeltranoPluginBase.h"

#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "Veltrano3/interfaces/IApplicationInfo.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTranslator>

namespace {

// An empty path stays empty, because a separator alone would turn it into the root folder.
QString withSeparator(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

} // namespace

// The action is a member and also a child of this object. Members are destroyed before the QObject
// base, so the action has left the list of children by then and is not deleted twice.
CVeltranoPluginBase::CVeltranoPluginBase(QObject* parent) : QObject(parent), m_AboutAction(this) {}

CVeltranoPluginBase::~CVeltranoPluginBase()
{
    // The action is a member and outlives this body, so it lets go of any menu before the menu is
    // deleted.
    m_AboutAction.setMenu(nullptr);
    delete m_Menu;
    m_Menu = nullptr;
    m_Host = nullptr;
    if (m_Translator) {
        // Taken out of the application before it is deleted, so that no text lookup reaches a dead
        // translator.
        QCoreApplication::removeTranslator(m_Translator);
        delete m_Translator;
    }
}

QString CVeltranoPluginBase::baseCaller(const char* method) const
{
    // For a plug-in named X and the method getMenu this gives X::CVeltranoPluginBase::getMenu().
    // arg() works on the literal only, so a percent sign in the name is left alone.
    return m_Name + QStringLiteral("::CVeltranoPluginBase::%1()").arg(QLatin1String(method));
}

// The action stays the property of this object. An override may return null to leave the about
// entry out; getMenu() and getActions() both test for that.
QAction* CVeltranoPluginBase::getAboutAction()
{
    return &m_AboutAction;
}

void CVeltranoPluginBase::translateMenuActions()
{
    m_AboutAction.setText(tr("&About..."));
}

void CVeltranoPluginBase::showAboutBox()
{
    QMessageBox box(QMessageBox::NoIcon, m_Name + QLatin1Char(' ') + m_Version, QString(), QMessageBox::Ok, nullptr,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(Qt::RichText);
    // The box shows rich text, so the fields are escaped, or a '<' in a name would be read as a
    // tag. The four texts are filled in by one call of arg(), so a "%2" inside the name is not
    // replaced in turn.
    box.setText(QStringLiteral("<H1>%1 Version %2</H1><p>%3</p><p>%4</p>")
                    .arg(m_Name.toHtmlEscaped(), m_Version.toHtmlEscaped(),
                         tr("Copyright %1 %2").arg(m_Copyright.toHtmlEscaped(), m_Company.toHtmlEscaped()),
                         tr("Made by %1").arg(m_Author.toHtmlEscaped())));
    box.exec();
}

void CVeltranoPluginBase::onAboutTriggered()
{
    showAboutBox();
}

void CVeltranoPluginBase::setPluginInfo(const QString& name, const QString& version, const QString& author,
                                        const QString& company, const QString& copyright)
{
    m_Name = name;
    m_Version = version;
    m_Author = author;
    m_Company = company;
    m_Copyright = copyright;
}

// Does nothing here; the texts change through prepareLanguangeChange() and applyLanguangeChange().
void CVeltranoPluginBase::setLanguage(const QString&) {}

void CVeltranoPluginBase::setActiveController(quint32 controllerHandle)
{
    if (m_ContextController.load() != HController(controllerHandle))
        m_ContextController.store(HController(controllerHandle));
}

void CVeltranoPluginBase::setActiveNode(quint32 controllerHandle, quint32 nodeHandle)
{
    // Goes through the virtual function, so an override of setActiveController() also learns of a
    // controller that comes with a node.
    setActiveController(controllerHandle);
    if (m_ContextNode != HNodeObject(nodeHandle))
        m_ContextNode = HNodeObject(nodeHandle);
}

void CVeltranoPluginBase::setActiveView(QObject* view)
{
    if (m_ViewContext != view)
        m_ViewContext = view;
}

// Follows the order of the map's keys, as getGuiWidgetIds() does, so equal positions in the two
// lists belong to the same view.
QList<QAction*> CVeltranoPluginBase::getGuiWidgetActions()
{
    return m_ViewActions.values();
}

QList<QUuid> CVeltranoPluginBase::getGuiWidgetIds()
{
    return m_ViewActions.keys();
}

QWidget* CVeltranoPluginBase::getGuiWidget(const QUuid&)
{
    return nullptr;
}

// Reuses the one menu, so a pointer handed out earlier stays valid. clear() deletes the
// separators, which the menu owns, but not the view actions, which it does not. Null is returned
// as long as the plug-in has no name.
QMenu* CVeltranoPluginBase::createOrClearMenu()
{
    if (m_Menu)
        m_Menu->clear();
    else if (!m_Name.isEmpty())
        m_Menu = new QMenu(m_Name);
    return m_Menu;
}

QMenu* CVeltranoPluginBase::getMenu()
{
    try {
        if (!createOrClearMenu())
            return nullptr;
        if (hasGuiWidgets())
            for (QAction* action : getGuiWidgetActions())
                if (action) {
                    m_Menu->addAction(action);
                    m_Menu->addSeparator();
                }
        if (QAction* about = getAboutAction())
            m_Menu->addAction(about);
        // Runs after the menu is filled; the entries follow, since a menu shows the current text
        // of its actions.
        translateMenuActions();
        return m_Menu;
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(baseCaller("getMenu"));
    }
    return nullptr;
}

void CVeltranoPluginBase::prepareLanguangeChange(const QString& language)
{
    try {
        installTranslator(language, m_Name);
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(baseCaller("prepareLanguangeChange"));
    }
}

void CVeltranoPluginBase::applyLanguangeChange()
{
    try {
        translateMenuActions();
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(baseCaller("applyLanguangeChange"));
    }
}

void CVeltranoPluginBase::setPluginHost(QObject* host)
{
    try {
        m_Host = host;
        CPluginMessageHandler::instance()->setPluginObject(this);
        // Marks each action with the id of its view, so that code holding only the action can find
        // the view.
        for (auto it = m_ViewActions.constBegin(); it != m_ViewActions.constEnd(); ++it)
            if (it.value())
                it.value()->setProperty("UUID", QVariant::fromValue(it.key()));
        // A second call of setPluginHost() adds no second connection, which would open the about
        // box twice for one click.
        connect(&m_AboutAction, &QAction::triggered, this, &CVeltranoPluginBase::showAboutBox, Qt::UniqueConnection);
        // The qualified call sets only the about text and does not run an override in a derived
        // class.
        CVeltranoPluginBase::translateMenuActions();
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(baseCaller("setPluginHost"));
    }
}

QMap<QString, QAction*> CVeltranoPluginBase::getActions()
{
    QMap<QString, QAction*> actions;
    try {
        if (hasGuiWidgets())
            for (QAction* action : getGuiWidgetActions())
                if (action)
                    actions.insert(QStringLiteral("%1::%2").arg(m_Name, action->text()), action);
        if (QAction* about = getAboutAction())
            actions.insert(QStringLiteral("%1::showAboutBox").arg(m_Name), about);
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(baseCaller("getActions"));
        // A partly filled map is dropped, so the caller gets either the whole map or an empty one.
        return QMap<QString, QAction*>();
    }
    return actions;
}

QString CVeltranoPluginBase::getDefaultDocumentsPath()
{
    QString path = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    path = withSeparator(path);
    return path + QCoreApplication::organizationName() + QDir::separator() + QCoreApplication::applicationName()
         + QDir::separator();
}

QString CVeltranoPluginBase::getDocumentsPath()
{
    QString path;
    // The cast gives null without a host and for a host lacking this interface; the default folder
    // is used then. The result ends with a separator in both cases.
    if (IApplicationInfo* info = qobject_cast<IApplicationInfo*>(m_Host))
        path = info->getDocumentsPath();
    // Every file name below is built by appending to this folder.
    return path.isEmpty() ? getDefaultDocumentsPath() : withSeparator(path);
}

// Removes the old translator before anything else. If the new file is missing or cannot be loaded,
// false is returned and the texts appear as written in the source.
bool CVeltranoPluginBase::installTranslator(const QString& language, const QString& baseName)
{
    try {
        if (m_Translator) {
            QCoreApplication::removeTranslator(m_Translator);
            delete m_Translator;
            m_Translator = nullptr;
        }
        // The source texts are English, so no translator is needed and having none counts as
        // success.
        if (language == QLatin1String("en"))
            return true;
        // With the base name X and the language de, the file looked for is X_de.
        const QString fileName = (baseName.isEmpty() ? m_Name : baseName) + QLatin1Char('_') + language;
        // Worked out at the first language other than English and then kept, so a documents folder
        // that changes later has no effect here.
        if (m_TranslationsPath.isEmpty())
            m_TranslationsPath = getDocumentsPath() + QStringLiteral("Plugins") + QDir::separator()
                               + QStringLiteral("Translations") + QDir::separator();
        if (!QDir(m_TranslationsPath).exists())
            return false;
        auto* translator = new QTranslator;
        // m_Translator is set only after both loading and installing have succeeded; otherwise the
        // new object is deleted below.
        if (translator->load(fileName, m_TranslationsPath) && QCoreApplication::installTranslator(translator)) {
            m_Translator = translator;
            return true;
        }
        delete translator;
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(baseCaller("installTranslator"));
    }
    return false;
}
