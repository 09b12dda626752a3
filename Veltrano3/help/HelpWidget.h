#pragma once

#include "ui_HelpWidget.h"

#include <QModelIndex>
#include <QUrl>
#include <QWidget>

class CBookMarkWidget;
class QHelpEngine;

// The help view: contents, index, bookmarks and search beside the address
// line and the help browser, over a help engine of its own.
class CHelpWidget : public QWidget, public Ui::FHelpWidget
{
    Q_OBJECT

public:
    explicit CHelpWidget(QWidget* parent = nullptr);
    ~CHelpWidget() override;

    QHelpEngine* getHelpEngine() const { return m_helpEngine; }
    CBookMarkWidget* getBookMarkWidget() const { return m_bookMarkWidget; }

signals:
    void linkActivated(const QUrl& url);
    void doSearch(const QString& query);

private slots:
    void onHelpEngineWarning(const QString& msg);
    void onLinkClicked(const QModelIndex& index);
    void onContentsCreated();
    void onSourceChanged(const QUrl& url);
    void onSearch();
    void setExpandRootElement(bool flag);

private:
    void createConnections();
    void setupTabs();

    QHelpEngine* m_helpEngine = nullptr;
    CBookMarkWidget* m_bookMarkWidget = nullptr;
    bool m_expandRootElement = false;
};
