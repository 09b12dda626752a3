/*
 * Passes each request for a file name to a replaceable function object, or to Qt's dialog while
 * that object is empty. The two objects are shared by the whole process; the setters replace them
 * and the getters test them on each call, without a lock.
 */
#include "QorWidgets/helpers/FileChooser.h"

namespace {
CFileChooser::OpenFileChooser& openChooser()
{
    // Built on first use, so a setter called during static initialisation already finds it
    // constructed.
    static CFileChooser::OpenFileChooser chooser;
    return chooser;
}

CFileChooser::SaveFileChooser& saveChooser()
{
    static CFileChooser::SaveFileChooser chooser;
    return chooser;
}
} // namespace

QString CFileChooser::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter)
{
    if (openChooser())
        return openChooser()(parent, caption, folder, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

QString CFileChooser::getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    // A replacement is not given the options; they reach Qt's dialog only.
    if (saveChooser())
        return saveChooser()(parent, caption, folder, filter, selectedFilter);
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, selectedFilter, options);
}

void CFileChooser::setOpenFileChooser(OpenFileChooser chooser) { openChooser() = std::move(chooser); }

void CFileChooser::setSaveFileChooser(SaveFileChooser chooser) { saveChooser() = std::move(chooser); }
