#include "QorWidgets/jobs/StatusLampLabels.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace QorWidgets {

QLabel* makeStatusLabel(QWidget* owner, const char* objectName, const QString& pixmap)
{
    auto* label = new QLabel(owner);
    label->setObjectName(QLatin1String(objectName));
    label->setScaledContents(true);
    label->setPixmap(QPixmap(pixmap));
    label->setEnabled(false);
    return label;
}

QVBoxLayout* makeStatusLayout(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace QorWidgets
