#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace QorWidgets {

// A disabled label that scales its pixmap, for the status lamps.
QLabel* makeStatusLabel(QWidget* owner, const char* objectName, const QString& pixmap);
// The layout of the fixed-image lamps: no spacing, no margins.
QVBoxLayout* makeStatusLayout(QWidget* owner);

} // namespace QorWidgets
