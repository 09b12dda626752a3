// The designer rows of the node widgets, the job widgets and the form container.
#include "QorWidgets/container/QorUiContainer.h"
#include "QorWidgets/designer/SimplePluginRow.h"
#include "QorWidgets/jobs/QorJobAbort.h"
#include "QorWidgets/jobs/QorJobAbortClassic.h"
#include "QorWidgets/jobs/QorJobControl.h"
#include "QorWidgets/jobs/QorJobDeviceStatus.h"
#include "QorWidgets/jobs/QorJobLaserStatus.h"
#include "QorWidgets/jobs/QorJobSelector.h"
#include "QorWidgets/jobs/QorJobStart.h"
#include "QorWidgets/jobs/QorJobStartClassic.h"
#include "QorWidgets/jobs/QorJobStop.h"
#include "QorWidgets/jobs/QorJobTeachIn.h"
#include "QorWidgets/simple/QorBinaryFileLoader.h"
#include "QorWidgets/simple/QorFontChooser.h"
#include "QorWidgets/simple/QorIpAddressInput.h"
#include "QorWidgets/simple/QorLocalIpAddressSelector.h"
#include "QorWidgets/simple/QorMacAddressInput.h"
#include "QorWidgets/simple/QorPushButton.h"
#include "QorWidgets/simple/QorUnitLabel.h"

namespace {

const QString g_QorWidgets = QStringLiteral("Qor Widgets");
const QString g_SimpleWidgets = QStringLiteral("Qor Simple Widgets");
const QStringList g_NodeProperties = {QStringLiteral("controllerProxy"), QStringLiteral("basePathProxy"),
                                      QStringLiteral("qorNodeName")};

CDesignerPluginRow row(const QString& name, const QString& group, const QString& toolTip, const QString& whatsThis,
                       CDesignerPluginRow::Form form, const QStringList& properties = {})
{
    QList<QPair<QString, QString>> specifications;
    for (const QString& property : properties)
        specifications << qMakePair(property, QStringLiteral("singleline"));
    return {name, group, toolTip, whatsThis, name, name + QStringLiteral("_1"), form, specifications, false};
}

// A widget of the job family: fixed description, no properties.
CDesignerPluginRow jobRow(const char* name, const char* toolTip, const char* whatsThis)
{
    return row(QString::fromLatin1(name), g_QorWidgets, QString::fromLatin1(toolTip), QString::fromLatin1(whatsThis),
               CDesignerPluginRow::FixedForm);
}

// A node widget of the "Qor Widgets" group, described with its node properties.
CDesignerPluginRow nodeRow(const char* name, const char* toolTip, const char* whatsThis)
{
    return row(QString::fromLatin1(name), g_QorWidgets, QString::fromLatin1(toolTip), QString::fromLatin1(whatsThis),
               CDesignerPluginRow::PropertyForm, g_NodeProperties);
}

template <class Widget>
class CWidgetPlugin : public CDesignerPluginBase
{
public:
    CWidgetPlugin(const CDesignerPluginRow& row, QObject* parent)
        : CDesignerPluginBase(row, parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new Widget(parent); }
};

template <class Widget>
bool add(int number, CDesignerPluginRow (*rowOf)())
{
    return QorWidgets::registerDesignerPlugin(number, [rowOf](QObject* p) { return new CWidgetPlugin<Widget>(rowOf(), p); });
}

} // namespace

// Inside Designer a label that shows no node yet says what it is for.
class QorUnitLabelPlugin : public CDesignerPluginBase
{
public:
    explicit QorUnitLabelPlugin(QObject* parent)
        : CDesignerPluginBase(nodeRow("QorUnitLabel", "An TELVOR widget to display the unit of a variable",
                                      "Qor Unit Label"),
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override
    {
        auto* label = new QorUnitLabel(parent);
        if (isInitialized())
            label->setText(QStringLiteral("Unit"));
        return label;
    }
};

namespace {

const QString g_IncompatibleValue = QStringLiteral("If the value has a string which is not compatibel to this format\n");

const bool g_NodeJobRows =
    add<QorBinaryFileLoader>(7, [] {
        const QString text = QStringLiteral("Loads a file to a binary variable.");
        return QorWidgets::simplePluginRow(QStringLiteral("QorBinaryFileLoader"), text, text);
    })
    && add<QorLocalIpAddressSelector>(28, [] {
           return QorWidgets::simplePluginRow(QStringLiteral("QorLocalIpAddressSelector"),
                                              QStringLiteral("An TELVOR widget to choose a local IP"),
                                              QStringLiteral("Qor Local IP Address Selector"));
       })
    && add<QorIpAddressInput>(29, [] {
           return row(QStringLiteral("QorIpAddressInput"), g_SimpleWidgets,
                      QStringLiteral("An TELVOR widget to input an IP addressConnects to a VAR:STRING, which has to "
                                     "have the form\nxxx.xxx.xxx.xxx (x meaning any number).\n")
                          + g_IncompatibleValue + QStringLiteral("it will be interpreted as 0.0.0.0."),
                      QStringLiteral("Qor IpAddress Input"), CDesignerPluginRow::FixedForm);
       })
    && add<QorMacAddressInput>(30, [] {
           return row(QStringLiteral("QorMacAddressInput"), g_SimpleWidgets,
                      QStringLiteral("An TELVOR widget to input a mac address.\nConnects to a VAR:STRING, which has "
                                     "to have the form\nHH:HH:HH:HH:HH:HH (H meaning an uppercase hex-value).\n")
                          + g_IncompatibleValue + QStringLiteral("it will be interpreted as 00:00:00:00:00:00."),
                      QStringLiteral("Qor MacAddress Input"), CDesignerPluginRow::FixedForm);
       })
    && add<QorFontChooser>(31, [] {
           return nodeRow("QorFontChooser", "An TELVOR widget to show all fonts the QOR can handle", "Qor FontChooser");
       })
    && QorWidgets::registerDesignerPlugin(37, [](QObject* p) { return new QorUnitLabelPlugin(p); })
    && add<QorPushButton>(38, [] {
           return nodeRow("QorPushButton", "An TELVOR widget to display controller-node-contents of boolean nodes",
                          "Qor Push Button");
       })
    && add<QorUiContainer>(43, [] {
           return row(QStringLiteral("QorUiContainer"), g_QorWidgets,
                      QStringLiteral("An TELVOR proxy-widget to specifiy a path in the controller"),
                      QStringLiteral("UI Container"), CDesignerPluginRow::PropertyForm, {QStringLiteral("uiFilename")});
       })
    && add<QorJobStart>(44, [] { return jobRow("QorJobStart", "An TELVOR widget to start controller-jobs", "Qor Job Start"); })
    && add<QorJobStartClassic>(45, [] {
           return jobRow("QorJobStartClassic", "An TELVOR widget to start controller-jobs", "Qor Job Start Classic");
       })
    && add<QorJobAbort>(46, [] { return jobRow("QorJobAbort", "An TELVOR widget to start controller-jobs", "Qor Job Abort"); })
    && add<QorJobAbortClassic>(47, [] {
           return jobRow("QorJobAbortClassic", "An TELVOR widget to start controller-jobs", "Qor Job Abort Classic");
       })
    && add<QorJobStop>(48, [] { return jobRow("QorJobStop", "An TELVOR widget to stop controller-jobs", "Qor Job Stop"); })
    && add<QorJobTeachIn>(49, [] {
           return jobRow("QorJobTeachIn", "An TELVOR widget to start jobs in TeachIn mode", "Qor Job Teach In");
       })
    && add<QorJobSelector>(50, [] {
           return jobRow("QorJobSelector", "An TELVOR widget to start/load controller-jobs", "Qor Job Selector");
       })
    && add<QorJobControl>(51, [] { return jobRow("QorJobControl", "An TELVOR widget to control jobs", "Qor Job Control"); })
    && add<QorJobDeviceStatus>(52, [] {
           return jobRow("QorJobDeviceStatus", "An TELVOR widget to show the status of the controller",
                         "Qor Job Device Status");
       })
    && add<QorJobLaserStatus>(53, [] {
           return jobRow("QorJobLaserStatus", "An TELVOR widget to start/load controller-jobs", "Qor Job Laser Status");
       });

} // namespace
