#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>

// One display colour per layer name, the same across editor windows and
// sessions: a name keeps the palette entry at its position in the list of
// every name that ever got a colour, which the option set stores. Names are
// never removed, so once the list is longer than the palette further names
// are black. The palette and the list are read once, when the object is made.
class CTssLayerColorManager : public QObject
{
    Q_OBJECT
public:
    // Created on first use, as a child of the application object.
    static CTssLayerColorManager* instance();

    // Appends a new name and writes the whole list into the option set.
    void addLayer(const QString& name);
    // Black for a name not in the list or beyond the palette.
    QColor layerColor(const QString& name) const;

private:
    explicit CTssLayerColorManager(QObject* parent = nullptr);

    QList<QColor> m_colors;
    QStringList m_layerNames;
};
