#include "QorWidgets/simple/QorFontChooser.h"

#include <QLayout>
#include <QState>
#include <QStateMachine>
#include <QStringListModel>

QorFontChooser::QorFontChooser(QWidget* parent)
    : QComboBox(parent)
    , m_binding(this, {[]() {}, []() {},
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       {}})
    , m_machine(new QStateMachine(this))
    , m_disconnected(new QState(m_machine))
    , m_loading(new QState(m_machine))
    , m_loaded(new QState(m_machine))
{
    // Any node holds a font name for this widget.
    m_binding.setTestsNodeType(false);
    setEnabled(false);
    setEditable(false);
    connect(this, &QComboBox::textActivated, this, &QorFontChooser::onTextActivated);

    m_disconnected->addTransition(this, &QorFontChooser::connected, m_loading);
    m_loading->addTransition(this, &QorFontChooser::finishedFontLoading, m_loaded);
    m_loaded->addTransition(this, &QorFontChooser::unconnected, m_disconnected);
    connect(m_loading, &QState::entered, this, &QorFontChooser::reloadFonts);
    connect(m_disconnected, &QState::entered, this, &QorFontChooser::onInitializedEntered);
    m_machine->setInitialState(m_disconnected);
    // The machine starts with the event loop; a controller that came before
    // would otherwise never be loaded.
    connect(m_machine, &QStateMachine::started, this, [this]() {
        if (nodeReadable())
            emit connected();
    });
    m_machine->start();
}

QorFontChooser::~QorFontChooser()
{
    m_machine->stop();
}

bool QorFontChooser::nodeReadable() const
{
    const HController hc = consumer()->getControllerHandle();
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    return hc != -1 && hno != -1 && ReadNode(hc, hno) == 0;
}

void QorFontChooser::reloadFonts()
{
    const HController hc = consumer()->getControllerHandle();
    if (hc == -1)
        return;
    m_fontList = QStringList{QString()};
    if (TLV_FONTLIST* fonts = GetAllAvailableFontnames(hc)) {
        for (int i = 0; i < fonts->count; ++i)
            m_fontList << QString::fromUtf8(fonts->names[i] ? fonts->names[i] : "");
        DestroyFontInfo(fonts);
        m_fontList.sort(Qt::CaseInsensitive);
        // The combo box deletes the model it parents when the next one comes.
        setModel(new QStringListModel(m_fontList, this));
        if (QLayout* box = layout()) {
            box->invalidate();
            box->activate();
        }
    }
    setCurrentText(consumer()->getNodeValue());
    emit finishedFontLoading();
}

void QorFontChooser::process_connectionStateChanged(HController hc)
{
    consumer()->process_connectionStateChanged(hc);
    if (hc == -1) {
        setCurrentText(QString());
    } else {
        consumer()->updateNodeObject();
        emit register_node_name(this, consumer()->full_node_name(), QString());
        if (nodeReadable()) {
            setToolTip(consumer()->full_node_name());
            emit connected();
            m_binding.applyEnablementRule();
            return;
        }
        setToolTip(QString());
        setCurrentText(QString());
    }
    setEnabled(false);
    emit unconnected();
}

void QorFontChooser::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == consumer()->getBasePath())
        return;
    const QString oldName = consumer()->full_node_name();
    consumer()->setBasePath(newBasePath);
    m_binding.applyEnablementRule();
    emit register_node_name(this, consumer()->full_node_name(), oldName);
    if (!nodeReadable()) {
        emit unconnected();
        return;
    }
    emit connected();
    reloadFonts();
}

void QorFontChooser::value_changed(QString newval) { setCurrentText(newval); }
void QorFontChooser::flags_changed(uint) { m_binding.applyEnablementRule(); }
void QorFontChooser::onTextActivated(const QString& text) { consumer()->acceptLocalValue(text); }
void QorFontChooser::onInitializedEntered() { emit unconnected(); }
void QorFontChooser::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorFontChooser::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }
bool QorFontChooser::event(QEvent* e) { return QComboBox::event(e); }
void QorFontChooser::contextMenuEvent(QContextMenuEvent*) {}
