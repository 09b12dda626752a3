#pragma once

#include <QCursor>
#include <QIcon>
#include <QMap>
#include <QObject>
#include <QString>

// The program's one place for the look of things: the application icon, the
// cursors of the vector editor's manipulators and the resource paths of the
// icons of node kinds, job-node sub-types, states, views and docks. Every
// icon is a Qt resource path; an empty path means no icon. Filled once in the
// constructor, read-only afterwards; GUI thread only.
namespace TLV_CAL {
class CAbstractNode;
}

class CResourceManager : public QObject
{
    Q_OBJECT

public:
    // The process-wide instance, created on first use and kept until the
    // process ends. Needs a QGuiApplication.
    static CResourceManager* instance();

    QIcon getApplicationIcon() const { return m_applicationIcon; }

    static QString getControllerStateIconPath(int connectionState);
    static QString getDeviceStateIconPath(int deviceErrorState);
    static QString getManagedStateIconPath();
    static QString getMultipleViewIconPath();
    static QString getNodeMarkingIconPath();
    static QString getNodeSelectedIconPath();
    static QString getSmallboxBrightGreyIconPath();
    static QString getSmallboxDarkGreenIconPath();
    static QString getSmallboxDarkGreyIconPath();
    static QString getSmallboxDarkRedIconPath();
    static QString getSmallboxYellowIconPath();
    static QString getRedXIconPath();
    static QString getDockWidgetIconPath(int viewKind);
    static QString getViewIconPath(int viewKind);
    static QString getDeviceIconPath(const QString& driverName);
    static QString getFontsFolderIconPath();
    static QString getPensIconPath();
    static QString getPenIconPath();
    static QString getPenSectionIconPath();
    static QString getInteractionModeEdit2DIconPath();
    static QString getInteractionModeEdit3DIconPath();
    static QString getInteractionModeObject2DIconPath();
    static QString getInteractionModeObject3DIconPath();
    static QString getTransformationModeMove2DIconPath();
    static QString getTransformationModeRotate2DIconPath();
    static QString getTransformationModeScale2DIconPath();
    // Navigator folder icon of a node: its job-node icon, else the pens, pen,
    // pen-section or data-folder icon by its place below "usr", else the
    // variable-set icon (also for null).
    QString getFolderIconPath(TLV_CAL::CAbstractNode* node) const;

    QIcon m_applicationIcon;
    QCursor m_handCursor;
    QCursor m_rotate3DCursor;
    QCursor m_rotateCursor;
    QCursor m_rotationCenterCursor;
    QCursor m_scaleBackwardCursor;
    QCursor m_scaleForwardCursor;
    QCursor m_scaleHorizontalCursor;
    QCursor m_scaleVerticalCursor;
    QCursor m_slantHorizontalCursor;
    QCursor m_slantVerticalCursor;
    // Icon path by the kind of a top-level navigator item.
    QMap<QString, QString> m_topLevelIconPaths;
    // Icon path by job-node sub-type.
    QMap<QString, QString> m_jobNodeIconPaths;

private:
    CResourceManager();
};
