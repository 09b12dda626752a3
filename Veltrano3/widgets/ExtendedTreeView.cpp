/*
 * Wraps QTreeView's event, paint, mouse and data-change handling in try blocks, so that a throw
 * ends in the handler where it surfaced. Failures in event() and in double clicks go to
 * CVeltranoMessageHandler; the other handlers write a line to the debug output. Left clicks are
 * signalled before the base class acts on them, so directly connected receivers run ahead of any
 * change of selection or start of editing that the click causes.
 */
#include "Veltrano3/widgets/ExtendedTreeView.h"

#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDebug>
#include <QMetaEnum>
#include <QMouseEvent>

#include <exception>

namespace {

QString eventTypeName(const QEvent* event)
{
    // valueToKey gives null for a type that has no enumerator, such as one registered at run time;
    // the bare number is reported then.
    const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    return name ? QString::fromLatin1(name) : QString::number(event->type());
}

} // namespace

CExtendedTreeView::CExtendedTreeView(QWidget* parent)
    : QTreeView(parent)
{
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setStyleSheet(QStringLiteral("QTreeView {   show-decoration-selected: 1; }"));
}

bool CExtendedTreeView::event(QEvent* event)
{
    const auto report = [this, event](const QString& what) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("%1::event()").arg(QString::fromLatin1(metaObject()->className())),
            QStringLiteral("%1 exception in event %2").arg(what, eventTypeName(event)));
    };
    try {
        return QTreeView::event(event);
    } catch (const std::exception& exception) {
        report(QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        report(QStringLiteral("Unknown"));
    }
    // Reached only after an exception; the event then counts as not handled.
    return false;
}

bool CExtendedTreeView::viewportEvent(QEvent* event)
{
    // Mouse and paint events of the viewport arrive here and not through event(), so this path
    // needs a try block of its own.
    try {
        return QTreeView::viewportEvent(event);
    } catch (...) {
        qDebug() << "Exception error in CExtendedTreeView::viewportEvent.";
    }
    return false;
}

void CExtendedTreeView::paintEvent(QPaintEvent* event)
{
    try {
        QTreeView::paintEvent(event);
    } catch (...) {
        qDebug() << "Exception error in CExtendedTreeView::paintEvent.";
    }
}

void CExtendedTreeView::mousePressEvent(QMouseEvent* event)
{
    try {
        if (event->button() == Qt::LeftButton)
            emit singleClicked(event->pos(), event->globalPos());
        QTreeView::mousePressEvent(event);
    } catch (...) {
        qDebug() << "Exception error in CExtendedTreeView::mousePressEvent.";
    }
}

void CExtendedTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    try {
        if (event->button() == Qt::LeftButton)
            emit doubleClicked(this, event->pos(), event->globalPos());
        QTreeView::mouseDoubleClickEvent(event);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CExtendedTreeView::mouseDoubleClickEvent()"));
    }
}

void CExtendedTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // An invalid index leaves the row undrawn.
    if (index.isValid())
        QTreeView::drawRow(painter, option, index);
}

void CExtendedTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QVector<int>& /*roles*/)
{
    try {
        // The base repaints the whole viewport for a range; a change within one
        // row (a value and its flags) repaints that row's cells only.
        if (topLeft.isValid() && topLeft.parent() == bottomRight.parent() && topLeft.row() == bottomRight.row()) {
            // A change from column 1 to column 3 becomes three calls, each with one cell as both
            // corners. The empty role list tells the base that any role may have changed.
            for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                QTreeView::dataChanged(topLeft.siblingAtColumn(column), topLeft.siblingAtColumn(column), QVector<int>());
            return;
        }
        QTreeView::dataChanged(topLeft, bottomRight, QVector<int>());
    } catch (...) {
        qDebug() << "Exception error in CExtendedTreeView::dataChanged";
    }
}
