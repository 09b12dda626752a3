#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

// The controls that the maintenance operations use, by object name. Both
// maintenance forms give their controls the same names, so one set of
// operations serves both; a control that a form lacks stays null.
#define VELTRANO_MAINTENANCE_CONTROLS(X)                                                                     \
    X(QPushButton, btn_connectCs)                                                                            \
    X(QPushButton, btn_disconnectCs)                                                                         \
    X(QLabel, lb_connectFailure)                                                                             \
    X(QFrame, m_frame)                                                                                       \
    X(QTabWidget, tw_mainTabWidget)                                                                          \
    X(QPushButton, btn_supportinfo)                                                                          \
    X(QPushButton, btn_rebootQor)                                                                            \
    X(QPushButton, btn_shutdownQor)                                                                          \
    X(QPushButton, btn_restartFw)                                                                            \
    X(QPushButton, btn_stopFw)                                                                               \
    X(QPushButton, btn_startFw)                                                                              \
    X(QDoubleSpinBox, dsb_temp1Input)                                                                        \
    X(QDoubleSpinBox, dsb_temp2Input)                                                                        \
    X(QLabel, lbl_varfilesystemFree)                                                                         \
    X(QLabel, lbl_filesystemTotal)                                                                           \
    X(QPushButton, btn_filesystemCleanup)                                                                    \
    X(QLineEdit, le_productionNumber)                                                                        \
    X(QPlainTextEdit, txt_sysinfo)                                                                           \
    X(QTabWidget, tw_settings)                                                                               \
    X(QTabWidget, tw_eth)                                                                                    \
    X(QSpinBox, sp_ip1_eth0)                                                                                 \
    X(QSpinBox, sp_ip2_eth0)                                                                                 \
    X(QSpinBox, sp_ip3_eth0)                                                                                 \
    X(QSpinBox, sp_ip4_eth0)                                                                                 \
    X(QSpinBox, sp_netmask1_eth0)                                                                            \
    X(QSpinBox, sp_netmask2_eth0)                                                                            \
    X(QSpinBox, sp_netmask3_eth0)                                                                            \
    X(QSpinBox, sp_netmask4_eth0)                                                                            \
    X(QSpinBox, sp_gateway1_eth0)                                                                            \
    X(QSpinBox, sp_gateway2_eth0)                                                                            \
    X(QSpinBox, sp_gateway3_eth0)                                                                            \
    X(QSpinBox, sp_gateway4_eth0)                                                                            \
    X(QPushButton, btn_set_eth0)                                                                             \
    X(QSpinBox, sp_ip1_eth1)                                                                                 \
    X(QSpinBox, sp_ip2_eth1)                                                                                 \
    X(QSpinBox, sp_ip3_eth1)                                                                                 \
    X(QSpinBox, sp_ip4_eth1)                                                                                 \
    X(QSpinBox, sp_netmask1_eth1)                                                                            \
    X(QSpinBox, sp_netmask2_eth1)                                                                            \
    X(QSpinBox, sp_netmask3_eth1)                                                                            \
    X(QSpinBox, sp_netmask4_eth1)                                                                            \
    X(QPushButton, btn_set_eth1)                                                                             \
    X(QLineEdit, le_hostname)                                                                                \
    X(QPushButton, btn_hostname)                                                                             \
    X(QLineEdit, le_date)                                                                                    \
    X(QPushButton, btn_setCurrentDate)                                                                       \
    X(QPushButton, btn_getDate)                                                                              \
    X(QListWidget, lw_autoloadJobs)                                                                          \
    X(QPushButton, btn_addAutoloadJob)                                                                       \
    X(QPushButton, btn_downloadAutoloadJob)                                                                  \
    X(QPushButton, btn_removeAutoloadJob)                                                                    \
    X(QComboBox, cb_autoselectJob)                                                                           \
    X(QLineEdit, le_flashxml)                                                                                \
    X(QPushButton, btn_chooseFlashXml)                                                                       \
    X(QPushButton, btn_uploadFlashXml)                                                                       \
    X(QPushButton, btn_downloadFlashXml)                                                                     \
    X(QPushButton, btn_deleteFlashXml)                                                                       \
    X(QTabWidget, tw_update)                                                                                 \
    X(QLineEdit, le_file)                                                                                    \
    X(QPushButton, btn_chooseFile)                                                                           \
    X(QPushButton, btn_uploadFirmware)                                                                       \
    X(QLabel, lbl_buildroot)                                                                                 \
    X(QLineEdit, le_buildrootFile)                                                                           \
    X(QPushButton, btn_chooseBuildroot)                                                                      \
    X(QPushButton, btn_uploadBuildroot)                                                                      \
    X(QLabel, le_buildrootwarning)                                                                           \
    X(QLabel, lbl_status)                                                                                    \
    X(QProgressBar, pb_upload)                                                                               \
    X(QFrame, frame_swOutput)                                                                                \
    X(QTextEdit, te_stdout)                                                                                  \
    X(QLineEdit, le_updateDir)                                                                               \
    X(QPushButton, btn_updateFileChoose)                                                                     \
    X(QPushButton, btn_sysUpdate)                                                                            \
    X(QFrame, frame_updateProgress)                                                                          \
    X(QLabel, lbl_updateFromZip)                                                                             \
    X(QProgressBar, pb_updateFromZip)                                                                        \
    X(QFrame, frame_updateOutput)                                                                            \
    X(QTextEdit, te_sysOutput)                                                                               \
    X(QLabel, lbl_error)                                                                                     \
    X(QLabel, lbl_connecting)                                                                                \
    X(QProgressBar, pb_connecting)                                                                           \
    X(QPushButton, btn_cancelConnect)

struct CMaintenanceForm
{
#define VELTRANO_MAINTENANCE_CONTROL_MEMBER(Class, name) Class* name = nullptr;
    VELTRANO_MAINTENANCE_CONTROLS(VELTRANO_MAINTENANCE_CONTROL_MEMBER)
#undef VELTRANO_MAINTENANCE_CONTROL_MEMBER

    // Finds the controls among the widget's descendants.
    explicit CMaintenanceForm(const QWidget* widget)
    {
#define VELTRANO_MAINTENANCE_CONTROL_FIND(Class, name) name = widget->findChild<Class*>(QStringLiteral(#name));
        VELTRANO_MAINTENANCE_CONTROLS(VELTRANO_MAINTENANCE_CONTROL_FIND)
#undef VELTRANO_MAINTENANCE_CONTROL_FIND
    }
};
