// The designer rows of the two proxies.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/proxies/QorControllerProxy.h"
#include "QorWidgets/proxies/QorFrameProxy.h"

namespace {

const QList<QPair<QString, QString>> g_ProxyProperties = {{QStringLiteral("controllerIp"), QStringLiteral("singleline")}};

} // namespace

class QorControllerProxyPlugin : public CDesignerPluginBase
{
public:
    explicit QorControllerProxyPlugin(QObject* parent)
        : CDesignerPluginBase({QStringLiteral("QorControllerProxy"), QStringLiteral("Qor Widgets"),
                               QStringLiteral("An TELVOR proxy-widget to specifiy a controller"),
                               QStringLiteral("Controller Proxy"), QStringLiteral("QorControllerProxy"),
                               QStringLiteral("QorControllerProxy_1"), CDesignerPluginRow::PropertyForm,
                               g_ProxyProperties, false},
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new QorControllerProxy(parent); }
};

class QorFrameProxyPlugin : public CDesignerPluginBase
{
public:
    explicit QorFrameProxyPlugin(QObject* parent)
        : CDesignerPluginBase({QStringLiteral("CQorFrameProxy"), QStringLiteral("Qor Widgets"),
                               QStringLiteral("An QOR proxy-frame to specifiy a controller"),
                               QStringLiteral("Frame Proxy"), QStringLiteral("QorFrameProxy"),
                               QStringLiteral("QorControllerProxy_1"), CDesignerPluginRow::PropertyForm,
                               g_ProxyProperties, true},
                              parent)
    {
    }
    QWidget* createWidget(QWidget* parent) override { return new CQorFrameProxy(parent, Qt::WindowFlags()); }
};

namespace {
const bool g_ControllerProxyRow =
    QorWidgets::registerDesignerPlugin(39, [](QObject* parent) { return new QorControllerProxyPlugin(parent); });
const bool g_FrameProxyRow =
    QorWidgets::registerDesignerPlugin(40, [](QObject* parent) { return new QorFrameProxyPlugin(parent); });
} // namespace
