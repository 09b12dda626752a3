// The designer rows of the simple job and pen selectors: they offer only the proxy's name.
#include "QorWidgets/designer/SimplePluginRow.h"
#include "QorWidgets/simple/QorSimpleJobSelector.h"
#include "QorWidgets/simple/QorSimplePenSelector.h"

QOR_SIMPLE_PLUGIN_WITH_ROW(QorSimplePenSelector,
                           QorWidgets::simplePluginRow(
                               QStringLiteral("QorSimplePenSelector"),
                               QStringLiteral("An TELVOR widget to display all pens on the controller and select one"),
                               QStringLiteral("Qor PenSelector"), {QStringLiteral("controllerProxy")}))
QOR_SIMPLE_PLUGIN_WITH_ROW(QorSimpleJobSelector,
                           QorWidgets::simplePluginRow(
                               QStringLiteral("QorSimpleJobSelector"),
                               QStringLiteral("An TELVOR widget to display all jobs on the controller and select one"),
                               QStringLiteral("Qor JobSelector"), {QStringLiteral("controllerProxy")}))

namespace {
const bool g_SelectorRows =
    QorWidgets::registerDesignerPlugin(24, [](QObject* p) { return new QorSimplePenSelectorPlugin(p); })
    && QorWidgets::registerDesignerPlugin(25, [](QObject* p) { return new QorSimpleJobSelectorPlugin(p); });
} // namespace
