#pragma once

#include <QDialog>

class QLabel;

// The program's about box: icon, name, version, contact block and the
// open-source libraries with their licences.
class CAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);

private:
    void setupUi();

    QLabel* m_Version = nullptr;
};
