#pragma once

#include <QColor>
#include <QObject>

// One complete theme. OrvikTheme::light and ::dark build it with _base from a brightness, a base
// colour, an accent and a text colour; the rest is the same in both.
struct OrvikThemeData
{
    bool dark = true;
    QColor base;
    QColor accent;
    QColor text;
    // Controls of the toolkit's own style (switches, progress) are seeded with the accent.
    QColor seed;
    // Title bars: centred title in the text colour.
    int titleSize = 17;
    int titleWeight = 700;
    double titleLetterSpacing = 0.2;
    // Message bars float at the bottom with rounded corners and no elevation.
    int messageBarRadius = 14;
    // Bottom sheets: modal over a dimming barrier, at most this wide.
    double sheetBarrierOpacity = 0.35;
    int sheetMaxWidth = 640;
    // Screens are transparent so the background gradient shows through every one.
    QColor scaffoldBackground;

    bool operator==(const OrvikThemeData &) const = default;
};

// Which theme is active: the stored theme mode (0 system, 1 light, 2 dark) and, for system mode,
// the operating system's brightness, which the platform layer feeds in through setSystemDark.
class OrvikTheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int themeMode READ themeMode WRITE setThemeMode NOTIFY themeModeChanged)
    Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY systemDarkChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY isDarkChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY isDarkChanged)
    Q_PROPERTY(QColor baseColor READ baseColor NOTIFY isDarkChanged)
    Q_PROPERTY(int titleSize READ titleSize CONSTANT)
    Q_PROPERTY(int titleWeight READ titleWeight CONSTANT)
    Q_PROPERTY(double titleLetterSpacing READ titleLetterSpacing CONSTANT)
    Q_PROPERTY(int messageBarRadius READ messageBarRadius CONSTANT)
    Q_PROPERTY(double sheetBarrierOpacity READ sheetBarrierOpacity CONSTANT)
    Q_PROPERTY(int sheetMaxWidth READ sheetMaxWidth CONSTANT)

public:
    enum Mode { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(Mode)

    // The shared theme, following AppSettings' theme mode.
    static OrvikTheme &instance();
    explicit OrvikTheme(QObject *parent = nullptr);

    static OrvikThemeData light();
    static OrvikThemeData dark();
    static OrvikThemeData _base(bool dark, const QColor &base, const QColor &accent, const QColor &text);
    static bool resolveDark(int themeMode, bool systemDark);

    int themeMode() const { return _themeMode; }
    void setThemeMode(int mode);
    bool systemDark() const { return _systemDark; }
    void setSystemDark(bool dark);
    bool isDark() const { return resolveDark(_themeMode, _systemDark); }
    OrvikThemeData data() const { return isDark() ? dark() : light(); }

    QColor accent() const { return data().accent; }
    QColor textColor() const { return data().text; }
    QColor baseColor() const { return data().base; }
    int titleSize() const { return data().titleSize; }
    int titleWeight() const { return data().titleWeight; }
    double titleLetterSpacing() const { return data().titleLetterSpacing; }
    int messageBarRadius() const { return data().messageBarRadius; }
    double sheetBarrierOpacity() const { return data().sheetBarrierOpacity; }
    int sheetMaxWidth() const { return data().sheetMaxWidth; }

Q_SIGNALS:
    void themeModeChanged();
    void systemDarkChanged();
    void isDarkChanged();

private:
    void _update(bool wasDark);
    // Before the settings have loaded: dark.
    int _themeMode = Dark;
    bool _systemDark = false;
};
