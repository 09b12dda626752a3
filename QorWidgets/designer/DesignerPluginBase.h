#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QObject>
#include <QStringList>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

// What one row of the collection says about its widget.
struct CDesignerPluginRow
{
    // NodeForm: the property form of the node-bound widgets, a blank before
    // each "/>" of its property lines.
    enum Form { PropertyForm, FixedForm, MinimalForm, NodeForm };
    QString name;        // the widget class
    QString group;
    QString toolTip;
    QString whatsThis;
    QString includeFile; // without extension
    QString objectName;  // default object name on a form
    Form form = MinimalForm;
    // Property form: (property, kind) with kind "singleline", "multiline" or "url".
    QList<QPair<QString, QString>> properties;
    bool container = false;
};

// The common pattern of every designer plug-in of the library: the texts of
// its row, the library's icon, an empty code template, initialised once.
class QORWIDGETS_EXPORT CDesignerPluginBase : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    CDesignerPluginBase(const CDesignerPluginRow& row, QObject* parent);

    QString name() const override { return m_row.name; }
    QString group() const override { return m_row.group; }
    QString toolTip() const override { return m_row.toolTip; }
    QString whatsThis() const override { return m_row.whatsThis; }
    QString includeFile() const override { return m_row.includeFile + QStringLiteral(".h"); }
    QIcon icon() const override;
    bool isContainer() const override { return m_row.container; }
    bool isInitialized() const override { return m_initialized; }
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;
    QString codeTemplate() const override { return QString(); }

    // The three widget descriptions the plug-ins hand to Designer.
    static QString propertyFormXml(const QString& className, const QString& objectName,
                                   const QList<QPair<QString, QString>>& properties,
                                   bool blankBeforeClose = false);
    static QString fixedFormXml(const QString& className, const QString& objectName);
    static QString minimalFormXml(const QString& className, const QString& objectName);

private:
    const CDesignerPluginRow m_row;
    bool m_initialized = false;
};

// Each plug-in's source file registers a factory under its row number; the
// collection creates the registered plug-ins in row order.
namespace QorWidgets {
using DesignerPluginFactory = std::function<QDesignerCustomWidgetInterface*(QObject* parent)>;
QORWIDGETS_EXPORT bool registerDesignerPlugin(int row, DesignerPluginFactory factory);
QORWIDGETS_EXPORT QList<QPair<int, DesignerPluginFactory>> registeredDesignerPlugins();
} // namespace QorWidgets
