/*
 * Checks the built Designer plug-in library against a table that holds one row for each widget it
 * should offer. The tests reach the plug-ins through the collection interface, look up the
 * matching row by widget class and compare texts, flags, created widgets and XML descriptions. The
 * XML expected for a row comes from the builders in CDesignerPluginBase, and separate tests pin
 * the output of those builders to literal texts. The loaded collection is shared by the whole
 * process and keeps its initialised plug-ins, so tests that depend on the state before
 * initialisation create their own. The last test puts the widgets into one form and passes it to
 * both QUiLoader and uic.
 */
#include "QorWidgets/designer/DesignerPluginBase.h"

#include "TestSupport/TemporaryFolder.h"

#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QUiLoader>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Selects the builder for a row's XML. Property adds a list of string property specifications.
// Fixed and Minimal carry only class and object name and differ in layout: Fixed writes separate
// opening and closing widget tags, Minimal a single self-closing one.
enum class Form { Property, Fixed, Minimal };

// The whole collection as Designer lists it, in row order.
struct ExpectedRow
{
    // Must rise strictly from one row to the next and start above 0, which is where the comparison
    // begins.
    int row;
    // The lookup key. Both the plug-in's name and the class name reported by the widget it creates
    // must equal it, so it has to be unique in the table.
    const char* widgetClass;
    const char* pluginClass;
    // Besides being compared itself, the group decides a detail of the Property form: rows in "Qor
    // Simple Widgets" ask the builder for the extra blank. Moving such a row to another group
    // therefore changes its expected XML too.
    const char* group;
    // Read as UTF-8, which matters for the degree signs in row 5. Line breaks inside the text, as
    // in rows 29 and 30, are part of the comparison.
    const char* toolTip;
    const char* whatsThis;
    // Written without the extension; the test appends ".h", so "ChartWidget" stands for
    // "ChartWidget.h".
    const char* includeFile;
    // Cannot be derived from the class name: row 32 has QorPrecessionSpecWidget with the object
    // name QorPrecessionSpec_1. It need not be unique either, as rows 39 and 40 share
    // QorControllerProxy_1.
    const char* objectName;
    Form form;
    // Pairs of property name and editor type, in the order in which they appear in the XML. Only
    // the Property form reads them, and the rows of the other two forms leave the list empty.
    std::vector<std::pair<const char*, const char*>> properties;
};

// The order must match the collection exactly, since the names are compared as whole lists. A new
// widget needs a row at its position in the collection, and the row count checked further down has
// to be raised with it. Class, header and object name are spelled out separately because they
// follow no common rule: row 40 pairs CQorFrameProxy with the header QorFrameProxy and the object
// name QorControllerProxy_1.
const std::vector<ExpectedRow> g_Rows = {
    {1, "CChartWidget", "CChartWidgetPlugin", "TELVOR Widgets", "An TELVOR widget to display charts in a widget", "TELVOR ChartWidget", "ChartWidget", "ChartWidget", Form::Minimal, {}},
    {2, "CColorSelectButton", "CColorSelectButtonPlugin", "TELVOR Widgets", "An TELVOR widget to show and modify color values.", "TELVOR Color Select Button", "ColorSelectButton", "ColorSelectButton", Form::Minimal, {}},
    {3, "CMultiColorLed", "CMultiColorLedPlugin", "TELVOR Widgets", "An TELVOR widget to show a simulated led with different colors. The full RGB color spectrum is possible.", "TELVOR Multiple Color Led Widget", "MultiColorLed", "MultiColorLed", Form::Minimal, {}},
    {4, "CSvgViewer", "CSvgViewerPlugin", "TELVOR Widgets", "An TELVOR widget to display SVG-images from files, resources or directly SVG text", "TELVOR SVG Viewer", "SvgViewer", "CSvgViewer_1", Form::Property, {{"svgFileName", "url"}, {"svgContents", "multiline"}}},
    {5, "CVerticalLabel", "CVerticalLabelPlugin", "TELVOR Widgets", "An TELVOR widget to show a rotated label (90° or 270°).", "TELVOR Vertical Label", "VerticalLabel", "VerticalLabel", Form::Minimal, {}},
    {6, "QorOscillographViewer", "COscillographViewerPlugin", "TELVOR Widgets", "An TELVOR widget to display an binary variable as Oscillograph", "TELVOR Oscillograph Viewer", "OscillographViewer", "QorOscillographViewer_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}, {"referenceNodeName", "singleline"}, {"amplitudeF2NodeName", "singleline"}, {"amplitudeF4NodeName", "singleline"}, {"phaseF2NodeName", "singleline"}, {"phaseF4NodeName", "singleline"}, {"referenceAmplitudeF2NodeName", "singleline"}, {"referenceAmplitudeF4NodeName", "singleline"}, {"referencePhaseF2NodeName", "singleline"}, {"referencePhaseF4NodeName", "singleline"}}},
    {7, "QorBinaryFileLoader", "QorBinaryFileLoaderPlugin", "Qor Simple Widgets", "Loads a file to a binary variable.", "Loads a file to a binary variable.", "QorBinaryFileLoader", "QorBinaryFileLoader_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {8, "CCvMatViewWidget", "CCvMatViewWidgetPlugin", "TELVOR Widgets", "An TELVOR widget to display cv::Mat images", "TELVOR CvMatViewWidget", "CvMatViewWidget", "CvMatViewWidget", Form::Minimal, {}},
    {9, "CCvMatGLViewWidget", "CCvMatGLViewWidgetPlugin", "TELVOR Widgets", "An TELVOR widget to display cv::Mat images", "TELVOR CvMatGLViewWidget", "CvMatGLViewWidget", "CvMatGLViewWidget", Form::Minimal, {}},
    {10, "QorSimpleLabel", "QorSimpleLabelPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents as strings", "Qor Simple Label", "QorSimpleLabel", "QorSimpleLabel_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {11, "QorSimpleLineEdit", "QorSimpleLineEditPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents as strings", "Qor Line Edit", "QorSimpleLineEdit", "QorSimpleLineEdit_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {12, "QorSimpleTextEdit", "QorSimpleTextEditPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents as strings", "Qor Text Edit", "QorSimpleTextEdit", "QorSimpleTextEdit_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {13, "QorSimpleComboBox", "QorSimpleComboBoxPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents in a combobox", "Qor ComboBox", "QorSimpleComboBox", "QorSimpleComboBox_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {14, "QorSimpleIntSpinBox", "QorSimpleIntSpinBoxPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents as ints", "Qor Int-Spinbox Edit", "QorSimpleIntSpinBox", "QorSimpleIntSpinBox_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {15, "QorSimpleProgressBar", "QorSimpleProgressBarPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents in a ProgressBar", "Qor ProgressBar", "QorSimpleProgressBar", "QorSimpleProgressBar_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {16, "QorSimplePeakMeter", "QorSimplePeakMeterPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents in a PeakMeter", "Qor PeakMeter", "QorSimplePeakMeter", "QorSimplePeakMeter_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {17, "QorSimpleCircularGauge", "QorSimpleCircularGaugePlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents in a combobox", "Qor Circular Gauge", "QorSimpleCircularGauge", "QorSimpleCircularGauge_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {18, "QorSimpleDoubleSpinBox", "QorSimpleDoubleSpinBoxPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents as doubles/floats", "Qor Double-Spinbox Edit", "QorSimpleDoubleSpinBox", "QorSimpleDoubleSpinBox_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {19, "QorSimpleSlider", "QorSimpleSliderPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents as a slider", "Qor Slider", "QorSimpleSlider", "QorSimpleSlider_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {20, "QorSimpleCheckBox", "QorSimpleCheckBoxPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents in a checkbox", "Qor CheckBox", "QorSimpleCheckBox", "QorSimpleCheckBox_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {21, "QorSimpleLed", "QorSimpleLedPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents (boolean) as LEDS", "Qor LED", "QorSimpleLed", "QorSimpleLed_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {22, "QorSimpleColorSelectButton", "QorSimpleColorSelectButtonPlugin", "Qor Simple Widgets", "An TELVOR widget to show and modify color values stored in int variable values on the controller.", "Qor Color Select Button", "QorSimpleColorSelectButton", "CColorSelectButton_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {23, "QorSimpleSvgWidget", "QorSimpleSvgWidgetPlugin", "Qor Simple Widgets", "An TELVOR widget to display SVG-images stored in strings on the controller", "Qor SVG Widget", "QorSimpleSvgWidget", "QorSimpleSvgWidget_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {24, "QorSimplePenSelector", "QorSimplePenSelectorPlugin", "Qor Simple Widgets", "An TELVOR widget to display all pens on the controller and select one", "Qor PenSelector", "QorSimplePenSelector", "QorSimplePenSelector_1", Form::Property, {{"controllerProxy", "singleline"}}},
    {25, "QorSimpleJobSelector", "QorSimpleJobSelectorPlugin", "Qor Simple Widgets", "An TELVOR widget to display all jobs on the controller and select one", "Qor JobSelector", "QorSimpleJobSelector", "QorSimpleJobSelector_1", Form::Property, {{"controllerProxy", "singleline"}}},
    {26, "QorSimpleScriptEditor", "QorSimpleScriptEditorPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents as strings", "Qor Script Editor", "QorSimpleScriptEditor", "QorSimpleScriptEditor_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {27, "QorSimpleUiContainer", "QorSimpleUiContainerPlugin", "Qor Simple Widgets", "An TELVOR widget to display controller-node-contents as UI", "Qor Ui Container", "QorSimpleUiContainer", "QorSimpleUiContainer_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {28, "QorLocalIpAddressSelector", "QorLocalIpAddressSelectorPlugin", "Qor Simple Widgets", "An TELVOR widget to choose a local IP", "Qor Local IP Address Selector", "QorLocalIpAddressSelector", "QorLocalIpAddressSelector_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {29, "QorIpAddressInput", "QorIpAddressInputPlugin", "Qor Simple Widgets", "An TELVOR widget to input an IP addressConnects to a VAR:STRING, which has to have the form\nxxx.xxx.xxx.xxx (x meaning any number).\nIf the value has a string which is not compatibel to this format\nit will be interpreted as 0.0.0.0.", "Qor IpAddress Input", "QorIpAddressInput", "QorIpAddressInput_1", Form::Fixed, {}},
    {30, "QorMacAddressInput", "QorMacAddressInputPlugin", "Qor Simple Widgets", "An TELVOR widget to input a mac address.\nConnects to a VAR:STRING, which has to have the form\nHH:HH:HH:HH:HH:HH (H meaning an uppercase hex-value).\nIf the value has a string which is not compatibel to this format\nit will be interpreted as 00:00:00:00:00:00.", "Qor MacAddress Input", "QorMacAddressInput", "QorMacAddressInput_1", Form::Fixed, {}},
    {31, "QorFontChooser", "QorFontChooserPlugin", "Qor Widgets", "An TELVOR widget to show all fonts the QOR can handle", "Qor FontChooser", "QorFontChooser", "QorFontChooser_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {32, "QorPrecessionSpecWidget", "QorPrecessionSpecWidgetPlugin", "Qor Simple Widgets", "An TELVOR widget to display the PrecessionDrill-Specification in a table", "Qor PrecessionDrill Specification", "QorPrecessionSpecWidget", "QorPrecessionSpec_1", Form::Fixed, {}},
    {33, "QorPrecessionDrill", "QorPrecessionDrillPlugin", "Qor Simple Widgets", "An TELVOR widget to display the PrecessionDrill-Specification in a table", "Qor PrecessionDrill Specification", "QorPrecessionDrill", "QorPrecessionDrill_1", Form::Fixed, {}},
    {34, "QorRawLinesTableWidget", "QorRawLinesTableWidgetPlugin", "Qor Simple Widgets", "An TELVOR widget to display the coordinates of a RawLines node in a table", "Qor RawLines Table Widget", "QorRawLinesTableWidget", "QorRawLinesTableWidget_1", Form::Fixed, {}},
    {35, "QorRawDrillTableWidget", "QorRawDrillTableWidgetPlugin", "Qor Simple Widgets", "An TELVOR widget to display the coordinates of a RawDrill node in a table", "Qor RawDrill Table Widget", "QorRawDrillTableWidget", "QorRawDrillTableWidget_1", Form::Fixed, {}},
    {36, "QorLutEditor", "QorLutEditorPlugin", "Qor Widgets", "An TELVOR widget to edit the FPGA LUT", "Qor LUT Editor", "QorLutEditor", "QorLutEditor_1", Form::Fixed, {}},
    {37, "QorUnitLabel", "QorUnitLabelPlugin", "Qor Widgets", "An TELVOR widget to display the unit of a variable", "Qor Unit Label", "QorUnitLabel", "QorUnitLabel_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {38, "QorPushButton", "QorPushButtonPlugin", "Qor Widgets", "An TELVOR widget to display controller-node-contents of boolean nodes", "Qor Push Button", "QorPushButton", "QorPushButton_1", Form::Property, {{"controllerProxy", "singleline"}, {"basePathProxy", "singleline"}, {"qorNodeName", "singleline"}}},
    {39, "QorControllerProxy", "QorControllerProxyPlugin", "Qor Widgets", "An TELVOR proxy-widget to specifiy a controller", "Controller Proxy", "QorControllerProxy", "QorControllerProxy_1", Form::Property, {{"controllerIp", "singleline"}}},
    {40, "CQorFrameProxy", "QorFrameProxyPlugin", "Qor Widgets", "An QOR proxy-frame to specifiy a controller", "Frame Proxy", "QorFrameProxy", "QorControllerProxy_1", Form::Property, {{"controllerIp", "singleline"}}},
    {41, "QorBasePathContainer", "QorBasePathContainerPlugin", "Qor Widgets", "An TELVOR proxy-widget to specifiy a path in the controller", "Base Path Container", "QorBasePathContainer", "QorBasePathContainer_1", Form::Property, {{"uiFilename", "singleline"}, {"controllerProxy", "singleline"}}},
    {42, "QorBasePath", "QorBasePathPlugin", "Qor Widgets", "An TELVOR proxy-widget to specifiy a path in the controller", "Base Path", "QorBasePath", "QorBasePath_1", Form::Property, {{"basePathProxy", "singleline"}, {"controllerProxy", "singleline"}}},
    {43, "QorUiContainer", "QorUiContainerPlugin", "Qor Widgets", "An TELVOR proxy-widget to specifiy a path in the controller", "UI Container", "QorUiContainer", "QorUiContainer_1", Form::Property, {{"uiFilename", "singleline"}}},
    {44, "QorJobStart", "QorJobStartPlugin", "Qor Widgets", "An TELVOR widget to start controller-jobs", "Qor Job Start", "QorJobStart", "QorJobStart_1", Form::Fixed, {}},
    {45, "QorJobStartClassic", "QorJobStartClassicPlugin", "Qor Widgets", "An TELVOR widget to start controller-jobs", "Qor Job Start Classic", "QorJobStartClassic", "QorJobStartClassic_1", Form::Fixed, {}},
    {46, "QorJobAbort", "QorJobAbortPlugin", "Qor Widgets", "An TELVOR widget to start controller-jobs", "Qor Job Abort", "QorJobAbort", "QorJobAbort_1", Form::Fixed, {}},
    {47, "QorJobAbortClassic", "QorJobAbortClassicPlugin", "Qor Widgets", "An TELVOR widget to start controller-jobs", "Qor Job Abort Classic", "QorJobAbortClassic", "QorJobAbortClassic_1", Form::Fixed, {}},
    {48, "QorJobStop", "QorJobStopPlugin", "Qor Widgets", "An TELVOR widget to stop controller-jobs", "Qor Job Stop", "QorJobStop", "QorJobStop_1", Form::Fixed, {}},
    {49, "QorJobTeachIn", "QorJobTeachInPlugin", "Qor Widgets", "An TELVOR widget to start jobs in TeachIn mode", "Qor Job Teach In", "QorJobTeachIn", "QorJobTeachIn_1", Form::Fixed, {}},
    {50, "QorJobSelector", "QorJobSelectorPlugin", "Qor Widgets", "An TELVOR widget to start/load controller-jobs", "Qor Job Selector", "QorJobSelector", "QorJobSelector_1", Form::Fixed, {}},
    {51, "QorJobControl", "QorJobControlPlugin", "Qor Widgets", "An TELVOR widget to control jobs", "Qor Job Control", "QorJobControl", "QorJobControl_1", Form::Fixed, {}},
    {52, "QorJobDeviceStatus", "QorJobDeviceStatusPlugin", "Qor Widgets", "An TELVOR widget to show the status of the controller", "Qor Job Device Status", "QorJobDeviceStatus", "QorJobDeviceStatus_1", Form::Fixed, {}},
    {53, "QorJobLaserStatus", "QorJobLaserStatusPlugin", "Qor Widgets", "An TELVOR widget to start/load controller-jobs", "Qor Job Laser Status", "QorJobLaserStatus", "QorJobLaserStatus_1", Form::Fixed, {}},
};

// Scans the table from the top and returns a pointer into it, which stays valid for the whole run
// and must not be deleted. A class that is not listed gives null, so callers check before they use
// the row.
const ExpectedRow* expectedRow(const QString& widgetClass)
{
    for (const ExpectedRow& row : g_Rows) {
        if (widgetClass == QString::fromUtf8(row.widgetClass))
            return &row;
    }
    return nullptr;
}

// Because this calls the same builder functions that are tested elsewhere, comparing against it
// proves that a plug-in uses the right form, names and properties, not that the text itself is
// right. Row 24, for example, becomes a Property form with the single entry controllerProxy of
// type singleline and with the blank, while row 39 has controllerIp and no blank.
QString expectedXml(const ExpectedRow& row)
{
    QList<QPair<QString, QString>> properties;
    for (const auto& property : row.properties)
        properties << qMakePair(QString::fromUtf8(property.first), QString::fromUtf8(property.second));
    switch (row.form) {
    case Form::Property:
        // The node-bound simple widgets write a blank before "/>".
        return CDesignerPluginBase::propertyFormXml(row.widgetClass, row.objectName, properties,
                                                    QLatin1String(row.group) == QLatin1String("Qor Simple Widgets"));
    case Form::Fixed:
        return CDesignerPluginBase::fixedFormXml(row.widgetClass, row.objectName);
    // Leaves the switch for the return after it, which thereby gives the function a result on
    // every path.
    case Form::Minimal:
        break;
    }
    return CDesignerPluginBase::minimalFormXml(row.widgetClass, row.objectName);
}

// Returns the root object of the plug-in library, or null if the library cannot be loaded. The
// caller must not delete it, because later tests receive the same object.
QObject* loadCollection()
{
    // Static, so the loader is set up on the first call and reused by the following ones. Whatever
    // a test does to the plug-ins, such as initialising them, is still visible to tests that run
    // later.
    static QPluginLoader loader(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer/libQorWidgets.so"));
    return loader.instance();
}

// A collection of its own, its plug-ins not yet initialised by another test.
QObject* freshCollection()
{
    // The shared object is needed only for its meta-object, which then creates a second
    // collection. This works only if the class has an invokable constructor without arguments;
    // otherwise newInstance returns null. The new object has no parent, so the caller owns it and
    // should hold it in a smart pointer.
    QObject* loaded = loadCollection();
    return loaded ? loaded->metaObject()->newInstance() : nullptr;
}

// A null object, or one that does not implement the collection interface, gives an empty list.
// Callers that search the list then end up with no plug-in and stop at their own null check.
QList<QDesignerCustomWidgetInterface*> pluginsOf(QObject* collection)
{
    auto* plugins = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(collection);
    return plugins ? plugins->customWidgets() : QList<QDesignerCustomWidgetInterface*>();
}

TEST(QorPluginCollectionTest, BuildTreePluginCarriesTheCollection)
{
    // A loader local to this test gives access to the metadata and the error text, which
    // loadCollection does not hand out.
    QPluginLoader loader(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer/libQorWidgets.so"));
    // Qt can read the metadata without loading the library, so these two checks come before
    // instance() is called.
    const QJsonObject metaData = loader.metaData();
    EXPECT_EQ(metaData.value("IID").toString(), "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface");
    EXPECT_EQ(metaData.value("className").toString(), "QorPluginCollection");
    QObject* first = loader.instance();
    ASSERT_NE(first, nullptr) << loader.errorString().toStdString();
    // Asking again must give the same root object and not a second one; loadCollection relies on
    // that to share its collection between tests.
    EXPECT_EQ(loader.instance(), first);
    EXPECT_NE(qobject_cast<QDesignerCustomWidgetCollectionInterface*>(first), nullptr);
    EXPECT_STREQ(first->metaObject()->className(), "QorPluginCollection");
}

// Walks the shared collection and the table side by side. The list of names is compared first and
// ends the test on a difference, so a missing, extra or misplaced widget is reported as such and
// not as a long series of failed texts.
TEST(QorPluginCollectionTest, RegisteredRowsMatchTheirTableRows)
{
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loadCollection());
    ASSERT_NE(collection, nullptr);
    const QList<QDesignerCustomWidgetInterface*> plugins = collection->customWidgets();
    // Every row of the table, in order.
    QStringList expected;
    for (const ExpectedRow& row : g_Rows)
        expected << QString::fromUtf8(row.widgetClass);
    QStringList names;
    for (QDesignerCustomWidgetInterface* plugin : plugins)
        names << plugin->name();
    ASSERT_EQ(names, expected);
    // Once the names are known to match, this checks the table's own numbering: 1 is greater than
    // 0, then 2 is greater than 1, and a repeated or swapped number fails.
    int lastRow = 0;
    for (QDesignerCustomWidgetInterface* plugin : plugins) {
        const ExpectedRow* row = expectedRow(plugin->name());
        ASSERT_NE(row, nullptr) << plugin->name().toStdString();
        // Adds the widget class to every failure message of this round, as the checks below would
        // not otherwise say which row they belong to.
        SCOPED_TRACE(row->widgetClass);
        EXPECT_GT(row->row, lastRow); // row order
        lastRow = row->row;
        EXPECT_EQ(plugin->group(), QString::fromUtf8(row->group));
        EXPECT_EQ(plugin->toolTip(), QString::fromUtf8(row->toolTip));
        EXPECT_EQ(plugin->whatsThis(), QString::fromUtf8(row->whatsThis));
        EXPECT_EQ(plugin->includeFile(), QString::fromUtf8(row->includeFile) + ".h");
        EXPECT_FALSE(plugin->icon().isNull());
        EXPECT_TRUE(plugin->codeTemplate().isEmpty());
        // Only the frame proxy may take child widgets in Designer. The form built in the last test
        // depends on this, as it nests the other widgets in that frame.
        EXPECT_EQ(plugin->isContainer(), plugin->name() == "CQorFrameProxy");
        // The widget interface is not itself a QObject, so a dynamic_cast is needed to get to the
        // object behind it. All plug-ins report the same class here, which means the meta-object
        // cannot be used to tell them apart.
        EXPECT_STREQ(dynamic_cast<QObject*>(plugin)->metaObject()->className(), "CDesignerPluginBase");
        // Plug-ins have to accept a null form editor and a repeated call. Since these belong to
        // the shared collection, they stay initialised after this test.
        plugin->initialize(nullptr);
        plugin->initialize(nullptr);
        EXPECT_TRUE(plugin->isInitialized());
        // Lives for one round of the loop and deletes the created widget with it, so no widget is
        // left over when the next plug-in has its turn.
        QWidget parent;
        QWidget* widget = plugin->createWidget(&parent);
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), row->widgetClass);
        EXPECT_EQ(widget->parentWidget(), &parent);
        EXPECT_EQ(plugin->domXml(), expectedXml(*row));
        // Equal text does not show that the text is usable, so it must also parse as well-formed
        // XML.
        QDomDocument document;
        EXPECT_TRUE(document.setContent(plugin->domXml()));
    }
}

// Pins the three builders to literal texts, down to blanks and line breaks. This is what gives the
// comparison through expectedXml its worth: a change in a builder would alter both sides there and
// pass unnoticed, but fails here.
TEST(QorPluginCollectionTest, WidgetDescriptionsAreExact)
{
    const QString proxy = "<ui language=\"c++\">\n"
                          "  <widget class=\"QorControllerProxy\" name=\"QorControllerProxy_1\"/>\n"
                          "  <customwidgets>\n"
                          "    <customwidget>\n"
                          "      <propertyspecifications>\n"
                          "        <stringpropertyspecification name=\"controllerIp\" notr=\"true\" type=\"singleline\"/>\n"
                          "      </propertyspecifications>\n"
                          "    </customwidget>\n"
                          "  </customwidgets>\n"
                          "</ui>\n";
    // Each entry pairs the text a builder returns with the literal it must equal. The Property
    // cases leave out the last argument, so they cover the variant without the extra blank. Only
    // that form ends in a line break; Fixed and Minimal stop right after the closing ui tag.
    const struct
    {
        QString xml;
        QString expected;
    } cases[] = {
        {CDesignerPluginBase::propertyFormXml("QorControllerProxy", "QorControllerProxy_1",
                                              {{"controllerIp", "singleline"}}),
         proxy},
        {CDesignerPluginBase::propertyFormXml("CSvgViewer", "CSvgViewer_1",
                                              {{"svgFileName", "url"}, {"svgContents", "multiline"}}),
         "<ui language=\"c++\">\n  <widget class=\"CSvgViewer\" name=\"CSvgViewer_1\"/>\n  <customwidgets>\n"
         "    <customwidget>\n      <propertyspecifications>\n"
         "        <stringpropertyspecification name=\"svgFileName\" notr=\"true\" type=\"url\"/>\n"
         "        <stringpropertyspecification name=\"svgContents\" notr=\"true\" type=\"multiline\"/>\n"
         "      </propertyspecifications>\n    </customwidget>\n  </customwidgets>\n</ui>\n"},
        {CDesignerPluginBase::fixedFormXml("QorJobStart", "QorJobStart_1"),
         "<ui language=\"c++\">\n <widget class=\"QorJobStart\" name=\"QorJobStart_1\">\n </widget>\n</ui>"},
        {CDesignerPluginBase::minimalFormXml("CChartWidget", "ChartWidget"),
         "<ui language=\"c++\">\n  <widget class=\"CChartWidget\" name=\"ChartWidget\"/>\n</ui>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.xml, c.expected);
        QDomDocument document;
        EXPECT_TRUE(document.setContent(c.xml)) << c.xml.toStdString();
    }
    // Guards against a row being lost from the table. The unsigned literal avoids a comparison
    // between signed and unsigned numbers.
    EXPECT_EQ(g_Rows.size(), 53u);
}

// The descriptions Designer drops on a form, as texts.
TEST(QorPluginCollectionTest, NodeJobAndContainerDescriptionsAreExact)
{
    // The order of these three lines counts, because the description is compared as one string.
    const QString nodeProperties =
        "        <stringpropertyspecification name=\"controllerProxy\" notr=\"true\" type=\"singleline\"/>\n"
        "        <stringpropertyspecification name=\"basePathProxy\" notr=\"true\" type=\"singleline\"/>\n"
        "        <stringpropertyspecification name=\"qorNodeName\" notr=\"true\" type=\"singleline\"/>\n";
    const QString uiFilename =
        "        <stringpropertyspecification name=\"uiFilename\" notr=\"true\" type=\"singleline\"/>\n";
    // Puts the text together without calling CDesignerPluginBase, so the expected value is
    // independent of the code under test. It derives the object name by adding "_1" to the class,
    // giving QorPushButton_1 for QorPushButton. That suits the cases below but not a widget such
    // as QorSimpleColorSelectButton, whose object name is CColorSelectButton_1.
    const auto propertyForm = [](const QString& name, const QString& properties) {
        return "<ui language=\"c++\">\n  <widget class=\"" + name + "\" name=\"" + name
               + "_1\"/>\n  <customwidgets>\n    <customwidget>\n      <propertyspecifications>\n" + properties
               + "      </propertyspecifications>\n    </customwidget>\n  </customwidgets>\n</ui>\n";
    };
    const struct
    {
        const char* name;
        QString xml;
    } cases[] = {
        {"QorPushButton", propertyForm("QorPushButton", nodeProperties)},
        {"QorUiContainer", propertyForm("QorUiContainer", uiFilename)},
        {"QorJobStart", "<ui language=\"c++\">\n <widget class=\"QorJobStart\" name=\"QorJobStart_1\">\n </widget>\n</ui>"},
    };
    // The descriptions are read here from plug-ins that were not initialised, whereas the row test
    // reads them after initialize. Together they show that the XML does not depend on that state.
    const std::unique_ptr<QObject> collection(freshCollection());
    ASSERT_NE(collection, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDesignerCustomWidgetInterface* plugin = nullptr;
        // Keeps the plug-in found so far unless the current one matches, so a name that is absent
        // leaves the pointer null.
        for (QDesignerCustomWidgetInterface* each : pluginsOf(collection.get()))
            plugin = each->name() == c.name ? each : plugin;
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->domXml(), c.xml);
    }
}

// Only Designer (which initialises its plug-ins) shows a placeholder unit.
TEST(QorPluginCollectionTest, UnitLabelShowsItsPlaceholderOnlyInsideDesigner)
{
    // The shared collection will not do here: if the row test ran first, its unit label plug-in
    // would already be initialised and the first half of this test would fail.
    const std::unique_ptr<QObject> collection(freshCollection());
    ASSERT_NE(collection, nullptr);
    QDesignerCustomWidgetInterface* plugin = nullptr;
    for (QDesignerCustomWidgetInterface* each : pluginsOf(collection.get()))
        plugin = each->name() == "QorUnitLabel" ? each : plugin;
    ASSERT_NE(plugin, nullptr);
    // Owns both labels created below and deletes them at the end of the test.
    QWidget parent;
    EXPECT_FALSE(plugin->isInitialized());
    // The first label has to be created before initialize is called, since the test compares what
    // the same plug-in produces on either side of that call. The cast to QLabel gives access to
    // the text without the widget's own header.
    auto* before = qobject_cast<QLabel*>(plugin->createWidget(&parent));
    ASSERT_NE(before, nullptr);
    EXPECT_NE(before->text(), "Unit");
    plugin->initialize(nullptr);
    EXPECT_TRUE(plugin->isInitialized());
    auto* after = qobject_cast<QLabel*>(plugin->createWidget(&parent));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->text(), "Unit");
}

} // namespace

namespace {

// A form as Designer writes it: every registered widget, placed from its
// plug-in's description, inside a frame proxy.
TEST(QorPluginCollectionTest, FormsWithTheWidgetsLoadAndCompile)
{
    // Uses the shared collection, as nothing here depends on whether the plug-ins are initialised.
    // It collects two fragments per widget, the element placed in the frame and its customwidget
    // entry, and joins them into one form.
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loadCollection());
    ASSERT_NE(collection, nullptr);
    QUiLoader loader;
    // Without the default paths, a widget can be available only through the library in the build
    // folder or because it is built into Qt.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer"));
    QString children;
    QString custom;
    for (QDesignerCustomWidgetInterface* plugin : collection->customWidgets()) {
        EXPECT_TRUE(loader.availableWidgets().contains(plugin->name())) << plugin->name().toStdString();
        // The frame proxy is the parent of all the others, so it is left out of the generated
        // children and written by hand in the form text below.
        if (plugin->name() == "CQorFrameProxy")
            continue;
        const ExpectedRow* row = expectedRow(plugin->name());
        ASSERT_NE(row, nullptr);
        children += QString("   <widget class=\"%1\" name=\"%2\"/>\n").arg(row->widgetClass, row->objectName);
        // The header comes from the plug-in itself and not from the table, so uic later emits the
        // include that Designer would have written.
        custom += QString("  <customwidget>\n   <class>%1</class>\n   <extends>QWidget</extends>\n"
                          "   <header>%2</header>\n  </customwidget>\n")
                      .arg(row->widgetClass, plugin->includeFile());
    }
    // The frame is named QorControllerProxy_1, and so is the QorControllerProxy widget that row 39
    // places inside it. Searches by that name must therefore be limited to one level. The
    // container entry marks the frame as a widget that holds children.
    const QString form = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Form</class>\n"
                         " <widget class=\"QWidget\" name=\"Form\">\n"
                         "  <widget class=\"CQorFrameProxy\" name=\"QorControllerProxy_1\">\n"
                         + children + "  </widget>\n </widget>\n <customwidgets>\n" + custom
                         + "  <customwidget>\n   <class>CQorFrameProxy</class>\n   <extends>QFrame</extends>\n"
                           "   <header>QorFrameProxy.h</header>\n   <container>1</container>\n  </customwidget>\n"
                           " </customwidgets>\n</ui>\n";
    // The form has to exist as a file because uic is given a path, while QUiLoader could read it
    // from any device.
    TestSupport::TemporaryFolder folder;
    const std::string path = folder.file("form.ui");
    ASSERT_TRUE(TestSupport::writeFile(path, form.toStdString()));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> built(loader.load(&file));
    ASSERT_TRUE(built) << loader.errorString().toStdString();
    // Looking at direct children only finds the frame itself; the child of the same name lies one
    // level deeper.
    QWidget* frame = built->findChild<QWidget*>("QorControllerProxy_1", Qt::FindDirectChildrenOnly);
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->metaObject()->className(), "CQorFrameProxy");
    for (QDesignerCustomWidgetInterface* plugin : collection->customWidgets()) {
        if (plugin->name() == "CQorFrameProxy")
            continue;
        const ExpectedRow* row = expectedRow(plugin->name());
        // Searching one level below the frame finds the placed widget and not an object inside
        // another widget that happens to have the same name. The class check then shows that the
        // plug-in created it.
        QObject* child = frame->findChild<QObject*>(row->objectName, Qt::FindDirectChildrenOnly);
        ASSERT_NE(child, nullptr) << row->objectName;
        EXPECT_STREQ(child->metaObject()->className(), row->widgetClass);
    }

    QProcess uic;
    // Given no output file, uic writes the generated code to standard output, which is read below.
    // Error messages come on a separate channel and are shown if the exit code is not 0.
    uic.start(QStringLiteral(QT_UIC_EXECUTABLE), {QString::fromStdString(path)});
    // Waits up to 30 seconds. The result is also false if the program could not be started, so the
    // exit code is looked at only after a completed run.
    ASSERT_TRUE(uic.waitForFinished(30000));
    EXPECT_EQ(uic.exitCode(), 0) << uic.readAllStandardError().toStdString();
    const QString generated = QString::fromUtf8(uic.readAllStandardOutput());
    // The generated code must include the header under its bare name, as given by includeFile().
    EXPECT_TRUE(generated.contains("#include \"QorControllerProxy.h\"")) << generated.toStdString();
    // The argument is the root widget's object name, which shows that the frame is created as a
    // child of the form.
    EXPECT_TRUE(generated.contains("new CQorFrameProxy(Form)"));
}

} // namespace
