/*
 * Gives each layer name a translucent colour by its position in the stored name list. The
 * constructor loads the palette and the list, addLayer extends the list in memory and in the
 * option set, and layerColor only looks up, so a name has to be added before it gets a colour of
 * its own.
 */
#include "Veltrano3/signalstreams/TssLayerColorManager.h"

#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/StringListOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QCoreApplication>

namespace {
// Only the GUI thread asks for it.
CTssLayerColorManager* g_Instance = nullptr;
// The first pen colours are the job lines' own.
constexpr int FirstLayerPen = 3;
constexpr double LayerAlpha = 0.33;
} // namespace

CTssLayerColorManager::CTssLayerColorManager(QObject* parent)
    : QObject(parent)
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    const TLV_Common::CColorVectorOption* pens = options->getStandardPenColors();
    // With 10 pens the palette has 7 entries: pen 3 becomes entry 0 and pen 9 entry 6. With three
    // pens or fewer it stays empty.
    for (int pen = FirstLayerPen; pen < pens->count(); ++pen) {
        QColor color = pens->getValueAt(pen);
        color.setAlphaF(LayerAlpha);
        m_colors.append(color);
    }
    m_layerNames = options->getVectorEditorLayersTssRegisteredChannels()->getValue();
}

CTssLayerColorManager* CTssLayerColorManager::instance()
{
    if (!g_Instance) {
        g_Instance = new CTssLayerColorManager();
        g_Instance->setParent(QCoreApplication::instance());
        // Clears the pointer when the application object deletes its child; otherwise a later call
        // would return a dangling one.
        QObject::connect(g_Instance, &QObject::destroyed, [] { g_Instance = nullptr; });
    }
    return g_Instance;
}

void CTssLayerColorManager::addLayer(const QString& name)
{
    if (m_layerNames.contains(name))
        return;
    m_layerNames.append(name);
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        options->getVectorEditorLayersTssRegisteredChannels()->setValue(m_layerNames);
}

QColor CTssLayerColorManager::layerColor(const QString& name) const
{
    const int position = m_layerNames.indexOf(name);
    if (position < 0 || position >= m_colors.size())
        return QColor(Qt::black);
    return m_colors.at(position);
}
