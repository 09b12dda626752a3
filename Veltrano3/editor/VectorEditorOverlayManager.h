#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>

class CVectorEditorSceneNode;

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

    // Adds a class (once; classes are told apart by name) and announces it.
    bool registerOverlayClass(const QMetaObject& metaObject);
    // Announces the class going, then removes it.
    bool unregisterOverlayClass(const QMetaObject& metaObject);
    bool isRegistered(const QMetaObject& metaObject) const;

    // One new object of every registered class, made with its invokable
    // constructor without arguments; objects that are no scene nodes are
    // dropped. The caller owns the nodes.
    QList<CVectorEditorSceneNode*> createOverlays() const;

signals:
    void overlayAdded(QMetaObject metaObject);
    void overlayRemoving(QMetaObject metaObject);

private:
    int indexOf(const QMetaObject& metaObject) const;

    QList<QMetaObject> m_OverlayClasses;
};
