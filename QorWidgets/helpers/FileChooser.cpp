#include "QorWidgets/helpers/FileChooser.h"

#include <QFileDialog>

namespace {
CFileChooser::OpenFileChooser& openChooser()
{
    static CFileChooser::OpenFileChooser chooser;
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

void CFileChooser::setOpenFileChooser(OpenFileChooser chooser) { openChooser() = std::move(chooser); }
