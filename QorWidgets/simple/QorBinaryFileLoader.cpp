#include "QorWidgets/simple/QorBinaryFileLoader.h"

#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "QorWidgets/helpers/FileChooser.h"
#include "QorWidgets/messages/ExceptionGuard.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "TLV_Common/util/FileUtil.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {
const QString g_Caller = QStringLiteral("QorBinaryFileLoader::onClicked()");
const QString g_Operation = QStringLiteral("Load flash file");
} // namespace

QorBinaryFileLoader::QorBinaryFileLoader(QWidget* parent)
    : QPushButton(parent)
    , m_binding(this, {[]() {}, []() {},
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       {}})
{
    m_binding.setShowsNodeNameAsToolTip(true);
    setEnabled(false);
    connect(this, &QPushButton::clicked, this, &QorBinaryFileLoader::onClicked);
}

QorBinaryFileLoader::~QorBinaryFileLoader() = default;

QByteArray QorBinaryFileLoader::nodeData(QByteArray content, bool swap)
{
    if (content.size() % 2 != 0)
        content.append('\0');
    if (swap) {
        char* bytes = content.data();
        for (int i = 0; i + 1 < content.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    }
    return content;
}

bool QorBinaryFileLoader::isFlashFileName(const QString& fileName)
{
    return QFileInfo(fileName).completeBaseName().toLower().contains(QLatin1String("pcie"));
}

void QorBinaryFileLoader::onClicked(bool)
{
    QorWidgets::runGuarded(this, "QorBinaryFileLoader::onClicked()", [&]() {
        qDebug() << "QorBinaryFileLoader::onClicked";
        const QString fileName =
            CFileChooser::getOpenFileName(nullptr, tr("Load flash file"), QString(), tr("*.bin")).trimmed();
        if (fileName.isEmpty())
            return;
        if (!isFlashFileName(fileName)) {
            CWidgetsMessageHandler::instance()->appendMessage(
                QWL_OperationAborted, nullptr, g_Caller, QStringLiteral("OPERATION"), g_Operation,
                QStringLiteral("CAUSE"), QStringLiteral("Filename validation failed"), QStringLiteral("REMEDY"),
                QStringLiteral("Filename must contain the string \"pcie\", to be sure, that the file is a flash file "
                               "for a PCIe device"));
            return;
        }
        // Sent as one binary node value, as a job's are: under the job bound.
        using TLV_Common::CFileUtil;
        QByteArray content;
        qint64 size = 0;
        const CFileUtil::ReadResult read =
            CFileUtil::readWholeFileWithin(fileName, CFileUtil::MaxJobFileBytes, content, &size);
        if (read == CFileUtil::ReadResult::TooLarge) {
            CWidgetsMessageHandler::instance()->appendMessage(
                QWL_FileTooLarge, this, g_Caller, QStringLiteral("FILE"), fileName, QStringLiteral("SIZE"),
                QString::number(size), QStringLiteral("LIMIT"), QString::number(CFileUtil::MaxJobFileBytes));
            return;
        }
        if (read != CFileUtil::ReadResult::Read)
            return;
        const QByteArray data = nodeData(content, m_swap);
        const HController hc = consumer()->getControllerHandle();
        const HNodeObject hno = consumer()->getNodeObjectHandle();
        if (hc == -1 || hno == -1)
            return;
        const QString path = consumer()->full_node_name();
        // A flash file may be large: the controller's queue sends it, and a
        // refusal must not pass for a finished load.
        CControllerTaskQueue::post(hc, [hc, hno, data, path]() {
            if (SetNodeValueBin(hc, hno, data.constData(), unsigned(data.size())) == 0 && WriteNode(hc, hno) == 0)
                return;
            ReadNode(hc, hno);
            CWidgetsMessageHandler::instance()->appendMessage(
                QWL_OperationFailed, nullptr, g_Caller, QStringLiteral("OPERATION"), g_Operation,
                QStringLiteral("CAUSE"), QStringLiteral("The controller refused the file for %1").arg(path),
                QStringLiteral("REMEDY"), QStringLiteral("Check the node's write permission and the file"));
        });
    });
}

void QorBinaryFileLoader::process_connectionStateChanged(HController hc)
{
    qDebug() << "QorBinaryFileLoader::process_connectionStateChanged";
    m_binding.connectionStateChanged(hc);
}

void QorBinaryFileLoader::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
void QorBinaryFileLoader::value_changed(QString) {}
void QorBinaryFileLoader::flags_changed(uint) { m_binding.flagsChanged(); }
void QorBinaryFileLoader::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorBinaryFileLoader::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }
void QorBinaryFileLoader::onAddPen(bool checked) { consumer()->onAddPen(checked); }
void QorBinaryFileLoader::onRemovePen(bool checked) { consumer()->onRemovePen(checked); }
bool QorBinaryFileLoader::event(QEvent* e) { return QPushButton::event(e); }
void QorBinaryFileLoader::contextMenuEvent(QContextMenuEvent*) {}
