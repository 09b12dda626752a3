#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFileDialog>
#include <QList>
#include <QMetaMethod>
#include <QPair>
#include <QSize>
#include <QString>

#include <functional>

class QDockWidget;
class QFile;
class QObject;
class QScreen;
class QWidget;

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
} // namespace TLV_CAL

// Small user-interface services shared by many parts of the program. All
// operations are static; none reports messages: missing interfaces and null
// arguments give empty or default results.
class CUserInterfaceUtils
{
    Q_DECLARE_TR_FUNCTIONS(CUserInterfaceUtils)

public:
    // MD5 digest of a file and whether it could be read.
    using FileDigest = QPair<QByteArray, bool>;

    // Connects a signal of 'sender' to the slot 'method' of 'receiver'; when
    // the receiver has no such slot, to the receiver's signal of the same
    // signature as the sender's (forwarding it). Signatures may carry the
    // SIGNAL/SLOT prefix. True when the connection exists.
    static bool connectByName(QObject* sender, const char* signal, QObject* receiver, const char* method,
                              Qt::ConnectionType type = Qt::AutoConnection);
    static bool disconnectByName(QObject* sender, const char* signal, QObject* receiver, const char* method);
    // The slot with that signature; invalid for a null object or no such slot.
    static QMetaMethod getSlotBySignature(QObject* object, const char* signature);

    // The object itself (at depth 0, when it is a widget), then every widget
    // child followed by its own descendants, each once.
    static QList<QWidget*> getAllChildWidgets(QObject* object, int depth = 0);

    // Asks a Yes/No question; on Yes runs 'function' and returns true.
    static bool askAndRun(QWidget* parent, const QString& title, const QString& text,
                          const std::function<void()>& function);

    // Plain title of a view kind (1 to 9); empty for other kinds.
    static QString getPlainViewTitle(int viewKind);
    // Fills the placeholders "%CONTENT", "%NAME" and "%ID" of a caption pattern
    // for a dock.
    static QString expandWidgetCaption(QDockWidget* dock, const QString& pattern);

    static QString getLockedNodeViewToolTip(QObject* view, TLV_CAL::CAbstractNode* viewedNode);
    static QString getLockedControllerViewToolTip(QObject* view, TLV_CAL::CAbstractSystemController* viewedController);
    static QString getViewedControllerToolTip(TLV_CAL::CAbstractSystemController* controller);
    static QString getViewedNodeToolTip(TLV_CAL::CAbstractNode* node);

    // "Veltrano" followed by the first three parts of the application version.
    static QString getMainWindowTitle();
    // Five lines about a screen for the log, each starting with 'prefix'.
    static QString getScreenInfoText(QScreen* screen, const QString& prefix);
    // Reads the file in pieces, so that large firmware images need little
    // memory. The file stays open.
    static FileDigest getFileMd5(QFile& file);
    static QSize getDockIconSize();
    static QFileDialog::Options getDefaultFileDialogOptions();
    static bool dontUseNativeFileDialogs();
    // Orders docks by dock number; false when either has no dock number.
    static bool lessByDockNumber(QDockWidget* first, QDockWidget* second);

private:
    // The tool tip of a locked view: what it follows, or what it is locked to.
    static QString getLockedViewToolTip(QObject* view, bool hasViewedContent, const QString& follows,
                                        const QString& lockedToViewed, const QString& lockedTo,
                                        bool withDesiredNodeName);
    // Name of the node or controller the dock's view shows; empty when none.
    static QString getViewedContentName(QDockWidget* dock);
};
