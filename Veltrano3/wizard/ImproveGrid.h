#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class QXmlStreamAttributes;

// The measured deviation of one grid point in mm.
struct CImproveGridDelta
{
    float dx = 0.0f;
    float dy = 0.0f;
};

// A square grid of measured deltas and its two file forms, the extrapolation
// data (Zed) file and the grid CSV file. A plain value, so that a copy can be
// written on a worker thread while the table goes on editing the original.
//
// Grid point (indexx i, indexy j) counts i from left to right and j from the
// bottom up; the deltas are stored row by row from the top grid row.
class CImproveGrid
{
public:
    static constexpr int DefaultDimension = 57;
    static constexpr float DefaultGridSize = 100.0f;
    // Larger grids would not fit a table, smaller ones have no spacing.
    static constexpr int MinimumDimension = 2;
    static constexpr int MaximumDimension = 1001;
    // The largest grid file read: the largest grid in its XML form, some 80
    // bytes a point, holds some 80 MB.
    static constexpr qint64 MaxFileBytes = 128LL * 1024 * 1024;

    // The outcome of reading a file; the grid is only replaced on Read.
    enum class EReadResult { Read, Unreadable, NoDimension, NoGridSize, Refused };

    CImproveGrid() { reset(DefaultDimension, DefaultGridSize); }

    static bool isValidDimension(int dimension);

    int dimension() const { return m_dimension; }
    float gridSize() const { return m_gridSize; }
    // N * N entries, row by row from the top grid row.
    const QVector<CImproveGridDelta>& deltas() const { return m_deltas; }
    QVector<CImproveGridDelta>& deltas() { return m_deltas; }
    // A dimension outside the valid range is refused (false, nothing changed).
    bool reset(int dimension, float gridSize);
    void setGridSize(float gridSize) { m_gridSize = gridSize; }
    int listIndex(int indexX, int indexY) const { return (m_dimension - 1 - indexY) * m_dimension + indexX; }

    QByteArray toZedText() const;
    QByteArray toCsvText(bool reverse) const;

    // Writes the file through a temporary file, so a failed write leaves the
    // old one; false with the reason in `error`.
    bool saveZedFile(const QString& path, QString* error) const;
    bool saveCsvFile(const QString& path, bool reverse, QString* error) const;
    static bool saveFile(const QString& path, const QByteArray& bytes, bool textMode, QString* error);

    // Read into a new grid; `cause` tells why a file was not read.
    static EReadResult readZedText(const QByteArray& text, CImproveGrid& grid, QString* cause);
    static EReadResult readCsvText(const QString& text, bool reverse, CImproveGrid& grid, QString* cause);
    static EReadResult readZedFile(const QString& path, CImproveGrid& grid, QString* cause);
    static EReadResult readCsvFile(const QString& path, bool reverse, CImproveGrid& grid, QString* cause);

    // A float in the files' number form: 6 significant digits, C locale.
    static QByteArray numberText(float value);

private:
    // Sets the point that a DELTA element names, when it has all four
    // attributes and lies in the grid.
    void setPoint(const QXmlStreamAttributes& attributes);

    int m_dimension = 0;
    float m_gridSize = 0.0f;
    QVector<CImproveGridDelta> m_deltas;
};
