/*
 * Empties a widget's layout and deletes it, which leaves the host free to take a new one.
 */
#include "QorWidgets/helpers/FormLayout.h"

#include <QLayout>
#include <QWidget>

namespace QorWidgets {

void deleteFormLayout(QWidget* host)
{
    QLayout* frameLayout = host->layout();
    if (!frameLayout)
        return;
    // takeAt() hands over the item, which does not own its widget, so both are deleted.
    while (QLayoutItem* item = frameLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    delete frameLayout;
}

} // namespace QorWidgets
