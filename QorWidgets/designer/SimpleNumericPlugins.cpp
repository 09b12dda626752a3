// The designer rows of the simple numeric widgets.
#include "QorWidgets/designer/SimplePluginRow.h"
#include "QorWidgets/simple/QorSimpleDoubleSpinBox.h"
#include "QorWidgets/simple/QorSimpleIntSpinBox.h"
#include "QorWidgets/simple/QorSimpleSlider.h"

QOR_SIMPLE_PLUGIN(QorSimpleIntSpinBox, QStringLiteral("An TELVOR widget to display controller-node-contents as ints"),
                  "Qor Int-Spinbox Edit")
QOR_SIMPLE_PLUGIN(QorSimpleDoubleSpinBox,
                  QStringLiteral("An TELVOR widget to display controller-node-contents as doubles/floats"),
                  "Qor Double-Spinbox Edit")
QOR_SIMPLE_PLUGIN(QorSimpleSlider, QStringLiteral("An TELVOR widget to display controller-node-contents as a slider"),
                  "Qor Slider")

namespace {
const bool g_NumericRows =
    QorWidgets::registerDesignerPlugin(14, [](QObject* p) { return new QorSimpleIntSpinBoxPlugin(p); })
    && QorWidgets::registerDesignerPlugin(18, [](QObject* p) { return new QorSimpleDoubleSpinBoxPlugin(p); })
    && QorWidgets::registerDesignerPlugin(19, [](QObject* p) { return new QorSimpleSliderPlugin(p); });
} // namespace
