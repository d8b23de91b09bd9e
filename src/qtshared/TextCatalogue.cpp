/*
 * Finds the catalogue for a locale and translates texts through it. The class asks its own
 * translator, which works without an application object, while the free BatchText asks the
 * translators installed in the application.
 */
#include "qtshared/TextCatalogue.h"

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

namespace sg::qtshared {

TextCatalogue::TextCatalogue(const QLocale& locale, const QString& folder) {
    // The C locale names no language: its texts are the ones written.
    if (locale.language() == QLocale::C) return;
    loaded_ = translator_.load(locale, QStringLiteral("scenegrab"), QStringLiteral("_"), folder);
}

std::string TextCatalogue::BatchText(const std::string& source) const {
    if (!loaded_) return source;
    // The translator gives an empty text for a source it has no entry for; the source itself is
    // then shown.
    const QString translated = translator_.translate(kBatchTextContext, source.c_str());
    return translated.isEmpty() ? source : translated.toStdString();
}

QString TextCatalogue::TranslationsFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link to the running program, the folder fixed at build time is used.
    if (ec) return QStringLiteral(SG_TRANSLATIONS_DIR);
    return QString::fromStdString((self.parent_path() / SG_TRANSLATIONS_RELATIVE_DIR).lexically_normal().string());
}

std::string BatchText(const std::string& source) {
    return QCoreApplication::translate(kBatchTextContext, source.c_str()).toStdString();
}

} // namespace sg::qtshared
