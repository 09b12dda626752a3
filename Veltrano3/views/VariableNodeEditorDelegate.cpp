/*
 * Builds the editor for the value cell of an inspected variable and carries the edited value back
 * to the model. createEditor picks a widget by the node's subtype and fills it from the typed node
 * value; setEditorData then refills just those editors that may take the model's value;
 * setModelData repeats the subtype choice to read the editor. These steps find their node through
 * editableNode, which starts at m_inspectedNode, so no cell can be edited until
 * onInspectedNodeChanged has supplied a node. A new subtype needs a matching branch in both
 * createEditor and setModelData.
 */
#include "Veltrano3/views/VariableNodeEditorDelegate.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/BoolVariableNode.h"
#include "TLV_CAL/nodes/Float64VariableNode.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TLV_CAL/nodes/Int64VariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/views/HexEdit.h"
#include "Veltrano3/views/InspectorViewModel.h"
#include "Veltrano3/views/TextEditorDialog.h"
#include "Veltrano3/widgets/DoubleSpinBox.h"
#include "Veltrano3/widgets/ExtendedComboBox.h"
#include "Veltrano3/widgets/Int64SpinBox.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QtDebug>

#include <algorithm>
#include <charconv>
#include <limits>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CVariableNode;

namespace {

// A REAL editor that shows and keeps the value exactly: the shortest fixed
// text that reads back as the same float or double (at most 9 or 17
// significant digits), without rounding to a handful of decimals.
class CRealValueSpinBox : public CDoubleSpinBox
{
public:
    CRealValueSpinBox(QWidget* parent, bool singlePrecision) : CDoubleSpinBox(parent), m_single(singlePrecision)
    {
        // 308 + 15 = 323 decimals. The spin box rounds each value it is given to this many places,
        // so with the default of two 0.001 would already be 0 before textFromValue sees it.
        setDecimals(std::numeric_limits<double>::max_exponent10 + std::numeric_limits<double>::digits10);
    }

    QString textFromValue(double value) const override
    {
        // Fixed notation gets long at both ends of the range: the largest double has 309 digits
        // before the point, and the smallest ones need over 320 places after it.
        char text[400];
        // A single-precision value must go back to float first. The float nearest 0.1 widens to
        // the double 0.10000000149011612; the float overload writes "0.1", the double overload
        // would write all those digits.
        const std::to_chars_result result =
            m_single ? std::to_chars(text, text + sizeof text, float(value), std::chars_format::fixed)
                     : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        // to_chars writes no terminating zero, so the length comes from the end pointer.
        return result.ec == std::errc() ? QString::fromLatin1(text, int(result.ptr - text)) : QString();
    }

private:
    // True when the node stores a float, so that the text is the shortest one for a float, not for
    // the widened double.
    bool m_single;
};

// True for the editors that createEditor makes without a parent. A new window editor belongs in
// this list too, otherwise setEditorData hands it to the base class, which may overwrite what
// createEditor filled in.
bool isWindowEditor(const QWidget* editor)
{
    return qobject_cast<const QColorDialog*>(editor) || qobject_cast<const CTextEditorDialog*>(editor)
           || qobject_cast<const CHexEdit*>(editor);
}

// The value bounded to valid limits; limits that are not a range (the minimum
// not below the maximum) leave it alone, as the controller does.
template <typename T>
T bounded(T value, T minimum, T maximum)
{
    // std::clamp is undefined when the minimum exceeds the maximum, hence the test first. With
    // limits 0 and 100 an entry of 250 becomes 100; with limits 0 and 0 it stays 250.
    return minimum < maximum ? std::clamp(value, minimum, maximum) : value;
}

// Limits that are not a range leave the type's whole range open.
template <class Node>
QWidget* createRealEditor(QWidget* parent, CVariableNode* variable, bool singlePrecision, double widest)
{
    // The subtype is only a string, so the cast confirms that the node's class fits it; a mismatch
    // gives no editor.
    auto* node = qobject_cast<Node*>(variable);
    if (!node)
        return nullptr;
    auto* editor = new CRealValueSpinBox(parent, singlePrecision);
    const double minimum = node->getMin();
    const double maximum = node->getMax();
    // The range must be set before the value: setValue clamps to the current range, which is 0 to
    // 99.99 in a new spin box. A NaN limit fails this comparison as well and opens the whole
    // range.
    if (minimum < maximum)
        editor->setRange(minimum, maximum);
    else
        editor->setRange(-widest, widest);
    editor->setValue(node->getValue());
    return editor;
}

} // namespace

CVariableNodeEditorDelegate::CVariableNodeEditorDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

CVariableNodeEditorDelegate::~CVariableNodeEditorDelegate() = default;

void CVariableNodeEditorDelegate::onInspectedNodeChanged(CAbstractNode* currentNode, CAbstractNode*)
{
    // Held in a QPointer, so it turns null by itself when the node is deleted, and editableNode
    // then refuses every cell.
    m_inspectedNode = currentNode;
}

CVariableNode* CVariableNodeEditorDelegate::editableNode(const QModelIndex& index) const
{
    // Column 1 is the only one with editable values.
    if (!m_inspectedNode || !index.isValid() || index.column() != 1)
        return nullptr;
    // The index carries a node handle in its internal id, not a pointer. The handle is looked up
    // anew at each call through the inspected node's controller, so an open editor never holds on
    // to a node pointer.
    TLV_CAL::CAbstractSystemController* controller = m_inspectedNode->getOwner();
    auto* variable = controller ? qobject_cast<CVariableNode*>(
                                      controller->findExistingNode(HNodeObject(quint32(index.internalId()))))
                                : nullptr;
    // Checked again on writing as well, since setModelData comes through here: a variable that
    // stopped being modifiable while its editor was open is not written.
    return variable && variable->canBeModified() ? variable : nullptr;
}

QWidget* CVariableNodeEditorDelegate::createBooleanEditor(QWidget* parent, CVariableNode* node) const
{
    auto* boolean = qobject_cast<TLV_CAL::CBoolVariableNode*>(node);
    if (!boolean)
        return nullptr;
    auto* editor = new CExtendedComboBox(parent);
    // The order is a contract with setModelData, which reads index 0 as true and does not look at
    // the text.
    editor->addItems({QStringLiteral("TRUE"), QStringLiteral("FALSE")});
    editor->setCurrentIndex(boolean->getValue() ? 0 : 1);
    // textActivated fires on a user's choice and not on setCurrentIndex, so filling the editor
    // does not commit anything.
    connect(editor, &QComboBox::textActivated, this, &CVariableNodeEditorDelegate::onComboBoxItemActivated);
    return editor;
}

QWidget* CVariableNodeEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                   const QModelIndex& index) const
{
    CVariableNode* node = editableNode(index);
    if (!node)
        return nullptr;
    const QString subType = node->getSubType();
    if (subType == QLatin1String("INT32")) {
        auto* int32 = qobject_cast<TLV_CAL::CIntVariableNode*>(node);
        if (!int32)
            return nullptr;
        // A colour is an INT32 as well, so this test must come before the plain spin box.
        if (node->isColorVariable()) {
            // Made without a parent, so that it opens as a window and is not squeezed into the
            // cell; updateEditorGeometry recognises it by that. The same holds for the TEXT and
            // BIN editors below.
            auto* editor = new QColorDialog();
            editor->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
            editor->setCurrentColor(TLV_Common::CColorUtil::colorFromInt32(int32->getValue()));
            return editor;
        }
        auto* editor = new QSpinBox(parent);
        // A new QSpinBox covers 0 to 99 and would clamp other values when filled. The node's own
        // limits are applied later, in setModelData.
        editor->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        editor->setValue(int32->getValue());
        return editor;
    }
    if (subType == QLatin1String("INT64")) {
        auto* int64 = qobject_cast<TLV_CAL::CInt64VariableNode*>(node);
        if (!int64)
            return nullptr;
        auto* editor = new CInt64SpinBox(parent);
        editor->setRange(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        editor->setValue(int64->getValue());
        return editor;
    }
    if (subType == QLatin1String("REAL32"))
        return createRealEditor<TLV_CAL::CFloatVariableNode>(parent, node, true, std::numeric_limits<float>::max());
    if (subType == QLatin1String("REAL64"))
        return createRealEditor<TLV_CAL::CFloat64VariableNode>(parent, node, false, std::numeric_limits<double>::max());
    if (subType == QLatin1String("SELECT")) {
        auto* editor = new CExtendedComboBox(parent);
        editor->addItems(node->getPriv());
        // A value that is not among the choices gives -1, which leaves no item selected.
        editor->setCurrentIndex(editor->findText(node->getValueAsString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        connect(editor, &QComboBox::textActivated, this, &CVariableNodeEditorDelegate::onComboBoxItemActivated);
        return editor;
    }
    if (subType == QLatin1String("BOOLEAN"))
        return createBooleanEditor(parent, node);
    // Must precede the plain STRING branch, which would otherwise give font variables a line edit.
    if (subType == QLatin1String("STRING") && node->isFontVariable()) {
        TLV_CAL::CAbstractSystemController* controller = node->getOwner();
        QStringList fonts = controller ? controller->getAllAvailableFonts() : QStringList();
        // Sorts a local list, by character code: capitals come before small letters.
        std::sort(fonts.begin(), fonts.end());
        auto* editor = new CExtendedComboBox(parent);
        editor->addItems(fonts);
        // Unlike SELECT, this box has no textActivated connection. A chosen font is written when
        // the base event filter commits the editor, on Return or on loss of focus.
        editor->setCurrentIndex(editor->findText(node->getValueAsString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        return editor;
    }
    auto* text = qobject_cast<TLV_CAL::CStringVariableNode*>(node);
    if (subType == QLatin1String("STRING") && text) {
        auto* editor = new QLineEdit(parent);
        editor->setText(text->getValue());
        return editor;
    }
    if (subType == QLatin1String("TEXT") && text) {
        auto* editor = new CTextEditorDialog();
        editor->setText(text->getValue());
        return editor;
    }
    auto* bin = qobject_cast<TLV_CAL::CBinVariableNode*>(node);
    if (subType == QLatin1String("BIN") && bin) {
        auto* editor = new CHexEdit();
        editor->setData(bin->getValue());
        editor->setMinimumSize(600, 400);
        editor->setHighlighting(true);
        // Outside support mode the bytes can be looked at but not changed.
        editor->setReadOnly(!CInspectorViewModel::isSupportMode() || !node->canBeModified());
        return editor;
    }
    return nullptr;
}

void CVariableNodeEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The QDoubleSpinBox test covers the REAL editors, which derive from it. For the other inline
    // types the base class copies the model's edit value into the editor's user property.
    if (qobject_cast<QDoubleSpinBox*>(editor) || isWindowEditor(editor))
        return;
    CVariableNode* node = editableNode(index);
    // createBooleanEditor has already chosen the item from the typed value; the base would search
    // for an item by the model's text instead.
    if (node && node->getSubType() == QLatin1String("BOOLEAN"))
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

void CVariableNodeEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                       const QModelIndex& index) const
{
    // The base would force the cell's rectangle on the editor, which suits inline widgets alone.
    if (!editor || !editor->isWindow())
        return QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (option.widget)
        editor->move(option.widget->mapToGlobal(option.rect.bottomLeft()));
}

void CVariableNodeEditorDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::destroyEditor(editor, index);
}

void CVariableNodeEditorDelegate::setModelDataFromComboBox(QWidget* editor, QAbstractItemModel* model,
                                                           const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
}

void CVariableNodeEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                               const QModelIndex& index) const
{
    CVariableNode* node = editableNode(index);
    if (!node || !editor || !model)
        return;
    const QString subType = node->getSubType();
    if (subType == QLatin1String("INT32")) {
        auto* int32 = qobject_cast<TLV_CAL::CIntVariableNode*>(node);
        // The dialog is tried first; a spin box falls through to the next branch, where the limits
        // count.
        if (auto* dialog = qobject_cast<QColorDialog*>(editor); dialog && int32 && node->isColorVariable()) {
            const QColor colour = dialog->selectedColor();
            // selectedColor is invalid unless the user confirmed a colour, so a cancelled dialog
            // writes nothing.
            if (!colour.isValid())
                return;
            qDebug() << TLV_Common::CColorUtil::colorToRGBAString(colour);
            model->setData(index, TLV_Common::CColorUtil::colorToInt32(colour), Qt::EditRole);
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor); spin && int32) {
            // The spin box accepts any int, so the limits are enforced here: with 0 to 100, an
            // entry of 250 is written as 100.
            model->setData(index, bounded(spin->value(), int32->getMin(), int32->getMax()), Qt::EditRole);
        }
    } else if (subType == QLatin1String("INT64")) {
        auto* int64 = qobject_cast<TLV_CAL::CInt64VariableNode*>(node);
        if (auto* spin = qobject_cast<CInt64SpinBox*>(editor); spin && int64)
            model->setData(index, bounded<qint64>(spin->value(), int64->getMin(), int64->getMax()), Qt::EditRole);
    } else if (subType == QLatin1String("REAL32") || subType == QLatin1String("REAL64")) {
        // No bounding here, because createRealEditor already gave the spin box the node's range.
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
            model->setData(index, spin->value(), Qt::EditRole);
    } else if (subType == QLatin1String("SELECT")
               || (subType == QLatin1String("STRING") && node->isFontVariable())) {
        setModelDataFromComboBox(editor, model, index);
    } else if (subType == QLatin1String("BOOLEAN")) {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentIndex() == 0, Qt::EditRole);
    } else if (subType == QLatin1String("STRING")) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            model->setData(index, line->text(), Qt::EditRole);
    } else if (subType == QLatin1String("TEXT")) {
        auto* dialog = qobject_cast<CTextEditorDialog*>(editor);
        // A window editor is also committed when it is hidden by cancelling, so the result decides
        // whether the text counts.
        if (dialog && dialog->result() == QDialog::Accepted)
            model->setData(index, dialog->getText(), Qt::EditRole);
    } else if (subType == QLatin1String("BIN")) {
        auto* hex = qobject_cast<CHexEdit*>(editor);
        // Closing the window without a change must not send the same bytes to the model again.
        if (hex && hex->isModified())
            model->setData(index, hex->data(), Qt::EditRole);
    }
}

// Choosing a SELECT or BOOLEAN item writes it at once.
void CVariableNodeEditorDelegate::onComboBoxItemActivated(const QString&)
{
    // sender() is set only while a signal is being delivered; a direct call of this slot does
    // nothing.
    if (auto* combo = qobject_cast<QComboBox*>(sender())) {
        // The commit must come before the close, because the view lets go of the editor on
        // closeEditor and could no longer read it.
        emit commitData(combo);
        emit closeEditor(combo, QAbstractItemDelegate::NoHint);
    }
}

bool CVariableNodeEditorDelegate::eventFilter(QObject* object, QEvent* event)
{
    try {
        if (!object || !event || !object->isWidgetType())
            return false;
        // The text dialog decides by its own keys; the base would close it on Return or Escape.
        if (event->type() == QEvent::KeyPress && qobject_cast<CTextEditorDialog*>(object)) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                // Ends the delivery of the key at the dialog, so the base filter gets no chance to
                // commit or close.
                return true;
            default:
                break;
            }
        }
    } catch (...) {
        // After a logged exception the event still goes on to the base filter below.
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             QStringLiteral("CVariableNodeEditorDelegate::eventFilter()"));
    }
    // The base turns Return, Escape, loss of focus and the hiding of a window editor into
    // commitData and closeEditor.
    return QStyledItemDelegate::eventFilter(object, event);
}
