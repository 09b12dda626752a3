/*
 * Keeps a list of meta-objects and creates one scene node from each on request. Registration and
 * removal go through the same lookup by name and are announced by signals.
 */
#include "Veltrano3/editor/VectorEditorOverlayManager.h"

#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <cstring>

CVectorEditorOverlayManager::CVectorEditorOverlayManager(QObject* parent)
    : QObject(parent)
{
}

CVectorEditorOverlayManager::~CVectorEditorOverlayManager() = default;

int CVectorEditorOverlayManager::indexOf(const QMetaObject& metaObject) const
{
    for (int i = 0; i < m_OverlayClasses.size(); ++i) {
        // Compares the text of the names, as the list holds copies whose addresses differ from the
        // caller's meta-object.
        if (std::strcmp(m_OverlayClasses.at(i).className(), metaObject.className()) == 0)
            return i;
    }
    return -1;
}

bool CVectorEditorOverlayManager::isRegistered(const QMetaObject& metaObject) const
{
    return indexOf(metaObject) >= 0;
}

bool CVectorEditorOverlayManager::registerOverlayClass(const QMetaObject& metaObject)
{
    if (isRegistered(metaObject))
        return false;
    m_OverlayClasses.append(metaObject);
    // Emitted after the append, so receivers already find the class registered; a duplicate never
    // gets here.
    emit overlayAdded(metaObject);
    return true;
}

bool CVectorEditorOverlayManager::unregisterOverlayClass(const QMetaObject& metaObject)
{
    const int index = indexOf(metaObject);
    if (index < 0)
        return false;
    // The class is still listed while receivers run.
    emit overlayRemoving(m_OverlayClasses.at(index));
    // A receiver may have changed the list meanwhile.
    const int current = indexOf(metaObject);
    if (current >= 0)
        m_OverlayClasses.removeAt(current);
    return true;
}

QList<CVectorEditorSceneNode*> CVectorEditorOverlayManager::createOverlays() const
{
    QList<CVectorEditorSceneNode*> overlays;
    for (const QMetaObject& metaObject : m_OverlayClasses) {
        // Yields null if the class has no invokable constructor without arguments.
        QObject* object = metaObject.newInstance();
        if (!object)
            continue;
        if (auto* node = qobject_cast<CVectorEditorSceneNode*>(object))
            overlays.append(node);
        else
            delete object;
    }
    return overlays;
}
