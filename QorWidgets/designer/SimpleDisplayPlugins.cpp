// The designer rows of the simple colour button, SVG widget, indicators and
// form container.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/simple/QorSimpleCircularGauge.h"
#include "QorWidgets/simple/QorSimpleColorSelectButton.h"
#include "QorWidgets/simple/QorSimpleLed.h"
#include "QorWidgets/simple/QorSimplePeakMeter.h"
#include "QorWidgets/simple/QorSimpleProgressBar.h"
#include "QorWidgets/simple/QorSimpleSvgWidget.h"
#include "QorWidgets/simple/QorSimpleUiContainer.h"

namespace {

template <class Widget>
class CSimpleDisplayPlugin : public CDesignerPluginBase
{
public:
    CSimpleDisplayPlugin(const QString& name, const QString& toolTip, const QString& whatsThis,
                         const QString& objectName, QObject* parent)
        : CDesignerPluginBase({name,
                               QStringLiteral("Qor Simple Widgets"),
                               toolTip,
                               whatsThis,
                               name,
                               objectName.isEmpty() ? name + QStringLiteral("_1") : objectName,
                               CDesignerPluginRow::NodeForm,
                               {{QStringLiteral("controllerProxy"), QStringLiteral("singleline")},
                                {QStringLiteral("basePathProxy"), QStringLiteral("singleline")},
                                {QStringLiteral("qorNodeName"), QStringLiteral("singleline")}},
                               false},
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new Widget(parent); }
};

#define QOR_SIMPLE_DISPLAY_ROW(row, Widget, toolTip, whatsThis, objectName)                                  \
    QorWidgets::registerDesignerPlugin(row, [](QObject* p) {                                                 \
        return new CSimpleDisplayPlugin<Widget>(QStringLiteral(#Widget), QStringLiteral(toolTip),             \
                                                QStringLiteral(whatsThis), QStringLiteral(objectName), p);   \
    })

const bool g_SimpleDisplayRows =
    QOR_SIMPLE_DISPLAY_ROW(15, QorSimpleProgressBar,
                           "An TELVOR widget to display controller-node-contents in a ProgressBar", "Qor ProgressBar", "")
    && QOR_SIMPLE_DISPLAY_ROW(16, QorSimplePeakMeter,
                              "An TELVOR widget to display controller-node-contents in a PeakMeter", "Qor PeakMeter", "")
    && QOR_SIMPLE_DISPLAY_ROW(17, QorSimpleCircularGauge,
                              "An TELVOR widget to display controller-node-contents in a combobox",
                              "Qor Circular Gauge", "")
    && QOR_SIMPLE_DISPLAY_ROW(21, QorSimpleLed,
                              "An TELVOR widget to display controller-node-contents (boolean) as LEDS", "Qor LED", "")
    && QOR_SIMPLE_DISPLAY_ROW(22, QorSimpleColorSelectButton,
                           "An TELVOR widget to show and modify color values stored in int variable values on the "
                           "controller.",
                           "Qor Color Select Button", "CColorSelectButton_1")
    && QOR_SIMPLE_DISPLAY_ROW(23, QorSimpleSvgWidget,
                              "An TELVOR widget to display SVG-images stored in strings on the controller",
                              "Qor SVG Widget", "")
    && QOR_SIMPLE_DISPLAY_ROW(27, QorSimpleUiContainer, "An TELVOR widget to display controller-node-contents as UI",
                              "Qor Ui Container", "");

} // namespace
