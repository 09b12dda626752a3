// The designer row of the look-up-table editor; its form is fixed.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/lut/QorLutEditor.h"

namespace {

class QorLutEditorPlugin : public CDesignerPluginBase
{
public:
    explicit QorLutEditorPlugin(QObject* parent)
        : CDesignerPluginBase({QStringLiteral("QorLutEditor"), QStringLiteral("Qor Widgets"),
                               QStringLiteral("An TELVOR widget to edit the FPGA LUT"), QStringLiteral("Qor LUT Editor"),
                               QStringLiteral("QorLutEditor"), QStringLiteral("QorLutEditor_1"),
                               CDesignerPluginRow::FixedForm, {}, false},
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new QorLutEditor(parent); }
};

const bool g_LutRow = QorWidgets::registerDesignerPlugin(36, [](QObject* p) { return new QorLutEditorPlugin(p); });

} // namespace
