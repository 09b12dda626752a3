// The built plug-in as the program's plug-in manager meets it: identity,
// interfaces, the host hand-over and the views it hands out.
#include "support/LoadedPlugin.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <gmock/gmock.h>

namespace {

// Every "section/key=value" of an INI file as Python's configparser reads it.
QStringList readWithConfigParser(const QString& path)
{
    // Python reads the file so that the check does not lean on Qt's own INI reader. Two settings
    // of the parser matter: interpolation is off, so a percent sign in a value stays as it is, and
    // optionxform = str keeps the case of the keys, which configparser would otherwise turn to
    // lower case.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser, sys\n"
                                 "p = configparser.ConfigParser(interpolation=None)\n"
                                 "p.optionxform = str\n"
                                 "p.read(sys.argv[1], encoding='utf-8')\n"
                                 "for s in p.sections():\n"
                                 "    for k, v in p.items(s):\n"
                                 "        print(s + '/' + k + '=' + v)\n"),
                  path});
    // A failure comes back as a single entry holding Python's error text. It matches no expected
    // key, so the caller's comparison fails and prints the reason. A program that cannot be
    // started ends up here too, since waitForFinished then returns false.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {QStringLiteral("python failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// As std::string the values can be compared with plain literals in the gMock matchers and are
// printed readably on failure.
std::vector<std::string> texts(const QStringList& values)
{
    std::vector<std::string> result;
    for (const QString& value : values)
        result.push_back(value.toStdString());
    return result;
}

} // namespace

using PluginInterfaces = LoadedPlugin;

// The loader here is a second one for the module the fixture has loaded. Loaders of the same file
// share one root object, which is why the instance has to equal root().
TEST_F(PluginInterfaces, AnswersTheProgramsIdentifiersAsOneInstance)
{
    QPluginLoader loader(QStringLiteral(QMD_VIEWS_PLUGIN_MODULE));
    // The metadata is embedded in the module and can be read before instance() is called, so these
    // two values are checked without creating the plug-in object.
    EXPECT_EQ(loader.metaData().value(QStringLiteral("IID")).toString(), QStringLiteral("telvor.ITelvorPlugin/1.5"));
    EXPECT_EQ(loader.metaData().value(QStringLiteral("className")).toString(), QStringLiteral("CQmdViewsPlugin"));
    QObject* object = loader.instance();
    ASSERT_TRUE(object);
    // A second call must hand back the existing object; a new one would split the plug-in's state
    // in two.
    EXPECT_EQ(loader.instance(), object);
    EXPECT_EQ(object, root());
    // qt_metacast compares names character by character, so the space before the slash in the host
    // identifier belongs to it. Tidying it away on one side alone would make the cast return null.
    for (const char* iid : {"telvor.ITelvorPlugin/1.5", "telvor.IPluginHost /1.0", "telvor.IQmdViewsPlugin/1.0",
                            "telvor.widgets.IActionProvider/1.0", "telvor.widgets.IExtendedSetLanguage/1.0"})
        EXPECT_TRUE(object->qt_metacast(iid)) << iid;
    // The spelling without the space must not be answered, which pins the odd one as the one in
    // use.
    EXPECT_FALSE(object->qt_metacast("telvor.IPluginHost/1.0"));

    ITelvorPlugin* plugin = telvor();
    EXPECT_EQ(plugin->getName(), QStringLiteral("QMD Views Plugin"));
    EXPECT_EQ(plugin->getVersion(), QStringLiteral("1.1"));
    EXPECT_EQ(plugin->getCompany(), QStringLiteral("Quorvale"));
    // The closing year is worked out when the test runs, so the plug-in has to build it from the
    // current date; a fixed year would fail after the next new year.
    EXPECT_EQ(plugin->getCopyright(), QStringLiteral("2019..%1").arg(QDate::currentDate().year()));
    EXPECT_TRUE(plugin->hasGuiWidgets());
    EXPECT_TRUE(plugin->canClose());
    auto* qmd = qobject_cast<IQmdViewsPlugin*>(object);
    ASSERT_TRUE(qmd);
    // With no controller chosen the handle has all 32 bits set. The same value is expected after
    // setActiveNode(7, 9), so the program's choice of a node must not leak into it.
    EXPECT_EQ(qmd->getControllerHandle(), 0xFFFFFFFFu);
    plugin->setActiveNode(7, 9);
    EXPECT_EQ(qmd->getControllerHandle(), 0xFFFFFFFFu);
}

// The program exports its own symbols: a plug-in class exported under the
// same name as a program class would bind to the program's code.
TEST(PluginModule, ExportsOnlyTheQtPluginEntryPoints)
{
    QProcess nm;
    // The options restrict the output to the dynamic symbol table, leave out symbols the module
    // merely imports, and print bare names, one to a line.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral("-j"),
                                    QStringLiteral(QMD_VIEWS_PLUGIN_MODULE)});
    ASSERT_TRUE(nm.waitForFinished(30000) && nm.exitCode() == 0) << nm.readAllStandardError().toStdString();
    QStringList symbols;
    for (const QString& symbol : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        if (!symbol.startsWith(QLatin1Char('_')))
            symbols << symbol;
    // The order in the symbol table has no meaning, so the names are compared without it. Both
    // entry points are needed by Qt to load the module.
    EXPECT_THAT(texts(symbols), testing::UnorderedElementsAre("qt_plugin_instance", "qt_plugin_query_metadata"));
}

// The program loads the module at each start: OpenCV's image codecs and the
// DICOM libraries behind them are opened only by the first save.
TEST(PluginModule, LoadsNoImageCodecs)
{
    QProcess ldd;
    // ldd follows dependencies of dependencies, so a codec library pulled in by some other library
    // would be listed as well.
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(QMD_VIEWS_PLUGIN_MODULE)});
    ASSERT_TRUE(ldd.waitForFinished(30000) && ldd.exitCode() == 0) << ldd.readAllStandardError().toStdString();
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    // The core library has to be there: this shows that the list was really filled, without which
    // the two negative checks below would pass on empty output.
    EXPECT_THAT(libraries.toStdString(), testing::HasSubstr("libopencv_core"));
    EXPECT_THAT(libraries.toStdString(), testing::Not(testing::HasSubstr("libopencv_imgcodecs")));
    EXPECT_THAT(libraries.toStdString(), testing::Not(testing::HasSubstr("libgdcm")));
}

TEST_F(PluginInterfaces, TheHandOverWritesTheSettingsFileAndTheImagesFolder)
{
    handOver();
    // A first start without a settings file is normal and must not bother the user with a message.
    EXPECT_TRUE(host->messages.isEmpty());
    EXPECT_TRUE(QFileInfo(docs() + QStringLiteral("QmdImages")).isDir());
    const QStringList read = readWithConfigParser(settingsFile());
    QStringList keys;
    // Cut at the first equals sign, so a value that contains one itself does not disturb the key.
    for (const QString& entry : read)
        keys << entry.section(QLatin1Char('='), 0, 0);
    // configparser keeps the order of the file, while ElementsAre compares position by position;
    // sorting makes the check independent of the order of writing.
    keys.sort();
    // The list is complete in both directions: a new setting that is written to the file fails
    // here until it is added. The two CSV characters are absent because they are read but not
    // written.
    EXPECT_THAT(texts(keys),
                testing::ElementsAre("MeasuredDataView/maximumSampleCount", "Settings/fitImageToWindow",
                                     "Settings/imageDecoderThreads", "Settings/imageFileBaseName",
                                     "Settings/imageFileDigits", "Settings/imageFileExtension",
                                     "Settings/imageFilePath", "Settings/imageHorizontalFlip",
                                     "Settings/imageRotation", "Settings/imageVerticalFlip", "Settings/saveImages",
                                     "Settings/showState", "UDPConnection/LocalIpAddress",
                                     "UDPConnection/LocalIpPort", "UDPConnection/QmdDataIpAddress",
                                     "UDPConnection/QmdDataIpPort"));
    // The default leaves part of the machine to other work: fewer than 4 threads give 1 decoder, 4
    // give 2, 6 give 3, and from 8 on it stays at 4, as with 16, where half would be 8.
    const int ideal = QThread::idealThreadCount();
    const int threads = ideal < 4 ? 1 : qMin(ideal / 2, 4);
    // Whole entries are compared, so the spelling of the value counts too, such as true rather
    // than 1. Fifteen of the sixteen keys have a fixed or computable value; the local address
    // depends on the machine and is checked by itself below.
    for (const QString& expected :
         {QStringLiteral("MeasuredDataView/maximumSampleCount=100000"),
          QStringLiteral("Settings/fitImageToWindow=true"),
          QStringLiteral("Settings/imageDecoderThreads=%1").arg(threads),
          QStringLiteral("Settings/imageFileBaseName=QmdImage_"), QStringLiteral("Settings/imageFileDigits=6"),
          QStringLiteral("Settings/imageFileExtension=png"),
          QStringLiteral("Settings/imageFilePath=%1QmdImages/").arg(docs()),
          QStringLiteral("Settings/imageHorizontalFlip=false"), QStringLiteral("Settings/imageRotation=0"),
          QStringLiteral("Settings/imageVerticalFlip=false"), QStringLiteral("Settings/saveImages=false"),
          QStringLiteral("Settings/showState=false"), QStringLiteral("UDPConnection/LocalIpPort=5006"),
          QStringLiteral("UDPConnection/QmdDataIpAddress=10.0.0.5"),
          QStringLiteral("UDPConnection/QmdDataIpPort=5004")})
        EXPECT_TRUE(read.contains(expected)) << expected.toStdString();
    // The local address is one of this host's in the device network, or none.
    const QString local = read.filter(QStringLiteral("UDPConnection/LocalIpAddress=")).value(0).section('=', 1);
    EXPECT_TRUE(local.isEmpty() || local.startsWith(QLatin1String("10."))) << local.toStdString();
}

TEST_F(PluginInterfaces, OffersItsViewsUnderTheirIdentifiers)
{
    handOver();
    ITelvorPlugin* plugin = telvor();
    // The actions and the identifiers must come in the same order, B-scan, A-scan, measured data,
    // with each action carrying its view's identifier in the UUID property.
    const QList<QAction*> viewActions = plugin->getGuiWidgetActions();
    ASSERT_EQ(viewActions.size(), 3);
    EXPECT_EQ(viewActions.at(0)->property("UUID").toUuid(), BScanViewId);
    EXPECT_EQ(viewActions.at(1)->property("UUID").toUuid(), AScanViewId);
    EXPECT_EQ(viewActions.at(2)->property("UUID").toUuid(), MeasuredDataViewId);
    EXPECT_EQ(plugin->getGuiWidgetIds(), (QList<QUuid>{BScanViewId, AScanViewId, MeasuredDataViewId}));

    // Counting all widgets of the application shows that an unknown identifier builds nothing at
    // all, not even a hidden widget that nobody would delete.
    const int widgetsBefore = QApplication::allWidgets().size();
    EXPECT_EQ(plugin->getGuiWidget(QUuid::createUuid()), nullptr);
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);

    for (const QUuid& id : {BScanViewId, AScanViewId, MeasuredDataViewId}) {
        // A QPointer turns null when its widget is destroyed, which is how the check after closing
        // can tell deletion from mere hiding.
        QPointer<QWidget> view = plugin->getGuiWidget(id);
        ASSERT_TRUE(view);
        // While the view lives, asking again gives the same widget and not a second copy.
        EXPECT_EQ(plugin->getGuiWidget(id), view.data());
        view->show();
        view->close();
        // Deletion on closing is a posted event, and no event loop runs in this test, so it has to
        // be delivered by hand. Without this line the view would still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(view);
        // After the deletion a new view must be made. If the plug-in held on to the old pointer,
        // it would be returned here and used by the close below after its object was gone.
        QWidget* next = plugin->getGuiWidget(id);
        ASSERT_TRUE(next);
        next->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PluginInterfaces, NamesItsActionsForTheProgramsMenus)
{
    handOver();
    // The keys consist of the plug-in's name, two colons and the action's own name. The spaces and
    // the three dots of the show actions are part of their keys, so changing such a name also
    // changes how the action is found.
    const QStringList keys = actions()->getActions().keys();
    EXPECT_THAT(texts(keys), testing::UnorderedElementsAre(
                                 "QMD Views Plugin::setLocalIpAddress", "QMD Views Plugin::setQmdDataIpAddress",
                                 "QMD Views Plugin::startProcessing", "QMD Views Plugin::stopProcessing",
                                 "QMD Views Plugin::exportToCSV", "QMD Views Plugin::showAboutBox",
                                 "QMD Views Plugin::Show BScan...", "QMD Views Plugin::Show AScan...",
                                 "QMD Views Plugin::Show measured data..."));
    // The ampersand marks the keyboard mnemonic and is not displayed.
    EXPECT_EQ(action(QStringLiteral("showAboutBox"))->text(), QStringLiteral("&About..."));
}
