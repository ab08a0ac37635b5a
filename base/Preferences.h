#pragma once
// The user's preferences, kept in the settings file: the language, the remembered converter
// address, the internet and update-check switches and the two data-table preferences. One
// instance for the process (like the text table), read by the windows that follow them and
// changed by the options and update windows; changed() tells whoever follows them.
#include <QObject>
#include <QString>

namespace cfr {

inline constexpr const char* DefaultIpAddress = "192.168.2.205";
inline constexpr const char* DefaultLanguage = "English";

struct PreferenceValues {
    QString Last_IP_Address = QString::fromLatin1(DefaultIpAddress);
    QString Language_Name = QString::fromLatin1(DefaultLanguage);
    bool internet = false;    // enable_internet
    bool checkUpdate = false; // enable_update
    bool jumpField = false;   // enable_jump_field_tables
    bool autoSize = false;    // Double_Click_Auto_Size
    bool operator==(const PreferenceValues&) const = default;
};

class Preferences : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const PreferenceValues& values() const { return m_values; }
    // Takes new values; emits changed() when any differs.
    void setValues(const PreferenceValues& v);

signals:
    void changed();

private:
    PreferenceValues m_values;
};

// The process's preferences.
Preferences& preferences();
// Shorthand for preferences().values().
inline const PreferenceValues& prefs() { return preferences().values(); }

} // namespace cfr
