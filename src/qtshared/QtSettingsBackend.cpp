/*
 * Keeps text values by section and key in an INI file. Each call opens its own QSettings on the
 * stored path, so no settings are held in memory between calls. Writing makes the folder, sets the
 * values and forces them out to the file, where a failure becomes a StepError.
 */
#include "qtshared/QtSettingsBackend.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <system_error>

#include "state/StepError.h"

namespace sg::qtshared {
namespace {

// QSettings takes the part before the slash as the INI section, so "A" and "b" become key b under
// [A].
QString SettingsKey(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}

// The settings folder is private to the user; it is created with mode 0700.
void EnsureFolder(const std::filesystem::path& iniFile) {
    const std::filesystem::path folder = iniFile.parent_path();
    if (folder.empty()) return;
    std::error_code ec;
    if (std::filesystem::exists(folder, ec)) return;
    // A false result with no error means the folder turned up in the meantime, which is fine; only
    // a set error code is a failure.
    if (!std::filesystem::create_directories(folder, ec) && ec)
        throw sg::StepError("cannot create the settings folder " + folder.string() + ": " + ec.message());
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
}

} // namespace

QtSettingsBackend::QtSettingsBackend(std::filesystem::path iniFile) : iniFile_(std::move(iniFile)) {}

std::string QtSettingsBackend::Get(const std::string& section, const std::string& key) {
    QSettings settings(QString::fromStdString(iniFile_.string()), QSettings::IniFormat);
    // A missing key gives an invalid QVariant, which ends up as the empty text.
    const QVariant value = settings.value(SettingsKey(section, key));
    // A hand-edited value with commas reads back as a list; keep it as one text.
    const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(", ")
                                                                    : value.toString();
    return text.toUtf8().toStdString();
}

void QtSettingsBackend::Set(const std::string& section, const std::string& key, const std::string& value) {
    SetAll(section, {{key, value}});
}

void QtSettingsBackend::SetAll(const std::string& section,
                               const std::vector<std::pair<std::string, std::string>>& values) {
    EnsureFolder(iniFile_);
    QSettings settings(QString::fromStdString(iniFile_.string()), QSettings::IniFormat);
    for (const auto& [key, value] : values) {
        settings.setValue(SettingsKey(section, key), QString::fromStdString(value));
    }
    // setValue only changes memory, so the status tells about the write only after this sync.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw sg::StepError("cannot write the settings file " + iniFile_.string());
}

} // namespace sg::qtshared
