// The measuring-device views plug-in as the program loads it: a start-up in a
// child process (see support/StartupScenario.h) with a copy of the built
// plug-in in its plug-in folder.
#include "support/PluginHome.h"
#include "support/StartupScenario.h"

#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QAction>
#include <QMenu>
#include <QMutex>

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

using Manager = CVeltranoLifetimeManager;

// "identifier|place|ERROR" of every plug-in report, with its sender.
class PluginReports : public QObject
{
public:
    PluginReports()
    {
        connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, this,
                [this](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                       TLV_Common::TMessageParameters parameters) {
                    if (!identifier.startsWith(QLatin1String("PLG_")))
                        return;
                    QMutexLocker locker(&m_Mutex);
                    m_Lines << identifier + QLatin1Char('|') + caller + QLatin1Char('|')
                                   + parameters.value(QStringLiteral("ERROR")).toString();
                    m_Senders << sender;
                },
                Qt::DirectConnection);
    }
    QStringList lines() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_Lines;
    }
    QList<QObject*> senders() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_Senders;
    }

private:
    mutable QMutex m_Mutex;
    QStringList m_Lines;
    QList<QObject*> m_Senders;
};

QObject* qmdPlugin()
{
    for (QObject* root : Manager::getPluginManager()->getPlugins())
        if (qstrcmp(root->metaObject()->className(), "CQmdViewsPlugin") == 0)
            return root;
    return nullptr;
}

QMenu* menuTitled(QWidget* window, const QString& title)
{
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (menu->title() == title)
            return menu;
    return nullptr;
}

QString settingsFile(const QString& home)
{
    return StartupScenario::documents(home) + QStringLiteral("Config/QmdPlugins.ini");
}

} // namespace

STARTUP_SCENARIO(QmdViewsPluginJoinsTheProgram)
{
    PluginReports reports;
    Manager::instance()->initPrepare();
    QObject* plugin = qmdPlugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(qobject_cast<ITelvorPlugin*>(plugin)->getName(), QStringLiteral("QMD Views Plugin"));

    CMainWindow* window = Manager::instance()->getMainWindow();
    ASSERT_TRUE(window);
    QMenu* submenu = menuTitled(window, QStringLiteral("QMD Views Plugin"));
    ASSERT_TRUE(submenu);
    QStringList entries;
    for (QAction* action : submenu->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{"&About...", "Enter QMD data IP address...", "Enter local IP address...",
                                    "Export to CSV file...", "Show AScan...", "Show BScan...",
                                    "Show measured data...", "Start", "Stop"}));

    // The settings file of this start holds equal CSV characters.
    const QStringList lines = reports.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("PLG_Error|QmdViewsPlugin::CQmdViewsPlugin::loadSettings|CSV control "
                                            "chars are matching"));
    EXPECT_EQ(reports.senders().first(), plugin);
    // Closing writes the settings back.
    Manager::getPluginManager()->deinit();
    Manager::instance()->process_mainWindowDestroying(window);
}

TEST(QmdViewsPluginInTheProgram, LoadsShowsItsMenuAndReportsIntoTheMessageView)
{
    PluginHome home;
    ASSERT_TRUE(PluginHome::copy(QStringLiteral(VELTRANO_QMD_VIEWS_PLUGIN), home.addFolder()));
    const QString config = StartupScenario::documents(home.path()) + QStringLiteral("Config");
    QDir().mkpath(config);
    QFile settings(settingsFile(home.path()));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\ncsvDelimiterChar=\";\"\ncsvDecimalChar=\";\"\n");
    settings.close();

    const StartupScenario::Result result = home.run("QmdViewsPluginJoinsTheProgram");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_THAT(home.log().toStdString(), HasSubstr("\n      libQmdViewsPlugin.so"
                                                    "\n         Name     : QMD Views Plugin"
                                                    "\n         Version  : 1.1"
                                                    "\n         Author   : Quorvale"));
    // Closing wrote the settings back, the hand-written characters kept.
    const QString written = StartupScenario::readText(settingsFile(home.path()));
    EXPECT_THAT(written.toStdString(), HasSubstr("maximumSampleCount=100000"));
    EXPECT_THAT(written.toStdString(), HasSubstr("csvDecimalChar"));
}
