/*
 * A QApplication subclass overriding event delivery; argc and argv must outlive the object.
 */
#pragma once

#include <QApplication>

// The program's application object.
class CTelvorApplication : public QApplication
{
    Q_OBJECT
public:
    CTelvorApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
