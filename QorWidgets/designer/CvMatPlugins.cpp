// The designer rows of the two image-matrix views.
#include "QorWidgets/designer/SimplePluginRow.h"
#include "QorWidgets/images/CvMatGLViewWidget.h"
#include "QorWidgets/images/CvMatViewWidget.h"

namespace {

// The class name without its leading C names the header and the default object.
CDesignerPluginRow imageViewRow(const QString& name)
{
    const QString shortName = name.mid(1);
    return {name,
            QStringLiteral("TELVOR Widgets"),
            QStringLiteral("An TELVOR widget to display cv::Mat images"),
            QStringLiteral("TELVOR ") + shortName,
            shortName,
            shortName,
            CDesignerPluginRow::MinimalForm,
            {},
            false};
}

} // namespace

QOR_SIMPLE_PLUGIN_WITH_ROW(CCvMatViewWidget, imageViewRow(QStringLiteral("CCvMatViewWidget")))
QOR_SIMPLE_PLUGIN_WITH_ROW(CCvMatGLViewWidget, imageViewRow(QStringLiteral("CCvMatGLViewWidget")))

namespace {
const bool g_ImageViewRows
    = QorWidgets::registerDesignerPlugin(8, [](QObject* p) { return new CCvMatViewWidgetPlugin(p); })
    && QorWidgets::registerDesignerPlugin(9, [](QObject* p) { return new CCvMatGLViewWidgetPlugin(p); });
} // namespace
