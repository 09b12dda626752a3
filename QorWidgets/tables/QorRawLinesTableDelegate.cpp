/*
 * Draws the type column of the raw-lines table as centred icons and supplies the editors for
 * coordinates and pens. Which editor is made depends on the column, and the methods that fill and
 * read it test editor type and column again, so a foreign widget is ignored. Numbers pass between
 * model and editor in the C locale, with a point as decimal character whatever the system uses.
 */
#include "QorWidgets/tables/QorRawLinesTableDelegate.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/tables/MyDoubleSpinBox.h"
#include "QorWidgets/tables/QorRawLinesTableModel.h"
#include "TLV_Common/validators/DoubleValidator.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>

namespace {

bool isCoordinate(int column)
{
    return column == QorRawLinesTableModel::ColumnX || column == QorRawLinesTableModel::ColumnY ||
           column == QorRawLinesTableModel::ColumnZ;
}

} // namespace

QorRawLinesTableDelegate::QorRawLinesTableDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QorRawLinesTableDelegate::~QorRawLinesTableDelegate() = default;

// Returns null for the number, path and type columns, which leaves them without an editor.
QWidget* QorRawLinesTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const
{
    if (isCoordinate(index.column())) {
        auto* editor = new MyDoubleSpinBox(parent);
        const QLocale c(QLocale::C, QLocale::AnyCountry);
        // The spin box formats and reads its text by this locale, which must match the text from
        // the model that setEditorData() parses.
        editor->setLocale(c);
        editor->setRange(-10000000, 10000000);
        editor->setDecimals(3);
        // The spin box's own line edit (its accessor is protected).
        if (auto* line = editor->findChild<QLineEdit*>()) {
            // The inner line edit has a locale and a validator of its own, so both are set to
            // agree with the spin box. The validator is a child of the line edit and goes with it.
            line->setLocale(c);
            line->setValidator(new TLV_Common::CDoubleValidator(-10000000, 10000000, line));
        }
        return editor;
    }
    if (index.column() == QorRawLinesTableModel::ColumnPen) {
        auto* editor = new QSpinBox(parent);
        editor->setRange(-1, 32);
        return editor;
    }
    return nullptr;
}

// The model gives coordinates as C-locale text, hence the explicit parse. A vertex without a pen
// arrives as "-1" under the edit role, which the pen box accepts as its lowest value.
void QorRawLinesTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor); box && isCoordinate(index.column()))
        box->setValue(QLocale::c().toDouble(value.toString()));
    else if (auto* pen = qobject_cast<QSpinBox*>(editor); pen && index.column() == QorRawLinesTableModel::ColumnPen)
        pen->setValue(value.toInt());
}

void QorRawLinesTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor); box && isCoordinate(index.column())) {
        // Takes over text that was typed but not yet turned into the value; otherwise value()
        // could still return the old number.
        box->interpretText();
        model->setData(index, box->value(), Qt::EditRole);
    } else if (auto* pen = qobject_cast<QSpinBox*>(editor); pen && index.column() == QorRawLinesTableModel::ColumnPen) {
        pen->interpretText();
        // Unsigned, so that -1 arrives as "no pen".
        model->setData(index, uint(pen->value()), Qt::EditRole);
    }
}

void QorRawLinesTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void QorRawLinesTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    try {
        // The other columns are plain text and use the standard drawing.
        if (index.column() != QorRawLinesTableModel::ColumnType) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        // An option without a widget falls back to the application style.
        QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        painter->save();
        painter->setClipRect(item.rect);
        // Draws background and selection first, so that the icon lies on top of them.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
        const QPixmap pixmap = qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).pixmap(item.rect.size());
        if (!pixmap.isNull()) {
            // The pixmap size is in device pixels. At a ratio of 2, 200 by 40 becomes 100 by 20,
            // and in a cell 120 wide the icon starts 10 from the left.
            const QSize size = pixmap.size() / pixmap.devicePixelRatio();
            painter->drawPixmap(item.rect.left() + (item.rect.width() - size.width()) / 2,
                                item.rect.top() + (item.rect.height() - size.height()) / 2, pixmap);
        }
        if (item.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies the common part, such as state and palette; the rectangle and the background
            // are then set for the focus frame.
            focus.QStyleOption::operator=(item);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &item, item.widget);
            const QPalette::ColorGroup group =
                (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
            focus.backgroundColor = item.palette.color(
                group, (item.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, item.widget);
        }
        painter->restore();
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(nullptr,
                                                            QStringLiteral("QorRawLinesTableDelegate::paint()"));
    }
}

QSize QorRawLinesTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return QSize(-1, -1);
    // Adds three tenths to the text width in whole numbers: 50 becomes 65, and 51 becomes 66.
    const int w = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return QSize(w + w * 3 / 10, option.fontMetrics.height());
}
