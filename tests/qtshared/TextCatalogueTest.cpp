// The texts in the user's language: the English catalogue built from
// translations/scenegrab_en.ts, found where the programs find it, and what it
// does to the texts the working procedures show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <string>

#include "download/BatchTexts.h"
#include "download/Browser.h"
#include "qtshared/TextCatalogue.h"
#include "ui/WindowRig.h"

namespace {

struct LocaleCase {
    const char* name;
    const char* allLoaded;  // what the user reads for the all-done text
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class CatalogueOfLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CatalogueOfLocale, GivesTheAllDoneTextInTheLocalesLanguage) {
    const LocaleCase& c = GetParam();
    const sg::qtshared::TextCatalogue catalogue{QLocale(QString::fromLatin1(c.name))};
    EXPECT_EQ(catalogue.BatchText(sg::download::texts::kAllLoaded), c.allLoaded);
}

INSTANTIATE_TEST_SUITE_P(Locales, CatalogueOfLocale,
                         ::testing::Values(LocaleCase{"en_US", "All images downloaded"},
                                           LocaleCase{"en_GB", "All images downloaded"},
                                           LocaleCase{"C", "Все загружено, блин"},
                                           LocaleCase{"ru_RU", "Все загружено, блин"},
                                           LocaleCase{"de_DE", "Все загружено, блин"}),
                         [](const ::testing::TestParamInfo<LocaleCase>& testCase) { return std::string(testCase.param.name); });

TEST(TextCatalogue, EnglishIsFoundBesideTheProgramAndLeavesThePageTitlesAlone) {
    const sg::qtshared::TextCatalogue english{QLocale(QLocale::English, QLocale::UnitedStates)};
    ASSERT_TRUE(english.Loaded()) << sg::qtshared::TextCatalogue::TranslationsFolder().toStdString();
    // The titles the batch matches against the gateway's pages are data.
    for (const char* title : {sg::download::kServerNotFoundTitle, sg::download::texts::kSignInTitle, sg::download::texts::kBrowseCompletedTitle,
                              sg::download::texts::kBrowseProductTitle, sg::download::texts::kResetTitleFull}) {
        EXPECT_EQ(english.BatchText(title), title);
    }
    // A text that is no text of the working procedures passes as it is.
    EXPECT_EQ(english.BatchText("Item 3, 150100_102233.jpg: HTTP 404"), "Item 3, 150100_102233.jpg: HTTP 404");
}

TEST(TextCatalogue, WindowShowsTheWorkingProceduresTextsThroughTheInstalledCatalogue) {
    sg::test::WindowRig rig;
    sg::ui::StartWindow& window = rig.Open();
    {
        sg::qtshared::TextCatalogue english{QLocale(QLocale::English, QLocale::UnitedStates)};
        ASSERT_TRUE(QCoreApplication::installTranslator(english.Translator()));
        window.Message(sg::download::texts::kAllLoaded);
        EXPECT_EQ(rig.dialogs.texts().back(), "All images downloaded");
        QCoreApplication::removeTranslator(english.Translator());
    }
    // Without it, as written.
    window.Message(sg::download::texts::kAllLoaded);
    EXPECT_EQ(rig.dialogs.texts().back(), sg::download::texts::kAllLoaded);
}

} // namespace
