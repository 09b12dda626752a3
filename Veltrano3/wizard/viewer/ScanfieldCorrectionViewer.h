/*
 * Dialog that ties one controller to one 3D correction view. Its slots take in changes of plane,
 * plane number, view style and selection, while private helpers serve the controls and the two
 * exports. The controller is watched through a guarded pointer and not owned.
 */
#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class FScanfieldCorrectionViewer;
}
class QVBoxLayout;
class CScanfieldCorrectionWidget;

// Shows a controller's scan-field correction grid in 3D, the selected
// sample's position and values, and exports the grid as CSV or the flat
// correction as a correction file.
class CScanfieldCorrectionViewer : public QDialog
{
    Q_OBJECT
public:
    CScanfieldCorrectionViewer(QWidget* parent, TLV_CAL::CAbstractSystemController* controller);
    // Must be defined where Ui::FScanfieldCorrectionViewer is a complete type, because the
    // unique_ptr member deletes it and this header only forward-declares it.
    ~CScanfieldCorrectionViewer() override;

    // Returns null once the controller has been destroyed, since QPointer clears itself, so
    // callers have to test the result on each use.
    TLV_CAL::CAbstractSystemController* getController() const { return m_Controller; }
    CScanfieldCorrectionWidget* correctionWindow() const { return m_window; }

public slots:
    void process_planeToShowChanged(int index);
    void process_planeNumberChanged(int i);
    void process_viewStyleChanged(int index);
    void process_viewResetClicked(bool checked);
    void process_selectedIndexChanged();
    void on_pbn_exportToCSV_pressed();
    void on_pbn_exportToDST_pressed();

private:
    void updatePlaneNumberRange();
    void updateViewStyleControls();
    void setCoordinateFieldsEnabled(bool enabled);
    QString variableText(const QString& path) const;
    QString startPath(const QString& extension) const;
    void reportFileFailure(const QString& caller, const QString& fileName, const QString& cause);
    void exportToCSV();
    void exportToDST();

    std::unique_ptr<Ui::FScanfieldCorrectionViewer> ui;
    QVBoxLayout* m_viewLayout = nullptr;
    CScanfieldCorrectionWidget* m_window = nullptr;
    QWidget* m_container = nullptr;
    QPointer<TLV_CAL::CAbstractSystemController> m_Controller;
    QList<QMetaObject::Connection> m_connections;
};
