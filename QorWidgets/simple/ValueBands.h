/*
 * Picks colours for a number by comparing it with five thresholds and turns the match into a style
 * sheet. Bands are numbered from 1 outside and from 0 in the arrays, with index() translating in
 * the accessors. The macros at the end give a spin box the getters, setters and resets for its
 * band properties, all working on one CValueBands object.
 */
#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <limits>

// The five value bands of a numeric spin box: a threshold and two colours
// each. A value falls into the first band whose range holds it; band 5 is open
// upwards. Thresholds that are not ascending leave values outside every band.
template <class T>
class CValueBands
{
public:
    static constexpr int Count = 5;

    // Without these resets the thresholds would all be 0 and each value from 0 up would land in
    // band 5. With the maximum of T as default, a value below that maximum lies in no band until a
    // threshold is set.
    CValueBands()
    {
        for (int band = 1; band <= Count; ++band) {
            resetThreshold(band);
            resetForeground(band);
            resetBackground(band);
        }
    }

    T threshold(int band) const { return m_thresholds[index(band)]; }
    QColor foreground(int band) const { return m_foregrounds[index(band)]; }
    QColor background(int band) const { return m_backgrounds[index(band)]; }
    void setThreshold(int band, T value) { m_thresholds[index(band)] = value; }
    void setForeground(int band, const QColor& color) { m_foregrounds[index(band)] = color; }
    void setBackground(int band, const QColor& color) { m_backgrounds[index(band)] = color; }
    void resetThreshold(int band) { setThreshold(band, std::numeric_limits<T>::max()); }
    void resetForeground(int band) { setForeground(band, QColor(0, 0, 0)); }
    void resetBackground(int band)
    {
        static const std::array<QColor, Count> defaults = {QColor(255, 127, 127), QColor(255, 255, 127),
                                                           QColor(170, 255, 127), QColor(255, 255, 127),
                                                           QColor(255, 127, 127)};
        setBackground(band, defaults[index(band)]);
    }

    // 1 to 5, or 0 when the value lies in no band.
    int bandOf(T value) const
    {
        // A lower bound belongs to its band, an upper one to the next: with thresholds 0, 10, 20,
        // 30, 40 the value 10 gives 2, 40 gives 5 and -1 gives 0. Two equal thresholds leave the
        // band between them empty.
        for (int i = 0; i < Count - 1; ++i) {
            if (m_thresholds[size_t(i)] <= value && value < m_thresholds[size_t(i) + 1])
                return i + 1;
        }
        return value >= m_thresholds[Count - 1] ? Count : 0;
    }

    QString styleSheet(T value) const
    {
        const int band = bandOf(value);
        // index() would turn band 0 into band 1, so a value outside the bands has to leave here,
        // with no styling.
        if (band == 0)
            return QString();
        // With the default colours band 1 gives "background : #ff7f7f; color: #000000"; name()
        // leaves out alpha.
        return QStringLiteral("background : %1; color: %2").arg(background(band).name(), foreground(band).name());
    }

private:
    // Clamps instead of failing: 0 reaches the first entry, 9 the last.
    static size_t index(int band) { return size_t(qBound(1, band, Count) - 1); }

    std::array<T, Count> m_thresholds{};
    std::array<QColor, Count> m_foregrounds;
    std::array<QColor, Count> m_backgrounds;
};

// The band properties' accessors of a spin box (the Q_PROPERTY lines are
// written out in the class, where moc sees them).
#define QOR_VALUE_BAND_ACCESSORS(N, Type, bands)                                                      \
    Type color##N##Threshold() const { return (bands).threshold(N); }                                \
    void setColor##N##Threshold(Type value) { (bands).setThreshold(N, value); }                     \
    void resetColor##N##Threshold() { (bands).resetThreshold(N); }                                    \
    QColor foregroundColor##N() const { return (bands).foreground(N); }                              \
    void setForegroundColor##N(const QColor& color) { (bands).setForeground(N, color); }             \
    void resetForegroundColor##N() { (bands).resetForeground(N); }                                    \
    QColor backgroundColor##N() const { return (bands).background(N); }                              \
    void setBackgroundColor##N(const QColor& color) { (bands).setBackground(N, color); }             \
    void resetBackgroundColor##N() { (bands).resetBackground(N); }

// The number is both pasted into the names and passed as the band, so it has to be a plain digit.
#define QOR_VALUE_BANDS_ACCESSORS(Type, bands)                                                         \
    QOR_VALUE_BAND_ACCESSORS(1, Type, bands)                                                           \
    QOR_VALUE_BAND_ACCESSORS(2, Type, bands)                                                           \
    QOR_VALUE_BAND_ACCESSORS(3, Type, bands)                                                           \
    QOR_VALUE_BAND_ACCESSORS(4, Type, bands)                                                           \
    QOR_VALUE_BAND_ACCESSORS(5, Type, bands)
