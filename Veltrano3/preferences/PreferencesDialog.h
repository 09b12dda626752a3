#pragma once

#include <QDialog>
#include <QList>

class QTabWidget;

// Stand-in for the preferences dialog until its form is built: the pages
// are tabs in the order they were added; OK applies every page.
class CPreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CPreferencesDialog(QWidget* parent = nullptr);

    // Ignores widgets that are no preference page.
    void addPreferencesWidget(QWidget* page);
    QList<QWidget*> getPreferencesWidgets() const { return m_Pages; }

public slots:
    void applyPreferences();

private:
    QTabWidget* m_Tabs;
    QList<QWidget*> m_Pages;
};
