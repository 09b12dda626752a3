#include "QorWidgets/lut/QorLutEditor.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/util/FileUtil.h"

#include "ui_QorLutEditor.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextStream>

QWidget* CItemEditorFactory::createEditor(int userType, QWidget* parent) const
{
    if (userType == QMetaType::Double) {
        auto* box = new QDoubleSpinBox(parent);
        box->setFrame(false);
        box->setDecimals(2);
        // The table holds 0..100 %; the model refuses anything else.
        box->setRange(0.0, 100.0);
        return box;
    }
    return QItemEditorFactory::createEditor(userType, parent);
}

namespace {

QString percentText(int index) { return QString::number(index / 63.0 * 100.0, 'f', 2); }

} // namespace

QorLutEditor::QorLutEditor(QWidget* parent)
    : QWidget(parent)
    , m_consumer(new CSimpleNodeConsumer(this))
    , m_ui(new Ui::QorLutEditorClass)
{
    m_consumer->set_qor_node_name(QStringLiteral("usr.var.name"));
    m_ui->setupUi(this);
    m_ui->cb_autoInterpolate->setChecked(false);
    m_ui->lut_graphic->setMode(CLutEditorGraphics::RowView);
    m_ui->lut_graphic2->setMode(CLutEditorGraphics::ColumnView);
    m_ui->lut_graphic->setModel(&m_model);
    m_ui->lut_graphic2->setModel(&m_model);

    QTableView* table = m_ui->tw_values;
    table->setModel(&m_model);
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed);
    m_ui->scrollArea->resize(m_ui->scrollArea->minimumSizeHint());
    m_ui->lbl_rows->setText(tr("Speed %1%").arg(percentText(0)));
    m_ui->lbl_columns->setText(tr("Power %1%").arg(percentText(0)));

    QItemSelectionModel* selection = table->selectionModel();
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid())
            return;
        m_ui->lbl_rows->setText(tr("Speed %1%").arg(percentText(current.row())));
        m_ui->lut_graphic->setCurrentRow(current.row());
        m_ui->lut_graphic->repaint();
    });
    connect(selection, &QItemSelectionModel::currentColumnChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid())
            return;
        m_ui->lbl_columns->setText(tr("Power %1%").arg(percentText(current.column())));
        m_ui->lut_graphic2->setCurrentColumn(current.column());
        m_ui->lut_graphic2->repaint();
    });
    const auto pick = [this](int row, int column) {
        m_ui->tw_values->selectionModel()->setCurrentIndex(m_model.index(row, column),
                                                            QItemSelectionModel::ClearAndSelect);
        m_model.setCurrentElement(row, column);
    };
    connect(m_ui->lut_graphic, &CLutEditorGraphics::elementClicked, this, pick);
    connect(m_ui->lut_graphic2, &CLutEditorGraphics::elementClicked, this, pick);
    connect(&m_model, &CLutModel::currentElementChanged, this, &QorLutEditor::autoInterpolate);
    connect(&m_model, &CLutModel::moduloChanged, this, &QorLutEditor::updateVisibility);
    connect(this, &QorLutEditor::register_node_name, this,
            [this](QObject*, const QString& newName, const QString&) { emit newNodeName(newName); });
    connect(this, &QorLutEditor::newNodeName, this, [this](const QString& name) { m_model.setNodeName(name); });
    connectGridSizeBox();
    connect(m_ui->cb_hide, &QCheckBox::stateChanged, this, &QorLutEditor::hideChanged);
    connect(m_ui->le_name, &QLineEdit::returnPressed, this, &QorLutEditor::nameEntered);
    connect(m_ui->btn_loadFromFile, &QPushButton::clicked, this, &QorLutEditor::loadFile);
    connect(m_ui->btn_saveToFile, &QPushButton::clicked, this, &QorLutEditor::saveFile);
    connect(m_ui->btn_interpolate, &QPushButton::clicked, this, [this] {
        if (ask(tr("Interpolate"), tr("Interpolates all non editable fields.\n\nContinue?")))
            m_model.interpolateAll();
    });
    connect(m_ui->btn_saveToController, &QPushButton::clicked, this, [this] { m_model.commitToController(); });
    connect(m_ui->btn_revertToControllerValues, &QPushButton::clicked, this, [this] {
        if (ask(tr("Revert to controller values"),
                tr("Are you sure you want to revert to the values currently stored on the controller?")))
            m_model.reloadFromController();
    });
    connect(m_ui->btn_resetToDefaultValues, &QPushButton::clicked, this, [this] {
        if (ask(tr("Reset to default values"), tr("Are you sure you want to reset to default values?")))
            m_model.loadDefaultValues();
    });
    auto* delegate = new QStyledItemDelegate(table);
    static const CItemEditorFactory factory;
    delegate->setItemEditorFactory(const_cast<CItemEditorFactory*>(&factory));
    table->setItemDelegate(delegate);
}

QorLutEditor::~QorLutEditor() = default;

void QorLutEditor::connectGridSizeBox()
{
    connect(m_ui->cb_modulo, &QComboBox::currentTextChanged, this, &QorLutEditor::gridSizeChanged);
}

QString QorLutEditor::gridSizeNodeName() const
{
    return m_consumer->getBasePath() + QStringLiteral("DAC.LUT.GUI.editableMatrix");
}

QString QorLutEditor::hideNodeName() const
{
    return m_consumer->getBasePath() + QStringLiteral("DAC.LUT.GUI.hideNotEditableFields");
}

HNodeObject QorLutEditor::nodeHandle(const QString& path) const
{
    const HController hc = m_consumer->getControllerHandle();
    return hc == -1 ? HNodeObject(-1) : GetNodeFromCache(hc, path.toLocal8Bit().constData());
}

bool QorLutEditor::ask(const QString& title, const QString& text)
{
    return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) ==
           QMessageBox::Yes;
}

void QorLutEditor::contextMenuEvent(QContextMenuEvent*) {}

void QorLutEditor::process_connectionStateChanged(HController hc)
{
    m_consumer->process_connectionStateChanged(hc);
    if (hc == -1) {
        setEnabled(false);
        return;
    }
    m_model.setControllerHandle(hc);
    m_consumer->updateNodeObject();
    emit register_node_name(this, fullNodeName(), QString());
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    if (hno != -1 && ReadNode(hc, hno) == 0 && hasTableNode()) {
        setToolTip(fullNodeName());
        updateValueFromControllerValue();
        updateEnabledFromController();
        return;
    }
    setToolTip(QString());
    setEnabled(false);
}

void QorLutEditor::updateValueFromControllerValue()
{
    setToolTip(m_consumer->getToolTip());
    const QString gridSize = CLutModel::nodeValueText(m_consumer->getControllerHandle(), gridSizeNodeName());
    if (!gridSize.isEmpty())
        m_ui->cb_modulo->setCurrentText(gridSize);
    m_model.reloadFromController();
}

bool QorLutEditor::hasTableNode() const
{
    const HController hc = m_consumer->getControllerHandle();
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    if (hc == -1 || hno == -1)
        return false;
    const int type = GetNodeType(hc, hno);
    return type == VAR_TYPE_STRING || type == VAR_TYPE_TEXT;
}

void QorLutEditor::updateEnabledFromController()
{
    // A node of another type never enables the editor, whatever its flags.
    int allowed = 0;
    ModifyAllowed(m_consumer->getControllerHandle(), m_consumer->getNodeObjectHandle(), &allowed);
    setEnabled(allowed != 0 && !m_consumer->get_read_only() && hasTableNode());
}

void QorLutEditor::flags_changed(unsigned) { updateEnabledFromController(); }

void QorLutEditor::value_changed(QString)
{
    updateValueFromControllerValue();
    updateVisibility();
}

void QorLutEditor::process_basePathChanged(QString newBasePath)
{
    const QString oldName = fullNodeName();
    m_consumer->setBasePath(newBasePath);
    const QString newName = fullNodeName();
    updateEnabledFromController();
    setToolTip(newName);
    updateCbModulo();
    updateHideFields();
    emit register_node_name(this, newName, oldName);
    updateVisibility();
    setTabName();
    updateValueFromControllerValue();
    if (!hasTableNode())
        setToolTip(QString());
}

void QorLutEditor::updateCbModulo()
{
    QComboBox* box = m_ui->cb_modulo;
    disconnect(box, &QComboBox::currentTextChanged, this, &QorLutEditor::gridSizeChanged);
    box->clear();
    const HController hc = m_consumer->getControllerHandle();
    const HNodeObject node = nodeHandle(gridSizeNodeName());
    QStringList entries;
    int count = 0;
    if (node != -1 && GetSelectEntriesCount(hc, node, &count) == 0) {
        for (int i = 0; i < count; ++i) {
            int length = 0;
            if (GetSelectEntryLength(hc, node, i, &length) != 0 || length < 0)
                continue;
            QByteArray buffer(length + 1, '\0');
            if (GetSelectEntry(hc, node, i, buffer.data(), length + 1) == 0)
                entries << QString::fromUtf8(buffer.constData());
        }
    }
    qDebug() << "Adding items: " << entries;
    box->addItems(entries);
    const QString current = CLutModel::nodeValueText(hc, gridSizeNodeName());
    if (!current.isEmpty()) {
        box->setCurrentText(current);
        qDebug() << "Setting current text: " << current;
    }
    connectGridSizeBox();
}

void QorLutEditor::updateHideFields()
{
    const HNodeObject node = nodeHandle(hideNodeName());
    int value = 0;
    if (node != -1 && GetNodeValueBool(m_consumer->getControllerHandle(), node, &value) == 0)
        m_ui->cb_hide->setChecked(value != 0);
}

void QorLutEditor::gridSizeChanged(const QString& text)
{
    const auto& steps = QorWidgets::lutSizeToModuloMap();
    if (text.isEmpty() || !steps.contains(text))
        return;
    m_model.setGridStep(steps.value(text));
    emit m_model.moduloChanged();
    qDebug() << "Setting " << gridSizeNodeName() << " to " << text;
    const HNodeObject node = nodeHandle(gridSizeNodeName());
    if (node == -1)
        return;
    const HController hc = m_consumer->getControllerHandle();
    SetNodeValueString(hc, node, text.toUtf8().constData());
    WriteNode(hc, node);
}

void QorLutEditor::hideChanged()
{
    updateVisibility();
    const HNodeObject node = nodeHandle(hideNodeName());
    if (node == -1)
        return;
    const HController hc = m_consumer->getControllerHandle();
    SetNodeValueBool(hc, node, m_ui->cb_hide->isChecked() ? 1 : 0);
    WriteNode(hc, node);
}

void QorLutEditor::updateVisibility()
{
    const bool hide = m_ui->cb_hide->isChecked();
    for (int i = 0; i < CLutModel::Size; ++i) {
        const bool hidden = hide && !m_model.isGridIndex(i);
        m_ui->tw_values->setColumnHidden(i, hidden);
        m_ui->tw_values->setRowHidden(i, hidden);
    }
}

void QorLutEditor::nameEntered()
{
    if (m_consumer->getNodeName().isEmpty())
        return;
    const HNodeObject node = nodeHandle(fullNodeName() + QStringLiteral("Name"));
    if (node != -1) {
        const HController hc = m_consumer->getControllerHandle();
        SetNodeValueString(hc, node, m_ui->le_name->text().toUtf8().constData());
        WriteNode(hc, node);
    }
    setTabName();
}

void QorLutEditor::setTabName()
{
    QTabWidget* tabs = nullptr;
    for (QWidget* ancestor = parentWidget(); ancestor && !tabs; ancestor = ancestor->parentWidget())
        tabs = qobject_cast<QTabWidget*>(ancestor);
    if (!tabs)
        return;
    const QString name = m_consumer->getNodeName();
    if (name.isEmpty())
        return;
    const QChar last = name.back();
    const QString title =
        CLutModel::nodeValueText(m_consumer->getControllerHandle(), fullNodeName() + QStringLiteral("Name"));
    if (title.isEmpty())
        return;
    if (last.isDigit())
        tabs->setTabText(last.digitValue(), title);
    m_ui->le_name->setText(title);
}

void QorLutEditor::autoInterpolate(const QModelIndex& index)
{
    if (!m_ui->cb_autoInterpolate->isChecked())
        return;
    qDebug() << "Current index: " << m_ui->cb_modulo->currentIndex();
    if (m_ui->cb_modulo->currentIndex() == 0)
        return;
    if (ask(tr("Automatic interpolation"), tr("Interpolation between the edited value and the neighbouring "
                                              "editable values will be performed.\n\nInterpolate?")))
        m_model.interpolateAround(index);
}

void QorLutEditor::loadFile()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Open File"), TLV_Common::CApplicationEnvironment::userDocuments(),
                                                      tr("LUT Files(*.lut)"));
    if (name.isEmpty())
        return;
    using TLV_Common::CFileUtil;
    QByteArray bytes;
    qint64 size = 0;
    switch (CFileUtil::readWholeFileWithin(name, MaxFileBytes, bytes, &size)) {
    case CFileUtil::ReadResult::Read:
        break;
    case CFileUtil::ReadResult::TooLarge:
        QMessageBox::critical(nullptr, tr("Error"),
                              tr("The file %1 holds %2 bytes, more than the %3 bytes a table file may hold.")
                                  .arg(name)
                                  .arg(size)
                                  .arg(MaxFileBytes),
                              QMessageBox::Ok);
        return;
    case CFileUtil::ReadResult::Failed:
        QMessageBox::critical(nullptr, tr("Error"), tr("Could not open file for reading."), QMessageBox::Ok);
        return;
    }
    try {
        m_model.fromText(QString::fromUtf8(bytes));
    } catch (const CLutFormatError&) {
        QMessageBox::critical(nullptr, tr("Error"), tr("Could not set content. Wrong format?"), QMessageBox::Ok);
    }
}

void QorLutEditor::saveFile()
{
    const QString name = QFileDialog::getSaveFileName(this, tr("Save File"), TLV_Common::CApplicationEnvironment::userDocuments(),
                                                      tr("LUT Files (*.lut)"));
    if (name.isEmpty())
        return;
    // Written aside and moved into place: a failed save keeps an earlier file.
    QString cause;
    if (!TLV_Common::CFileUtil::saveWholeFile(name, m_model.toText().toLocal8Bit(), &cause))
        QMessageBox::critical(nullptr, tr("Error"), tr("The file %1 could not be written: %2").arg(name, cause),
                              QMessageBox::Ok);
}
