#pragma once

#include "support/TestHost.h"

#include "Veltrano3/interfaces/IActionProvider.h"
#include "Veltrano3/interfaces/IExtendedSetLanguage.h"
#include "Veltrano3/interfaces/IPluginHost.h"
#include "Veltrano3/interfaces/IQmdViewsPlugin.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

// The built plug-in module, loaded once per process as the program loads it
// and reached only through its interfaces (the test binary's linked copy of
// the classes is another one). Each test hands over a host of its own with a
// fresh documents folder; the settings are put back to their defaults after
// each test, since the one plug-in object keeps what it read.
class LoadedPlugin : public ::testing::Test
{
public:
    static QObject* root()
    {
        static QPluginLoader loader(QStringLiteral(QMD_VIEWS_PLUGIN_MODULE));
        return loader.instance();
    }
    static ITelvorPlugin* telvor() { return qobject_cast<ITelvorPlugin*>(root()); }
    static IPluginHost* pluginHost() { return qobject_cast<IPluginHost*>(root()); }
    static IActionProvider* actions() { return qobject_cast<IActionProvider*>(root()); }
    static IExtendedSetLanguage* language() { return qobject_cast<IExtendedSetLanguage*>(root()); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(root()) << "plug-in not loaded";
        ASSERT_TRUE(documents.isValid());
        host = std::make_unique<TestHost>(documents.path() + QLatin1Char('/'));
    }

    // The plug-in goes back to the default settings and keeps a host that
    // outlives every test: its message handler holds on to the last one.
    void TearDown() override
    {
        static QTemporaryDir defaults;
        static TestHost idle(defaults.path() + QLatin1Char('/'));
        const int ideal = QThread::idealThreadCount();
        const QByteArray threads = QByteArray::number(ideal < 4 ? 1 : qMin(ideal / 2, 4));
        writeSettingsTo(idle.getDocumentsPath(),
                        "[Settings]\nimageDecoderThreads=" + threads + "\ncsvDelimiterChar=\",\"\ncsvDecimalChar=.\n"
                        "fitImageToWindow=true\nshowState=false\nsaveImages=false\nimageFileBaseName=QmdImage_\n"
                        "imageFileExtension=png\nimageFileDigits=6\nimageHorizontalFlip=false\n"
                        "imageVerticalFlip=false\nimageRotation=0\n"
                        "[UDPConnection]\nLocalIpPort=5006\nQmdDataIpPort=5004\n"
                        "[MeasuredDataView]\nmaximumSampleCount=100000\n");
        pluginHost()->setPluginHost(&idle);
    }

    QString docs() const { return host->getDocumentsPath(); }
    QString settingsFile() const { return docs() + QStringLiteral("Config/QmdPlugins.ini"); }

    static void writeSettingsTo(const QString& documentsPath, const QByteArray& content)
    {
        QDir().mkpath(documentsPath + QStringLiteral("Config"));
        QFile file(documentsPath + QStringLiteral("Config/QmdPlugins.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // QSettings reads a file again only when its size or time changed: two
        // settings of one size written within a millisecond would read as one.
        static int writes = 0;
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(++writes), QFileDevice::FileModificationTime));
    }
    void writeSettings(const QByteArray& content) { writeSettingsTo(docs(), content); }

    // Hands the host over; what loading reports lands in host->messages.
    void handOver() { pluginHost()->setPluginHost(host.get()); }

    QAction* action(const QString& key)
    {
        return actions()->getActions().value(QStringLiteral("QMD Views Plugin::") + key);
    }

    QTemporaryDir documents;
    std::unique_ptr<TestHost> host;
};
