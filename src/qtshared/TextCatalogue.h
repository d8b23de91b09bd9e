#pragma once
// The user's language for the texts of the window and the console: Qt's
// translation catalogue scenegrab_<language>.qm of the locale's language, from
// the program's translations folder. Without one (the C locale, a language
// that has none) the texts stay as written. Qt Core only: the console loads it
// before any application object exists.
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <string>

namespace sg::qtshared {

// The translation context of the texts the working procedures show
// (SG_USER_TEXT in download/BatchTexts.h).
inline constexpr const char* kBatchTextContext = "sg::batch";

class TextCatalogue {
public:
    explicit TextCatalogue(const QLocale& locale, const QString& folder = TranslationsFolder());

    bool Loaded() const { return loaded_; }
    // `source` of the working procedures as the user reads it.
    std::string BatchText(const std::string& source) const;
    // For QCoreApplication::installTranslator, so that tr() finds the catalogue.
    QTranslator* Translator() { return &translator_; }

    // share/scenegrab/translations beside the program's folder, where the build
    // tree and an installation both hold the catalogues.
    static QString TranslationsFolder();

private:
    QTranslator translator_;
    bool loaded_ = false;
};

// A text of the working procedures as the user reads it, through the
// catalogues installed in the application.
std::string BatchText(const std::string& source);

} // namespace sg::qtshared
