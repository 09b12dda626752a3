#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QFileDialog>
#include <QString>

#include <functional>

class QWidget;

// Where the widgets and plug-ins ask the operator for a file. Tests put their
// own chooser in its place instead of answering a modal window: Qt's dialog
// ignores a file chosen from outside once its name field has the focus.
class QORWIDGETS_EXPORT CFileChooser
{
public:
    // Same arguments and answer as QFileDialog::getOpenFileName; empty when cancelled.
    using OpenFileChooser =
        std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;
    // Same arguments and answer as QFileDialog::getSaveFileName; empty when cancelled.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& folder,
                                                  const QString& filter, QString* selectedFilter)>;

    // Qt's own dialog, never the desktop's, so that it looks and behaves alike everywhere.
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);
    // The dialog with the caller's options.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter, QString* selectedFilter, QFileDialog::Options options);
    // An empty chooser brings Qt's dialog back. GUI thread only.
    static void setOpenFileChooser(OpenFileChooser chooser);
    static void setSaveFileChooser(SaveFileChooser chooser);
};
