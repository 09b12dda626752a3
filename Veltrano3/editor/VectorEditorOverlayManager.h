#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>

// The program's registry of overlay classes: scene-node classes of which
// every scene node that accepts overlays gets one instance. The program
// itself registers none; vector editor views hear of each class that comes
// or goes through the two signals.
class CVectorEditorOverlayManager : public QObject
{
    Q_OBJECT
public:
    explicit CVectorEditorOverlayManager(QObject* parent = nullptr);
    ~CVectorEditorOverlayManager() override;

    const QList<QMetaObject>& overlayClasses() const { return m_OverlayClasses; }

signals:
    void overlayAdded(QMetaObject metaObject);
    void overlayRemoving(QMetaObject metaObject);

private:
    QList<QMetaObject> m_OverlayClasses;
};
