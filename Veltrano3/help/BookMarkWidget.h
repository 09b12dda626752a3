#pragma once

#include "Veltrano3/help/TitleUrlPair.h"
#include "ui_BookMarkWidget.h"

#include <QItemSelection>
#include <QPointer>
#include <QWidget>

class CHelpBrowser;
class CUrlListModel;
class QItemSelectionModel;

// The bookmark page of the help: adds the browser's page, removes the
// selected one and shows an activated one; every change goes to the help
// manager at once.
class CBookMarkWidget : public QWidget, public Ui::FBookMarkWidget
{
    Q_OBJECT

public:
    explicit CBookMarkWidget(QWidget* parent = nullptr);
    ~CBookMarkWidget() override;

    void setHelpBrowser(CHelpBrowser* browser);
    CUrlListModel* getModel() const { return m_model; }

signals:
    void bookmarkAdded(const tTitleUrlPair& item);
    void bookmarkRemoved(const tTitleUrlPair& item);

private slots:
    void onAddClicked();
    void onRemoveClicked();
    void onSelectionChanged(const QItemSelection& select, const QItemSelection& deselect);
    void onItemActivated(const QModelIndex& index);

private:
    void addBookmarkEntry(const QString& title, const QUrl& url);

    QPointer<CHelpBrowser> m_browser;
    CUrlListModel* m_model = nullptr;
    QItemSelectionModel* m_selectionModel = nullptr;
};
