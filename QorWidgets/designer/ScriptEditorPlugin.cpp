// The designer row of the script editor.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/script/QorSimpleScriptEditor.h"

namespace {

class QorSimpleScriptEditorPlugin : public CDesignerPluginBase
{
public:
    explicit QorSimpleScriptEditorPlugin(QObject* parent)
        : CDesignerPluginBase({QStringLiteral("QorSimpleScriptEditor"),
                               QStringLiteral("Qor Simple Widgets"),
                               QStringLiteral("An TELVOR widget to display controller-node-contents as strings"),
                               QStringLiteral("Qor Script Editor"),
                               QStringLiteral("QorSimpleScriptEditor"),
                               QStringLiteral("QorSimpleScriptEditor_1"),
                               CDesignerPluginRow::NodeForm,
                               {{QStringLiteral("controllerProxy"), QStringLiteral("singleline")},
                                {QStringLiteral("basePathProxy"), QStringLiteral("singleline")},
                                {QStringLiteral("qorNodeName"), QStringLiteral("singleline")}},
                               false},
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new QorSimpleScriptEditor(parent); }
};

const bool g_ScriptEditorRow = QorWidgets::registerDesignerPlugin(
    26, [](QObject* parent) { return new QorSimpleScriptEditorPlugin(parent); });

} // namespace
