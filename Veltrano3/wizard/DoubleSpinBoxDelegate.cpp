#include "Veltrano3/wizard/DoubleSpinBoxDelegate.h"

#include "Veltrano3/widgets/DoubleSpinBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>

namespace {

// The text the editor showed when it opened: an editor the user left as it was
// writes nothing back, so that passing through an empty row fills none of it.
const char* const g_ShownText = "shownText";

} // namespace

CDoubleSpinBoxDelegate::CDoubleSpinBoxDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QWidget* CDoubleSpinBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                              const QModelIndex& /*index*/) const
{
    auto* editor = new CDoubleSpinBox(parent);
    editor->setDecimals(m_decimals);
    editor->setMinimum(m_minimum);
    editor->setMaximum(m_maximum);
    return editor;
}

void CDoubleSpinBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<CDoubleSpinBox*>(editor);
    if (!box)
        return;
    // Text that is no number reads as 0; the box clamps it into its range.
    box->setValue(index.model() ? index.model()->data(index, Qt::EditRole).toDouble() : 0.0);
    box->setProperty(g_ShownText, box->text());
}

void CDoubleSpinBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = qobject_cast<CDoubleSpinBox*>(editor);
    if (!box || !model || !index.isValid() || index.row() < 0 || index.column() < 0)
        return;
    if (box->property(g_ShownText).isValid() && box->text() == box->property(g_ShownText).toString())
        return;
    // A number typed outside the cell's range is refused, not clamped to a
    // bound the user never typed: the cell keeps its value.
    static const QRegularExpression letters(QStringLiteral("[a-zA-Z]"));
    QString typed = box->text();
    typed.remove(letters);
    typed = typed.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool number = false;
    const double value = QLocale::c().toDouble(typed, &number);
    if (number && (value < box->minimum() || value > box->maximum()))
        return;
    // Takes a value typed but not yet committed.
    box->interpretText();
    model->setData(index, box->value(), Qt::EditRole);
}

void CDoubleSpinBoxDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                  const QModelIndex& /*index*/) const
{
    editor->setGeometry(option.rect);
}

bool CDoubleSpinBoxDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* box = qobject_cast<CDoubleSpinBox*>(object);
    if (box && event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    if (!box || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool move = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
                      key->key() == Qt::Key_PageDown;
    if (!move || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QStyledItemDelegate::eventFilter(object, event);
    // The editor's viewport belongs to the view that moves on.
    QWidget* viewport = box->parentWidget();
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    emit commitData(box);
    emit closeEditor(box, QAbstractItemDelegate::NoHint);
    if (view) {
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(view, &again);
    }
    return true;
}
