#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QString>

#include <functional>

class QWidget;

// Where the widgets ask the operator for a file: Qt's own dialog, never the
// desktop's, so that it looks and behaves alike everywhere. Tests put their
// own chooser in its place instead of answering a modal window.
class QORWIDGETS_EXPORT CFileChooser
{
public:
    // Same arguments and answer as QFileDialog::getOpenFileName; empty when cancelled.
    using OpenFileChooser =
        std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;

    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);
    // An empty chooser brings Qt's dialog back. GUI thread only.
    static void setOpenFileChooser(OpenFileChooser chooser);
};
