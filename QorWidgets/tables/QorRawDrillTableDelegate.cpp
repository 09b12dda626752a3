/*
 * Draws column 1 as a centred icon and edits the value columns with a double spin box. For an edit
 * the view calls createEditor, then setEditorData to load the cell's text, and setModelData to
 * hand the number back to the model. These three consult m_editableColumns, so a column missing
 * there cannot be edited. Numbers are read in the C locale, which keeps the decimal point
 * independent of the system language.
 */
#include "QorWidgets/tables/QorRawDrillTableDelegate.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "TLV_Common/validators/DoubleValidator.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

QorRawDrillTableDelegate::QorRawDrillTableDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* QorRawDrillTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const
{
    // A null editor tells the view to open none.
    if (!m_editableColumns.contains(index.column()))
        return nullptr;
    auto* editor = new MyDoubleSpinBox(parent);
    const QLocale c(QLocale::C, QLocale::AnyCountry);
    editor->setLocale(c);
    // The spin box's own line edit (its accessor is protected).
    if (auto* line = editor->findChild<QLineEdit*>()) {
        line->setLocale(c);
        // The line edit is the validator's parent and deletes it.
        line->setValidator(new TLV_Common::CDoubleValidator(-10000000, 10000000, line));
    }
    editor->setRange(-10000000, 10000000);
    editor->setLocale(c);
    if (m_percentColumns.contains(index.column())) {
        // The spin box rounds and clamps what it is given: in a percent column 12.345678 opens as
        // 12.35 and 150 opens as 100.
        editor->setDecimals(2);
        editor->setRange(-100, 100);
    } else {
        editor->setDecimals(6);
    }
    return editor;
}

void QorRawDrillTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QDoubleSpinBox*>(editor);
    // Text that is not a number converts to 0, so such a cell opens with 0.
    if (box && m_editableColumns.contains(index.column()))
        box->setValue(QLocale::c().toDouble(index.data(Qt::EditRole).toString()));
}

void QorRawDrillTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = qobject_cast<QDoubleSpinBox*>(editor);
    if (!box || !m_editableColumns.contains(index.column()))
        return;
    // Typed text may not have been parsed yet; without this call value() could still return the
    // number from before.
    box->interpretText();
    model->setData(index, box->value(), Qt::EditRole);
}

void QorRawDrillTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void QorRawDrillTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    try {
        // The default painting would not centre the icon in the cell, so the icon column is drawn
        // by hand below.
        if (index.column() != 1) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        painter->save();
        // The clip keeps the icon inside its cell; save() and restore() keep it from affecting the
        // cells painted next.
        painter->setClipRect(item.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
        // A cell without an icon gives a null pixmap, and just its background and focus frame are
        // drawn.
        const QPixmap pixmap = qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).pixmap(item.rect.size());
        if (!pixmap.isNull()) {
            // Converts device pixels to logical ones: 200 x 40 pixels at a ratio of 2 take up 100
            // x 20.
            const QSize size = pixmap.size() / pixmap.devicePixelRatio();
            painter->drawPixmap(QStyle::alignedRect(item.direction, Qt::AlignCenter, size, item.rect), pixmap);
        }
        if (item.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies just the part common to all style options, such as state, palette and
            // direction; the focus fields are set after it.
            focus.QStyleOption::operator=(item);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &item, item.widget);
            focus.backgroundColor = item.palette.color(
                (item.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, item.widget);
        }
        painter->restore();
    } catch (...) {
        // Qt does not support exceptions that leave an event handler, so painting errors are
        // reported here and go no further.
        CWidgetsMessageHandler::instance()->appendException(nullptr,
                                                            QStringLiteral("QorRawDrillTableDelegate::paint()"));
    }
}

QSize QorRawDrillTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return QSize(-1, -1);
    const int w = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // Adds 30 percent to the text width, so 100 becomes 130; a cell without text asks for width 0.
    return QSize(w + w * 3 / 10, option.fontMetrics.height());
}
