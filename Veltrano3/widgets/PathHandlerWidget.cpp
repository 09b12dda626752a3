/*
 * Keeps the folders in a string list model shown by the list view. Adding and removing change the
 * model, while the up and down buttons are wired straight to the view's slots. Setting the paths
 * or adding one replaces the whole string list, which resets the model and loses the current item,
 * so both choose a current row afterwards and then refresh the buttons. Selection changes refresh
 * them as well.
 */
#include "Veltrano3/widgets/PathHandlerWidget.h"

#include "ui_PathHandlerWidget.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>

CPathHandlerWidget::CPathHandlerWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::FPathHandlerWidget>())
{
    m_ui->setupUi(this);
    m_ui->lv_SearchPaths->setModel(&m_model);
    // setModel creates the view's selection model, so this connection has to come after it.
    connect(m_ui->lv_SearchPaths->selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)),
            this, SLOT(onSelectionChanged(QItemSelection, QItemSelection)));
    connect(m_ui->btn_Add, SIGNAL(clicked()), this, SLOT(onAddButtonClicked()));
    connect(m_ui->btn_Remove, SIGNAL(clicked()), this, SLOT(onRemoveButtonClicked()));
    connect(m_ui->btn_Up, SIGNAL(clicked()), m_ui->lv_SearchPaths, SLOT(moveCurrentItemUp()));
    connect(m_ui->btn_Down, SIGNAL(clicked()), m_ui->lv_SearchPaths, SLOT(moveCurrentItemDown()));
    updateButtons();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
CPathHandlerWidget::~CPathHandlerWidget() = default;

QStringList CPathHandlerWidget::getPaths() const
{
    return m_model.stringList();
}

void CPathHandlerWidget::setPaths(QStringList paths)
{
    for (QString& path : paths)
        path = QDir::toNativeSeparators(path);
    m_model.setStringList(paths);
    m_ui->lv_SearchPaths->setModel(&m_model);
    // An empty list has no row to make current.
    if (m_model.rowCount() > 0)
        m_ui->lv_SearchPaths->setCurrentIndex(m_model.index(0, 0));
    updateButtons();
}

void CPathHandlerWidget::onAddButtonClicked()
{
    QFileDialog chooser;
    // The file mode first: setting it resets the folders-only option.
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::DontUseNativeDialog, true);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    chooser.setFilter(QDir::AllDirs | QDir::System);
    if (chooser.exec() != QDialog::Accepted)
        return;

    // The chosen folder; the chooser's current directory is the folder it
    // was chosen in, unless the user opened it before accepting.
    const QStringList chosen = chooser.selectedFiles();
    const QString path = chosen.isEmpty() ? chooser.directory().absolutePath() : chosen.first();
    if (path.isEmpty())
        return;

    QStringList paths = m_model.stringList();
    // Converted just as setPaths does, so removeDuplicates recognises a folder written with either
    // kind of separator.
    paths.append(QDir::toNativeSeparators(path));
    // The first occurrence is kept: adding A to the list A, B leaves A, B.
    if (paths.removeDuplicates() > 0)
        qDebug() << "Directory already exists in list. It is not decided yet to display a message or not";
    m_model.setStringList(paths);
    m_ui->lv_SearchPaths->setModel(&m_model);
    if (m_model.rowCount() > 0)
        m_ui->lv_SearchPaths->setCurrentIndex(m_model.index(m_model.rowCount() - 1, 0));
    updateButtons();
}

void CPathHandlerWidget::onRemoveButtonClicked()
{
    const QModelIndex current = m_ui->lv_SearchPaths->currentIndex();
    // Without a current row nothing is removed.
    if (current.isValid())
        m_model.removeRow(current.row());
}

void CPathHandlerWidget::onSelectionChanged(QItemSelection /*current*/, QItemSelection /*previous*/)
{
    updateButtons();
}

void CPathHandlerWidget::updateButtons()
{
    const CExtendedListView* list = m_ui->lv_SearchPaths;
    m_ui->btn_Remove->setEnabled(list->hasCurrentItem());
    m_ui->btn_Up->setEnabled(list->canMoveCurrentItemUp());
    m_ui->btn_Down->setEnabled(list->canMoveCurrentItemDown());
}
