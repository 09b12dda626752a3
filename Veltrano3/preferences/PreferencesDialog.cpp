/*
 * Collects preference pages into one tab widget per category, shows the category picked in the
 * list, and filters categories and tabs by the search text. Pages are reached through a
 * qobject_cast to IPreferencesWidget, which supplies their names, keywords, matching, comparing
 * and applying. OK and Apply run one pass over the pages in the order they were added, while
 * Cancel only closes. Indices into the stacked widget are handed out once and found again by
 * category name, so the filtered list need not agree with them.
 */
#include "Veltrano3/preferences/PreferencesDialog.h"

#include "ui_FPreferencesDialog.h"

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QCompleter>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>

#include <utility>

namespace {

// A QTabWidget keeps its pages in an inner stacked widget, so it is not the page's direct parent
// and the chain has to be climbed. Null when the page sits in no tab widget.
QTabWidget* enclosingTabWidget(QWidget* page)
{
    for (QWidget* parent = page->parentWidget(); parent; parent = parent->parentWidget())
        if (parent->inherits("QTabWidget"))
            return static_cast<QTabWidget*>(parent);
    return nullptr;
}

bool hasEnabledTab(const QTabWidget* tabs)
{
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->isTabEnabled(tab))
            return true;
    return false;
}

} // namespace

CPreferencesDialog::CPreferencesDialog(QWidget* parent)
    : QDialog(parent), m_Form(std::make_unique<Ui::FPreferencesDialog>()), m_SearchCompleter(new QCompleter(this))
{
    m_Form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_SearchCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_SearchCompleter->setModel(&m_WordModel);
    m_Form->txt_Search->setCompleter(m_SearchCompleter);

    connect(m_Form->lv_Groups, &QListView::clicked, this, &CPreferencesDialog::activateGroup);
    connect(m_Form->txt_Search, &QLineEdit::textChanged, this, &CPreferencesDialog::onSearchStringChanged);
    connect(m_Form->btn_Ok, &QPushButton::clicked, this, &CPreferencesDialog::applyPreferences);
    // Connected after applyPreferences: slots run in the order of connection, so the pages are
    // applied, and a restart message is answered, before the dialog closes.
    connect(m_Form->btn_Ok, &QPushButton::clicked, this, &QDialog::close);
    connect(m_Form->btn_Apply, &QPushButton::clicked, this, &CPreferencesDialog::applyPreferences);
    connect(m_Form->btn_Cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_Form->btn_resetToDefault, &QPushButton::clicked, this, &CPreferencesDialog::resetPageToDefault);
}

CPreferencesDialog::~CPreferencesDialog() = default;

void CPreferencesDialog::addPreferencesWidget(QWidget* page)
{
    auto* preferences = qobject_cast<IPreferencesWidget*>(page);
    if (!preferences)
        return;
    page->setFocusPolicy(Qt::NoFocus);
    m_Pages.append(page);

    const QString category = preferences->category();
    int index = 0;
    if (m_CategoryIndex.contains(category)) {
        index = m_CategoryIndex.value(category);
    } else {
        // No category is ever removed, so an index stays valid once given: the third category gets
        // 2 and keeps it.
        index = m_NextCategoryIndex++;
        auto* tabs = new QTabWidget();
        m_CategoryIndex.insert(category, index);
        // Inserted in front, so the form's empty pages stay behind the categories.
        m_Form->stackedWidget->insertWidget(index, tabs);
        m_Form->stackedWidget->setCurrentWidget(tabs);
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(m_Form->stackedWidget->widget(index))) {
        // addTab takes the page over as a child, which later lets enclosingTabWidget find the way
        // back from the page.
        tabs->addTab(page, preferences->name());
        // A single tab leaves nothing to switch to by keyboard, so the tab widget takes focus only
        // from the second page on.
        tabs->setFocusPolicy(tabs->count() > 1 ? Qt::StrongFocus : Qt::NoFocus);
    }
    registerKeywords(preferences->keywords());

    if (!m_Categories.contains(category))
        m_Categories.append(category);
    QStringList groups = m_GroupModel.stringList();
    if (!groups.contains(category)) {
        groups.append(category);
        m_GroupModel.setStringList(groups);
        m_Form->lv_Groups->setModel(&m_GroupModel);
        // Setting the string list resets the model and with it the view's current row, so the
        // first category is selected and shown again after each new one.
        const QModelIndex first = m_GroupModel.index(0, 0);
        m_Form->lv_Groups->setCurrentIndex(first);
        activateGroup(first);
    }
}

void CPreferencesDialog::showEvent(QShowEvent* event)
{
    // The form's size is where the dialog starts; it grows until the largest
    // page fits, as the stacked widget's fixed minimum would squeeze it.
    resize(size().expandedTo(sizeHint()));
    QDialog::showEvent(event);
}

void CPreferencesDialog::activateGroup(QModelIndex index)
{
    const QString category = index.data(Qt::DisplayRole).toString();
    // Looked up by name, since rows shift under a filter: with A, B and C listed and B filtered
    // out, C is row 1 but still index 2 in the stacked widget.
    if (m_CategoryIndex.contains(category))
        m_Form->stackedWidget->setCurrentIndex(m_CategoryIndex.value(category));
}

void CPreferencesDialog::onSearchStringChanged(QString newText)
{
    // Starts from the full list, so shortening the search text brings categories back.
    QStringList groups = m_Categories;
    // All tabs first, then the categories: a category is dropped only when
    // none of its pages matches the new text, whatever the old text left.
    QList<std::pair<QTabWidget*, QString>> touched;
    for (QWidget* page : qAsConst(m_Pages)) {
        auto* preferences = qobject_cast<IPreferencesWidget*>(page);
        if (!preferences)
            continue;
        const bool matching = newText.isEmpty() || preferences->matches(newText);
        QTabWidget* tabs = enclosingTabWidget(page);
        if (!tabs)
            continue;
        tabs->setTabEnabled(tabs->indexOf(page), matching);
        touched.append({tabs, preferences->category()});
    }
    // A category with several pages comes up several times here; after the first removal removeOne
    // finds nothing more to remove.
    for (const auto& [tabs, category] : qAsConst(touched))
        if (!hasEnabledTab(tabs))
            groups.removeOne(category);
    m_GroupModel.setStringList(groups);
}

void CPreferencesDialog::applyPreferences()
{
    bool restartRequired = false;
    for (QWidget* page : qAsConst(m_Pages)) {
        auto* preferences = qobject_cast<IPreferencesWidget*>(page);
        if (!preferences)
            continue;
        // The comparison must come first: apply overwrites the options compared with, and the
        // plug-in page's apply relies on the m_Modified it leaves.
        preferences->checkModified();
        preferences->apply();
        restartRequired = restartRequired || preferences->isRestartRequired();
    }
    // Emitted before the message box, which blocks until it is closed, so listeners do not wait
    // for the user.
    emit preferencesApplied();
    if (restartRequired)
        QMessageBox::information(this, tr("Veltrano restart required"),
                                 tr("Some changes made require a restart of Veltrano in order to take effect."),
                                 QMessageBox::Ok);
}

void CPreferencesDialog::resetPageToDefault()
{
    auto* tabs = qobject_cast<QTabWidget*>(m_Form->stackedWidget->currentWidget());
    if (!tabs)
        return;
    // Resets the visible tab alone. A page such as the request log's changes only its controls, so
    // its defaults reach the options with the next Apply or OK.
    if (auto* preferences = qobject_cast<IPreferencesWidget*>(tabs->currentWidget()))
        preferences->restoreDefaults();
}

void CPreferencesDialog::registerKeywords(const QStringList& keywords)
{
    // Unicode-aware, so translated words keep their letters.
    static const QRegularExpression nonWord(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
    // A keyword is offered whole as well as in words: "Max. size:" gives "Max", "size" and "Max.
    // size:". Words shared by several pages are listed once.
    QStringList words = m_WordModel.stringList();
    for (const QString& keyword : keywords)
        for (const QString& piece : keyword.split(QLatin1Char(' ')))
            words.append(piece.trimmed().remove(nonWord));
    words.append(keywords);
    words.removeDuplicates();
    m_WordModel.setStringList(words);
    m_SearchCompleter->setModel(&m_WordModel);
}
