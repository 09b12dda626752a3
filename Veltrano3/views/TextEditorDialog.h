#pragma once

#include "Veltrano3/dialogs/TelvorDialog.h"

#include <QString>

class QDialogButtonBox;
class QTextEdit;
class QVBoxLayout;

// The modal plain-text editor of TEXT values. Ctrl+Return accepts, Escape
// rejects, a plain Return inserts a line break. Deletes itself when closed.
class CTextEditorDialog : public CTelvorDialog
{
    Q_OBJECT
public:
    explicit CTextEditorDialog(QWidget* parent = nullptr);
    ~CTextEditorDialog() override;

    QString getText() const;
    void setText(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void setVisible(bool visible) override;

public slots:
    void accept() override;
    void reject() override;

private:
    void retranslateUi();

    QVBoxLayout* m_layout = nullptr;
    QTextEdit* m_contents = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
