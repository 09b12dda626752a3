// The designer rows of the base path and the run-time form container.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/widgets/QorBasePath.h"
#include "QorWidgets/widgets/QorBasePathContainer.h"

namespace {

CDesignerPluginRow basePathRow(const QString& name, const QString& whatsThis,
                               const QList<QPair<QString, QString>>& properties)
{
    return {name,
            QStringLiteral("Qor Widgets"),
            QStringLiteral("An TELVOR proxy-widget to specifiy a path in the controller"),
            whatsThis,
            name,
            name + QStringLiteral("_1"),
            CDesignerPluginRow::PropertyForm,
            properties,
            false};
}

} // namespace

class QorBasePathContainerPlugin : public CDesignerPluginBase
{
public:
    explicit QorBasePathContainerPlugin(QObject* parent)
        : CDesignerPluginBase(basePathRow(QStringLiteral("QorBasePathContainer"), QStringLiteral("Base Path Container"),
                                          {{QStringLiteral("uiFilename"), QStringLiteral("singleline")},
                                           {QStringLiteral("controllerProxy"), QStringLiteral("singleline")}}),
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new QorBasePathContainer(parent); }
};

class QorBasePathPlugin : public CDesignerPluginBase
{
public:
    explicit QorBasePathPlugin(QObject* parent)
        : CDesignerPluginBase(basePathRow(QStringLiteral("QorBasePath"), QStringLiteral("Base Path"),
                                          {{QStringLiteral("basePathProxy"), QStringLiteral("singleline")},
                                           {QStringLiteral("controllerProxy"), QStringLiteral("singleline")}}),
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new QorBasePath(parent); }
};

namespace {
const bool g_BasePathRows =
    QorWidgets::registerDesignerPlugin(41, [](QObject* p) { return new QorBasePathContainerPlugin(p); })
    && QorWidgets::registerDesignerPlugin(42, [](QObject* p) { return new QorBasePathPlugin(p); });
} // namespace
