#pragma once

#include <QItemSelection>
#include <QStringList>
#include <QStringListModel>
#include <QWidget>

#include <memory>

namespace Ui {
class FPathHandlerWidget;
}

// Edits an ordered list of folders (a search path): add a folder through a
// folder chooser, remove the current one, move it up or down. Folders are
// kept in native separators.
class CPathHandlerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CPathHandlerWidget(QWidget* parent = nullptr);
    ~CPathHandlerWidget() override;

    QStringList getPaths() const;
    void setPaths(QStringList paths);

public slots:
    void onAddButtonClicked();
    void onRemoveButtonClicked();
    void onSelectionChanged(QItemSelection current, QItemSelection previous);

private:
    void updateButtons();

    std::unique_ptr<Ui::FPathHandlerWidget> m_ui;
    QStringListModel m_model;
};
