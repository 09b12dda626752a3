#pragma once

#include "Veltrano3/scene/IVectorEditorOverlayList.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

// A plain scene node that carries overlays: objects that decorate it, one of
// each class the overlay manager registered. It does not own them.
class CSceneNodeWithOverlays : public CVectorEditorSceneNode, public IVectorEditorOverlayList
{
    Q_OBJECT
    Q_INTERFACES(IVectorEditorOverlayList)

public:
    CSceneNodeWithOverlays(Qt3DCore::QNode* parent, QObject* owner);
    ~CSceneNodeWithOverlays() override;

    QObject* findOverlay(const QMetaObject* type) override;
    bool hasOverlayLike(QObject* overlay) override;
    bool hasOverlay(const QMetaObject* type) override;
    void addOverlay(QObject* overlay) override;
    void removeOverlay(QObject* overlay) override;
    QList<QObject*> overlays() override;

private:
    QList<QObject*> m_overlays;
};
