/*
 * Keeps a list of overlay objects and looks them up by class name rather than by identity.
 * findOverlay() does the search that the two has-methods and removeOverlay() build on.
 */
#include "Veltrano3/scene/SceneNodeWithOverlays.h"

#include "Veltrano3/shell/ActionSlotRunner.h"

#include <cstring>

namespace {

QString place(const char* operation)
{
    return QStringLiteral("CSceneNodeWithOverlays::%1()").arg(QLatin1String(operation));
}

} // namespace

CSceneNodeWithOverlays::CSceneNodeWithOverlays(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner)
{
}

CSceneNodeWithOverlays::~CSceneNodeWithOverlays() = default;

// Gives the first match in the order of adding, or null when type is null or nothing matches. Null
// entries in the list are skipped.
QObject* CSceneNodeWithOverlays::findOverlay(const QMetaObject* type)
{
    QObject* found = nullptr;
    LifetimeManagerSlots::reported(this, place("findOverlay"), [&] {
        if (!type)
            return;
        for (QObject* overlay : qAsConst(m_overlays)) {
            // Exactly that class: an overlay of a subclass does not count.
            if (overlay && std::strcmp(overlay->metaObject()->className(), type->className()) == 0) {
                found = overlay;
                return;
            }
        }
    });
    return found;
}

bool CSceneNodeWithOverlays::hasOverlayLike(QObject* overlay)
{
    return overlay && hasOverlay(overlay->metaObject());
}

bool CSceneNodeWithOverlays::hasOverlay(const QMetaObject* type)
{
    return findOverlay(type) != nullptr;
}

// Appends without a check for duplicates; callers that want one overlay per class ask
// hasOverlayLike() first.
void CSceneNodeWithOverlays::addOverlay(QObject* overlay)
{
    m_overlays.append(overlay);
}

// Takes out the listed overlay of the same class, which need not be the object passed in. The
// overlay itself is not deleted.
void CSceneNodeWithOverlays::removeOverlay(QObject* overlay)
{
    if (!overlay)
        return;
    QObject* listed = findOverlay(overlay->metaObject());
    if (listed)
        m_overlays.removeOne(listed);
}

QList<QObject*> CSceneNodeWithOverlays::overlays()
{
    return m_overlays;
}
