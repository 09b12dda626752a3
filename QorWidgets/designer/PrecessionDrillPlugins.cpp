// The designer rows of the precession-drill table and its drill widget.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/tables/QorPrecessionDrill.h"
#include "QorWidgets/tables/QorPrecessionSpecWidget.h"

namespace {

CDesignerPluginRow precessionRow(const QString& name, const QString& objectName)
{
    return {name,
            QStringLiteral("Qor Simple Widgets"),
            QStringLiteral("An TELVOR widget to display the PrecessionDrill-Specification in a table"),
            QStringLiteral("Qor PrecessionDrill Specification"),
            name,
            objectName,
            CDesignerPluginRow::FixedForm,
            {},
            false};
}

} // namespace

class QorPrecessionSpecWidgetPlugin : public CDesignerPluginBase
{
public:
    explicit QorPrecessionSpecWidgetPlugin(QObject* parent)
        : CDesignerPluginBase(precessionRow(QStringLiteral("QorPrecessionSpecWidget"), QStringLiteral("QorPrecessionSpec_1")),
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new QorPrecessionSpecWidget(parent); }
};

class QorPrecessionDrillPlugin : public CDesignerPluginBase
{
public:
    explicit QorPrecessionDrillPlugin(QObject* parent)
        : CDesignerPluginBase(precessionRow(QStringLiteral("QorPrecessionDrill"), QStringLiteral("QorPrecessionDrill_1")),
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new QorPrecessionDrill(parent); }
};

namespace {
const bool g_PrecessionRows =
    QorWidgets::registerDesignerPlugin(32, [](QObject* p) { return new QorPrecessionSpecWidgetPlugin(p); })
    && QorWidgets::registerDesignerPlugin(33, [](QObject* p) { return new QorPrecessionDrillPlugin(p); });
} // namespace
