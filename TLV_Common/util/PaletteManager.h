#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/util/PaletteData.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace TLV_Common {

// The process-wide set of named palettes ("Telvor", "Jet", "HsvFullSaturation",
// "Rainbow", "Tropical"). Created and used on the GUI thread.
class TLV_COMMON_EXPORT CPaletteManager : public QObject
{
    Q_OBJECT

public:
    static CPaletteManager* instance();

    // The palette of that name, or null. The manager keeps ownership.
    CPaletteData* palette(const QString& name) const;
    // The palette at 'index' in ascending order of name, or null.
    CPaletteData* palette(int index) const;
    int paletteCount() const;
    QStringList paletteNames() const;

protected:
    // Takes ownership unless a palette of that name is already present, in
    // which case the map stays unchanged and the caller keeps the object.
    // Returns whether the palette was taken.
    bool append(CPaletteData* palette);

private:
    CPaletteManager();
    ~CPaletteManager() override;

    QMap<QString, CPaletteData*> m_Palettes;
};

} // namespace TLV_Common
