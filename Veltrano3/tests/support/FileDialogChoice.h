#pragma once
// Answers for the file dialogs of the lifetime manager's slots.
#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QList>
#include <QStringList>

#include <functional>

// A folder as the environment hands it out: native, with a separator at the end.
inline QString asStartFolder(const QString& folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder)) + QDir::separator();
}

// What a file dialog showed when it was answered.
struct ShownDialog
{
    QString title;
    QString folder;
    QString file; // the name it offered
    QStringList filters;
    QString selectedFilter;
};

// Answers the next file dialog with `path`, or cancels it for an empty path;
// what it showed goes to `shown` when given. The name goes through as a typed
// one would, without the dialog's own checks (a missing file, an existing file
// to overwrite).
inline std::function<bool(QWidget*)> chooseFile(const QString& path, QList<ShownDialog>* shown = nullptr)
{
    return [path, shown](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return false;
        if (shown)
            shown->append({dialog->windowTitle(), QDir::cleanPath(dialog->directory().absolutePath()),
                          dialog->selectedFiles().value(0), dialog->nameFilters(), dialog->selectedNameFilter()});
        if (path.isEmpty()) {
            dialog->reject();
            return true;
        }
        // Typed in full, with no entry of the file list selected: the list
        // fills and selects asynchronously, so selecting in it would race.
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            if (view->selectionModel())
                view->selectionModel()->clearSelection();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->setText(path);
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        return true;
    };
}
