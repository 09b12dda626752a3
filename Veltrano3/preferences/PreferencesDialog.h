#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QStringListModel>

#include <memory>

class QCompleter;

namespace Ui {
class FPreferencesDialog;
}

// The preferences dialog: categories on the left, for the selected category a
// tab widget of its pages on the right, a search field that filters both.
// The dialog knows its pages only through IPreferencesWidget and owns them
// through Qt parenthood.
class CPreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CPreferencesDialog(QWidget* parent = nullptr);
    ~CPreferencesDialog() override;

    // Ignores widgets that are no preference page.
    void addPreferencesWidget(QWidget* page);
    // Every page added, in the order of addition.
    QList<QWidget*> getPreferencesWidgets() const { return m_Pages; }

signals:
    // After every page of one Apply or OK pass has been compared and applied.
    void preferencesApplied();

public slots:
    void activateGroup(QModelIndex index);
    void onSearchStringChanged(QString newText);
    void applyPreferences();
    void resetPageToDefault();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void registerKeywords(const QStringList& keywords);

    std::unique_ptr<Ui::FPreferencesDialog> m_Form;
    // Every category in the order of first appearance.
    QStringList m_Categories;
    // The categories the search leaves listed.
    QStringListModel m_GroupModel;
    // Keywords and their words, for the search completer.
    QStringListModel m_WordModel;
    QCompleter* m_SearchCompleter;
    QList<QWidget*> m_Pages;
    // Category -> index of its tab widget in the stacked widget.
    QMap<QString, int> m_CategoryIndex;
    int m_NextCategoryIndex = 0;
};
