#pragma once

#include "Veltrano3/widgets/FrozenRowsTableWidget.h"

#include <QList>
#include <QPointer>

class QAction;

namespace TLV_CAL {
class CAbstractSystemController;
}

// The grid table of the improve measurement page: the measured deltas below
// two frozen header rows, edited with a numeric cell editor, with Tab walking
// into, through and out of the grid, and the grid's file operations as
// actions with widget shortcuts and a context menu.
class CImproveMeasureTableWidget : public CFrozenRowsTableWidget
{
    Q_OBJECT

public:
    explicit CImproveMeasureTableWidget(QWidget* parent = nullptr);

    // Not owned; init reads the improve job's grid parameters through it.
    void setSystemController(TLV_CAL::CAbstractSystemController* controller);

    QString loadActionText() const;
    QString saveActionText() const;
    QString resetActionText() const;
    // The hotkeys as plain text, one "key<TAB>description" line each.
    QString hotkeyText() const;

    void init() override;

public slots:
    void resizeAllColumns();
    void loadFromZedFile();
    void writeToZedFile();
    void importFromCsvFile(bool reverse);
    void exportToCsvFile(bool reverse);
    void resetData();
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private slots:
    // A reset content model (load, import, new dimension) drops the frozen
    // rows' heights and may change the column count of the header.
    void restoreLayout();
    void copyHotkeysToClipboard();

private:
    struct CHotkey
    {
        QString key;
        QString description;
    };
    QList<CHotkey> hotkeys() const;
    QString hotkeyToolTip() const;
    bool isLastCell(const QModelIndex& index) const;
    bool isFirstGridCell(const QModelIndex& index) const;
    QModelIndex lastCell() const;
    void applySpans();
    // Moves the focus to the next or previous widget of the dialog.
    void leaveTable(bool next);
    QAction* makeAction(const QString& text, const QKeySequence& shortcut);

    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QAction* m_resizeAction = nullptr;
    QAction* m_loadZedAction = nullptr;
    QAction* m_saveZedAction = nullptr;
    QAction* m_importDescendingAction = nullptr;
    QAction* m_importAscendingAction = nullptr;
    QAction* m_exportDescendingAction = nullptr;
    QAction* m_exportAscendingAction = nullptr;
    QAction* m_resetAction = nullptr;
    QList<QAction*> m_hotkeyActions;
    QAction* m_copyHotkeysAction = nullptr;
};
