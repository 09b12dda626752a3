// The designer rows of the simple text and choice widgets.
#include "QorWidgets/designer/SimplePluginRow.h"
#include "QorWidgets/simple/QorSimpleCheckBox.h"
#include "QorWidgets/simple/QorSimpleComboBox.h"
#include "QorWidgets/simple/QorSimpleLabel.h"
#include "QorWidgets/simple/QorSimpleLineEdit.h"
#include "QorWidgets/simple/QorSimpleTextEdit.h"

namespace {

const QString g_AsStrings = QStringLiteral("An TELVOR widget to display controller-node-contents as strings");

} // namespace

QOR_SIMPLE_PLUGIN(QorSimpleCheckBox, QStringLiteral("An TELVOR widget to display controller-node-contents in a checkbox"),
                  "Qor CheckBox")
QOR_SIMPLE_PLUGIN(QorSimpleComboBox, QStringLiteral("An TELVOR widget to display controller-node-contents in a combobox"),
                  "Qor ComboBox")
QOR_SIMPLE_PLUGIN(QorSimpleLineEdit, g_AsStrings, "Qor Line Edit")
QOR_SIMPLE_PLUGIN(QorSimpleTextEdit, g_AsStrings, "Qor Text Edit")

class QorSimpleLabelPlugin : public CDesignerPluginBase
{
public:
    explicit QorSimpleLabelPlugin(QObject* parent)
        : CDesignerPluginBase(QorWidgets::simplePluginRow(QStringLiteral("QorSimpleLabel"), g_AsStrings, QStringLiteral("Qor Simple Label")),
                              parent)
    {
    }
    // Inside Designer an unbound label shows its class name.
    QWidget* createWidget(QWidget* parent) override
    {
        auto* label = new QorSimpleLabel(parent);
        if (isInitialized())
            label->setText(name());
        return label;
    }
};

namespace {
const bool g_SimpleRows = QorWidgets::registerDesignerPlugin(10, [](QObject* p) { return new QorSimpleLabelPlugin(p); })
    && QorWidgets::registerDesignerPlugin(11, [](QObject* p) { return new QorSimpleLineEditPlugin(p); })
    && QorWidgets::registerDesignerPlugin(12, [](QObject* p) { return new QorSimpleTextEditPlugin(p); })
    && QorWidgets::registerDesignerPlugin(13, [](QObject* p) { return new QorSimpleComboBoxPlugin(p); })
    && QorWidgets::registerDesignerPlugin(20, [](QObject* p) { return new QorSimpleCheckBoxPlugin(p); });
} // namespace
