// The designer row of the raw-lines table.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/tables/QorRawLinesTableWidget.h"

namespace {

class QorRawLinesTableWidgetPlugin : public CDesignerPluginBase
{
public:
    explicit QorRawLinesTableWidgetPlugin(QObject* parent)
        : CDesignerPluginBase({QStringLiteral("QorRawLinesTableWidget"), QStringLiteral("Qor Simple Widgets"),
                               QStringLiteral("An TELVOR widget to display the coordinates of a RawLines node in a table"),
                               QStringLiteral("Qor RawLines Table Widget"), QStringLiteral("QorRawLinesTableWidget"),
                               QStringLiteral("QorRawLinesTableWidget_1"), CDesignerPluginRow::FixedForm, {}, false},
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new QorRawLinesTableWidget(parent); }
};

const bool g_RawLinesRow =
    QorWidgets::registerDesignerPlugin(34, [](QObject* p) { return new QorRawLinesTableWidgetPlugin(p); });

} // namespace
