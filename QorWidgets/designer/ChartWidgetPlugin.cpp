// The designer row of the chart widget.
#include "QorWidgets/charts/ChartWidget.h"
#include "QorWidgets/designer/DesignerPluginBase.h"

// Named, not local: the chart lets its plug-in mark it as running in Designer.
class CChartWidgetPlugin : public CDesignerPluginBase
{
public:
    explicit CChartWidgetPlugin(QObject* parent)
        : CDesignerPluginBase({QStringLiteral("CChartWidget"), QStringLiteral("TELVOR Widgets"),
                               QStringLiteral("An TELVOR widget to display charts in a widget"),
                               QStringLiteral("TELVOR ChartWidget"), QStringLiteral("ChartWidget"),
                               QStringLiteral("ChartWidget"), CDesignerPluginRow::MinimalForm, {}, false},
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override
    {
        auto* chart = new CChartWidget(parent, Qt::WindowFlags());
        chart->m_runningInDesigner = true;
        return chart;
    }
};

namespace {
const bool g_ChartWidgetRow =
    QorWidgets::registerDesignerPlugin(1, [](QObject* parent) { return new CChartWidgetPlugin(parent); });
} // namespace
