#include "TLV_Common/util/PaletteManager.h"

#include <memory>

namespace TLV_Common {

namespace {

CPaletteManager* g_PaletteManager = nullptr;

// Hands the manager to the event loop when the library goes away, so that it
// is not deleted behind the back of a still running application.
struct PaletteManagerCleanup
{
    ~PaletteManagerCleanup()
    {
        if (g_PaletteManager)
            g_PaletteManager->deleteLater();
        g_PaletteManager = nullptr;
    }
} g_PaletteManagerCleanup;

} // namespace

CPaletteManager* CPaletteManager::instance()
{
    if (!g_PaletteManager)
        g_PaletteManager = new CPaletteManager();
    return g_PaletteManager;
}

CPaletteManager::CPaletteManager() : QObject(nullptr)
{
    struct BuiltIn
    {
        const char* name;
        QList<QVector4D> steps;
    };
    const BuiltIn builtIns[] = {
        {"Telvor",
         {{1.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.2f}, {1.0f, 1.0f, 0.0f, 0.4f},
          {0.0f, 1.0f, 0.0f, 0.6f}, {0.0f, 1.0f, 1.0f, 0.8f}, {0.0f, 0.0f, 1.0f, 1.0f}}},
        {"Jet",
         {{0.0f, 0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.125f}, {0.0f, 0.5f, 1.0f, 0.25f},
          {0.0f, 1.0f, 1.0f, 0.375f}, {0.5f, 1.0f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.0f, 0.625f},
          {1.0f, 0.5f, 0.0f, 0.75f}, {1.0f, 0.0f, 0.0f, 0.875f}, {0.5f, 0.0f, 0.0f, 1.0f}}},
        {"HsvFullSaturation",
         {{1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.167f}, {0.0f, 1.0f, 0.0f, 0.333f},
          {0.0f, 1.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 0.666f}, {1.0f, 0.0f, 1.0f, 0.833f},
          {1.0f, 0.0f, 0.0f, 1.0f}}},
        {"Rainbow",
         {{0.0f, 0.0f, 0.98f, 0.0f}, {0.98f, 0.0f, 0.0f, 0.25f}, {0.98f, 0.98f, 0.0f, 0.5f},
          {0.25f, 0.98f, 0.0f, 0.6875f}, {0.0f, 0.69f, 0.55f, 0.875f}, {0.0f, 0.0f, 0.98f, 1.0f}}},
        {"Tropical",
         {{0.035f, 0.161f, 0.016f, 0.0f}, {0.008f, 0.31f, 0.0f, 0.08f},
          {0.196f, 0.576f, 0.086f, 0.19f}, {0.925f, 0.749f, 0.192f, 0.27f},
          {0.953f, 0.239f, 0.133f, 0.38f}, {0.529f, 0.318f, 0.235f, 0.55f},
          {0.475f, 0.294f, 1.0f, 0.66f}, {0.643f, 1.0f, 0.957f, 0.82f},
          {0.408f, 0.871f, 0.278f, 0.88f}, {0.365f, 0.5f, 0.0f, 1.0f}}},
    };
    for (const BuiltIn& builtIn : builtIns) {
        auto palette = std::make_unique<CPaletteData>(QString::fromLatin1(builtIn.name), builtIn.steps);
        if (append(palette.get()))
            palette.release();
    }
}

CPaletteManager::~CPaletteManager()
{
    qDeleteAll(m_Palettes);
}

CPaletteData* CPaletteManager::palette(const QString& name) const
{
    return m_Palettes.value(name, nullptr);
}

CPaletteData* CPaletteManager::palette(int index) const
{
    if (index < 0 || index >= m_Palettes.size())
        return nullptr;
    return *std::next(m_Palettes.cbegin(), index);
}

int CPaletteManager::paletteCount() const
{
    return m_Palettes.size();
}

QStringList CPaletteManager::paletteNames() const
{
    return m_Palettes.keys();
}

bool CPaletteManager::append(CPaletteData* palette)
{
    if (!palette || m_Palettes.contains(palette->name()))
        return false;
    m_Palettes.insert(palette->name(), palette);
    return true;
}

} // namespace TLV_Common
