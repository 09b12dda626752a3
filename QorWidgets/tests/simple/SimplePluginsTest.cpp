/*
 * Loads the built Designer plug-in library and checks what each widget's plug-in reports to
 * Designer, the form text it offers and the state of the widget it creates. Each test gets its
 * plug-in from pluginOf, which gives null if the library or the name isn't found, so that is
 * asserted first. The loaded library is shared by all tests in the process, and an initialisation
 * made by one of them stays in force for those that follow.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPluginLoader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>


namespace {

// What a plug-in must report, compared letter for letter. The name serves three times: as the
// plug-in's name, as the class name of the created widget and, with .h added, as the include file.
struct PluginRow
{
    const char* name;
    const char* toolTip;
    const char* whatsThis;
};

const PluginRow g_Rows[] = {
    {"QorSimpleCheckBox", "An TELVOR widget to display controller-node-contents in a checkbox", "Qor CheckBox"},
    {"QorSimpleComboBox", "An TELVOR widget to display controller-node-contents in a combobox", "Qor ComboBox"},
    {"QorSimpleLineEdit", "An TELVOR widget to display controller-node-contents as strings", "Qor Line Edit"},
    {"QorSimpleLabel", "An TELVOR widget to display controller-node-contents as strings", "Qor Simple Label"},
    {"QorSimpleTextEdit", "An TELVOR widget to display controller-node-contents as strings", "Qor Text Edit"},
    {"QorSimpleIntSpinBox", "An TELVOR widget to display controller-node-contents as ints", "Qor Int-Spinbox Edit"},
    {"QorSimpleDoubleSpinBox", "An TELVOR widget to display controller-node-contents as doubles/floats",
     "Qor Double-Spinbox Edit"},
    {"QorSimpleSlider", "An TELVOR widget to display controller-node-contents as a slider", "Qor Slider"},
};

// The plug-in of a widget in the build tree's plug-in collection, as Designer loads it.
QDesignerCustomWidgetInterface* pluginOf(const QString& name)
{
    // Static, so the library is loaded at the first call and the returned plug-ins stay valid from
    // one test to the next.
    static QPluginLoader loader(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer/libQorWidgets.so"));
    // instance() is null if loading fails, and qobject_cast passes a null on, so one check covers
    // a missing library and one without the collection interface.
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    if (!collection)
        return nullptr;
    for (QDesignerCustomWidgetInterface* plugin : collection->customWidgets())
        if (plugin->name() == name)
            return plugin;
    return nullptr;
}

// The form Designer is given, written out in full.
QString templateOf(const QString& name)
{
    // arg() replaces each %1, so QorSimpleSlider gives the class QorSimpleSlider and the object
    // name QorSimpleSlider_1.
    return QStringLiteral("<ui language=\"c++\">\n"
                          "  <widget class=\"%1\" name=\"%1_1\"/>\n"
                          "  <customwidgets>\n"
                          "    <customwidget>\n"
                          "      <propertyspecifications>\n"
                          "        <stringpropertyspecification name=\"controllerProxy\" notr=\"true\" type=\"singleline\" />\n"
                          "        <stringpropertyspecification name=\"basePathProxy\" notr=\"true\" type=\"singleline\" />\n"
                          "        <stringpropertyspecification name=\"qorNodeName\" notr=\"true\" type=\"singleline\" />\n"
                          "      </propertyspecifications>\n"
                          "    </customwidget>\n"
                          "  </customwidgets>\n"
                          "</ui>\n")
        .arg(name);
}

TEST(SimplePluginsTest, RowsDescribeTheirWidgets)
{
    // Holds the XML files for xmllint and removes them when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const PluginRow& expected : g_Rows) {
        SCOPED_TRACE(expected.name);
        QDesignerCustomWidgetInterface* plugin = pluginOf(expected.name);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->name(), expected.name);
        EXPECT_EQ(plugin->group(), "Qor Simple Widgets");
        EXPECT_EQ(plugin->toolTip(), expected.toolTip);
        EXPECT_EQ(plugin->whatsThis(), expected.whatsThis);
        EXPECT_EQ(plugin->includeFile(), QString(expected.name) + ".h");
        EXPECT_FALSE(plugin->isContainer());
        // Compared as std::string, so that a mismatch is printed as readable text.
        EXPECT_EQ(plugin->domXml().toStdString(), templateOf(expected.name).toStdString());

        const QString path = dir.filePath(QString(expected.name) + ".xml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plugin->domXml().toUtf8());
        // Closing flushes the buffered text, which the other process has to find on disk.
        file.close();
        // Waits for xmllint and returns its exit code, which is 0 for well-formed XML. If the
        // program can't be started the result is negative, so the test needs xmllint installed.
        EXPECT_EQ(QProcess::execute("xmllint", {"--noout", path}), 0);

        // Owns the created widget and deletes it at the end of each round.
        QWidget parent;
        QWidget* widget = plugin->createWidget(&parent);
        // Made by the loaded library: its class is compared by name.
        EXPECT_STREQ(widget->metaObject()->className(), expected.name);
        EXPECT_EQ(widget->parentWidget(), &parent);
        // Without a proxy and a node the widget starts out disabled.
        EXPECT_FALSE(widget->isEnabled());
    }
}

// Inside Designer an unbound label shows its class name; elsewhere nothing.
TEST(SimplePluginsTest, DesignerLabelShowsItsClassName)
{
    QDesignerCustomWidgetInterface* plugin = pluginOf("QorSimpleLabel");
    ASSERT_NE(plugin, nullptr);
    QWidget parent;
    // An initialisation can't be taken back, so the empty text is checked only while none has
    // happened. When the tests are repeated in one process, this part is skipped from the second
    // round on.
    if (!plugin->isInitialized()) {
        EXPECT_TRUE(plugin->createWidget(&parent)->property("text").toString().isEmpty());
    }
    // From here on a newly created label shows its class name, even though no form editor is
    // passed.
    plugin->initialize(nullptr);
    EXPECT_EQ(plugin->createWidget(&parent)->property("text").toString(), "QorSimpleLabel");
}

} // namespace

namespace {

// The selectors offer only the proxy's name; the job selector is enabled from the start.
TEST(SimplePluginsTest, SelectorRowsOfferTheProxyNameOnly)
{
    // The two rows differ in more than their texts: the pen selector must start disabled, the job
    // selector enabled.
    const struct
    {
        const char* name;
        const char* toolTip;
        const char* whatsThis;
        bool enabled;
    } rows[] = {
        {"QorSimplePenSelector", "An TELVOR widget to display all pens on the controller and select one", "Qor PenSelector",
         false},
        {"QorSimpleJobSelector", "An TELVOR widget to display all jobs on the controller and select one", "Qor JobSelector",
         true},
    };
    for (const auto& expected : rows) {
        SCOPED_TRACE(expected.name);
        QDesignerCustomWidgetInterface* plugin = pluginOf(expected.name);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->group(), "Qor Simple Widgets");
        EXPECT_EQ(plugin->toolTip(), expected.toolTip);
        EXPECT_EQ(plugin->whatsThis(), expected.whatsThis);
        EXPECT_EQ(plugin->includeFile(), QString(expected.name) + ".h");
        // Spelled out here because templateOf also lists basePathProxy and qorNodeName, which the
        // selectors must not offer.
        EXPECT_EQ(plugin->domXml().toStdString(),
                  QStringLiteral("<ui language=\"c++\">\n"
                                 "  <widget class=\"%1\" name=\"%1_1\"/>\n"
                                 "  <customwidgets>\n"
                                 "    <customwidget>\n"
                                 "      <propertyspecifications>\n"
                                 "        <stringpropertyspecification name=\"controllerProxy\" notr=\"true\" type=\"singleline\" />\n"
                                 "      </propertyspecifications>\n"
                                 "    </customwidget>\n"
                                 "  </customwidgets>\n"
                                 "</ui>\n")
                      .arg(expected.name)
                      .toStdString());
        QWidget parent;
        QWidget* widget = plugin->createWidget(&parent);
        EXPECT_STREQ(widget->metaObject()->className(), expected.name);
        EXPECT_EQ(widget->isEnabled(), expected.enabled);
    }
}

} // namespace
