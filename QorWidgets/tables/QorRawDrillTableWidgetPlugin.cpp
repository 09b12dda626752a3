// The designer row of the raw-drill table.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/tables/QorRawDrillTableWidget.h"

namespace {

// Describes the widget to the designer through the row given to the base class and adds the
// creation of an instance.
class QorRawDrillTableWidgetPlugin : public CDesignerPluginBase
{
public:
    explicit QorRawDrillTableWidgetPlugin(QObject* parent)
        : CDesignerPluginBase({QStringLiteral("QorRawDrillTableWidget"), QStringLiteral("Qor Simple Widgets"),
                               QStringLiteral("An TELVOR widget to display the coordinates of a RawDrill node in a table"),
                               QStringLiteral("Qor RawDrill Table Widget"), QStringLiteral("QorRawDrillTableWidget"),
                               QStringLiteral("QorRawDrillTableWidget_1"), CDesignerPluginRow::FixedForm, {}, false},
                              parent)
    {
    }
    // The new widget belongs to the given parent.
    QWidget* createWidget(QWidget* parent) override { return new QorRawDrillTableWidget(parent); }
};

// The constant exists for its initializer, which registers the factory when the library is loaded;
// the plugin object itself is made later, when the factory is called.
const bool g_RawDrillRow =
    QorWidgets::registerDesignerPlugin(35, [](QObject* p) { return new QorRawDrillTableWidgetPlugin(p); });

} // namespace
