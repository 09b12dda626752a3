// The designer row of the oscillograph viewer.
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/oscillograph/OscillographViewer.h"

namespace {

CDesignerPluginRow oscillographRow()
{
    QList<QPair<QString, QString>> specifications;
    for (const char* property :
         {"controllerProxy", "basePathProxy", "qorNodeName", "referenceNodeName", "amplitudeF2NodeName",
          "amplitudeF4NodeName", "phaseF2NodeName", "phaseF4NodeName", "referenceAmplitudeF2NodeName",
          "referenceAmplitudeF4NodeName", "referencePhaseF2NodeName", "referencePhaseF4NodeName"})
        specifications << qMakePair(QString::fromLatin1(property), QStringLiteral("singleline"));
    return {QStringLiteral("QorOscillographViewer"),
            QStringLiteral("TELVOR Widgets"),
            QStringLiteral("An TELVOR widget to display an binary variable as Oscillograph"),
            QStringLiteral("TELVOR Oscillograph Viewer"),
            QStringLiteral("OscillographViewer"),
            QStringLiteral("QorOscillographViewer_1"),
            CDesignerPluginRow::PropertyForm,
            specifications,
            false};
}

class COscillographViewerPlugin : public CDesignerPluginBase
{
public:
    explicit COscillographViewerPlugin(QObject* parent)
        : CDesignerPluginBase(oscillographRow(), parent)
    {
    }
    // Inside Designer the viewer shows its two test curves.
    QWidget* createWidget(QWidget* parent) override
    {
        auto* viewer = new QorOscillographViewer(parent);
        if (isInitialized())
            viewer->setUseTestData(true);
        return viewer;
    }
};

const bool g_OscillographRow
    = QorWidgets::registerDesignerPlugin(6, [](QObject* p) { return new COscillographViewerPlugin(p); });

} // namespace
