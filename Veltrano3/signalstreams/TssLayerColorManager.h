#pragma once

#include <QObject>

// The layer colours of the signal-stream display, one object per process.
class CTssLayerColorManager : public QObject
{
    Q_OBJECT
public:
    // Created on first use, as a child of the application object.
    static CTssLayerColorManager* instance();

private:
    explicit CTssLayerColorManager(QObject* parent = nullptr);
};
