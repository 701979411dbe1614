/*
 * Declares an object whose read-only properties share one notify signal, so bindings to all of
 * them are evaluated again on each changed(). The getters answer from memory, which holds the
 * defaults until load() or a setter replaces them.
 */
#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class PreferenceStore;

// Language, theme mode and terms agreement of the user interface. One shared instance.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString locale READ locale NOTIFY changed)
    Q_PROPERTY(int themeMode READ themeModeValue NOTIFY changed)
    Q_PROPERTY(bool agreedTerms READ agreedTerms NOTIFY changed)

public:
    // These numbers are what the store holds, so renumbering changes the meaning of saved choices,
    // and a fourth mode also needs a wider clamp in load().
    enum class ThemeMode { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(ThemeMode)

    static constexpr int currentTermsVersion = 2;

    static AppSettings &instance();
    // For tests: settings over a store of their own.
    explicit AppSettings(PreferenceStore *store, QObject *parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> setThemeMode(ThemeMode mode);
    QCoro::Task<> setLocale(const QString &locale);
    QCoro::Task<> agreeToTerms();

    QString locale() const { return _locale; }
    ThemeMode themeMode() const { return _themeMode; }
    int themeModeValue() const { return int(_themeMode); }
    bool agreedTerms() const { return _agreedTerms; }

Q_SIGNALS:
    void changed();

private:
    PreferenceStore *_store;
    QString _locale = QStringLiteral("en");
    ThemeMode _themeMode = ThemeMode::Dark;
    bool _agreedTerms = false;
};
