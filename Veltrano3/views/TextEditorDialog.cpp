#include "Veltrano3/views/TextEditorDialog.h"

#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QTextEdit>
#include <QVBoxLayout>

CTextEditorDialog::CTextEditorDialog(QWidget* parent) : CTelvorDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FTextEditorDialog"));
    resize(400, 300);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(11, 11, 11, 11);
    m_contents = new QTextEdit(this);
    m_contents->setObjectName(QStringLiteral("txt_Contents"));
    m_contents->setFocusPolicy(Qt::WheelFocus);
    m_contents->setTabChangesFocus(true);
    m_contents->setAcceptRichText(false);
    m_layout->addWidget(m_contents);
    m_buttons = new QDialogButtonBox(this);
    m_buttons->setObjectName(QStringLiteral("bnb_DialogsButtons"));
    m_buttons->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    m_layout->addWidget(m_buttons);
    retranslateUi();
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CTextEditorDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CTextEditorDialog::reject);
    QMetaObject::connectSlotsByName(this);

    m_contents->setAcceptRichText(false);
    m_contents->setTabStopDistance(12);
    m_contents->installEventFilter(this);
    setModal(true);
}

CTextEditorDialog::~CTextEditorDialog()
{
    m_contents->removeEventFilter(this);
}

void CTextEditorDialog::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("FTextEditorDialog", "Text Editor"));
}

QString CTextEditorDialog::getText() const
{
    return m_contents->toPlainText();
}

void CTextEditorDialog::setText(const QString& text)
{
    m_contents->setPlainText(text);
}

void CTextEditorDialog::setVisible(bool visible)
{
    if (visible)
        QMetaObject::invokeMethod(m_contents, "setFocus", Qt::QueuedConnection);
    CTelvorDialog::setVisible(visible);
}

// The result is final before the dialog hides: the editor delegate reads it then.
void CTextEditorDialog::accept()
{
    setResult(QDialog::Accepted);
    CTelvorDialog::accept();
}

void CTextEditorDialog::reject()
{
    setResult(QDialog::Rejected);
    CTelvorDialog::reject();
}

bool CTextEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (watched != m_contents || !event || event->type() != QEvent::KeyPress)
            return CTelvorDialog::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
            reject();
            return true;
        }
        if ((key->key() == Qt::Key_Return && modifiers == Qt::ControlModifier)
            || (key->key() == Qt::Key_Enter && modifiers == (Qt::ControlModifier | Qt::KeypadModifier))) {
            accept();
            return true;
        }
        return false;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, QStringLiteral("CTextEditorDialog::eventFilter()"));
        return false;
    }
}
