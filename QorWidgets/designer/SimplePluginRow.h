#pragma once

#include "QorWidgets/designer/DesignerPluginBase.h"

namespace QorWidgets {

// The row of a widget of the simple family: its group and the node
// properties Designer offers (all three unless told otherwise).
inline CDesignerPluginRow simplePluginRow(const QString& name, const QString& toolTip, const QString& whatsThis,
                                          const QStringList& properties = {QStringLiteral("controllerProxy"),
                                                                           QStringLiteral("basePathProxy"),
                                                                           QStringLiteral("qorNodeName")})
{
    QList<QPair<QString, QString>> specifications;
    for (const QString& property : properties)
        specifications << qMakePair(property, QStringLiteral("singleline"));
    return {name,
            QStringLiteral("Qor Simple Widgets"),
            toolTip,
            whatsThis,
            name,
            name + QStringLiteral("_1"),
            CDesignerPluginRow::NodeForm,
            specifications,
            false};
}

} // namespace QorWidgets

// A plug-in class `Widget`Plugin that creates `Widget` on a row made by `row`.
#define QOR_SIMPLE_PLUGIN_WITH_ROW(Widget, row)                                                        \
    class Widget##Plugin : public CDesignerPluginBase                                                   \
    {                                                                                                   \
    public:                                                                                             \
        explicit Widget##Plugin(QObject* parent)                                                        \
            : CDesignerPluginBase(row, parent)                                                          \
        {                                                                                               \
        }                                                                                               \
        QWidget* createWidget(QWidget* parent) override { return new Widget(parent); }                  \
    };

#define QOR_SIMPLE_PLUGIN(Widget, toolTip, whatsThis)                                                  \
    QOR_SIMPLE_PLUGIN_WITH_ROW(Widget,                                                                  \
                               QorWidgets::simplePluginRow(QStringLiteral(#Widget), toolTip, QStringLiteral(whatsThis)))
