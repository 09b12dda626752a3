// The designer rows of the generic widgets, which need no controller.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/generic/ColorSelectButton.h"
#include "QorWidgets/generic/MultiColorLed.h"
#include "QorWidgets/generic/SvgViewer.h"
#include "QorWidgets/generic/VerticalLabel.h"

namespace {

CDesignerPluginRow genericRow(const QString& name, const QString& toolTip, const QString& whatsThis,
                              const QString& objectName)
{
    CDesignerPluginRow row;
    row.name = name;
    row.group = QStringLiteral("TELVOR Widgets");
    row.toolTip = toolTip;
    row.whatsThis = whatsThis;
    row.includeFile = name.mid(1); // without the leading C
    row.objectName = objectName;
    row.form = CDesignerPluginRow::MinimalForm;
    return row;
}

template <class Widget>
class CGenericPlugin : public CDesignerPluginBase
{
public:
    CGenericPlugin(const CDesignerPluginRow& row, QObject* parent)
        : CDesignerPluginBase(row, parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new Widget(parent); }
};

CDesignerPluginRow svgViewerRow()
{
    CDesignerPluginRow row = genericRow(
        QStringLiteral("CSvgViewer"),
        QStringLiteral("An TELVOR widget to display SVG-images from files, resources or directly SVG text"),
        QStringLiteral("TELVOR SVG Viewer"), QStringLiteral("CSvgViewer_1"));
    row.form = CDesignerPluginRow::PropertyForm;
    row.properties = {{QStringLiteral("svgFileName"), QStringLiteral("url")},
                      {QStringLiteral("svgContents"), QStringLiteral("multiline")}};
    return row;
}

const bool g_GenericRows =
    QorWidgets::registerDesignerPlugin(
        2,
        [](QObject* p) {
            return new CGenericPlugin<CColorSelectButton>(
                genericRow(QStringLiteral("CColorSelectButton"),
                           QStringLiteral("An TELVOR widget to show and modify color values."),
                           QStringLiteral("TELVOR Color Select Button"), QStringLiteral("ColorSelectButton")),
                p);
        })
    && QorWidgets::registerDesignerPlugin(
        3,
        [](QObject* p) {
            return new CGenericPlugin<CMultiColorLed>(
                genericRow(QStringLiteral("CMultiColorLed"),
                           QStringLiteral("An TELVOR widget to show a simulated led with different colors. The full "
                                          "RGB color spectrum is possible."),
                           QStringLiteral("TELVOR Multiple Color Led Widget"), QStringLiteral("MultiColorLed")),
                p);
        })
    && QorWidgets::registerDesignerPlugin(4, [](QObject* p) { return new CGenericPlugin<CSvgViewer>(svgViewerRow(), p); })
    && QorWidgets::registerDesignerPlugin(5, [](QObject* p) {
           return new CGenericPlugin<CVerticalLabel>(
               genericRow(QStringLiteral("CVerticalLabel"),
                          QStringLiteral("An TELVOR widget to show a rotated label (90\u00B0 or 270\u00B0)."),
                          QStringLiteral("TELVOR Vertical Label"), QStringLiteral("VerticalLabel")),
               p);
       });

} // namespace
