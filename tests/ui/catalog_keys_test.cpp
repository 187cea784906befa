// Every catalog the project ships, as the program opens it: the settings
// keys and genre names stay the built-in ones, and every label marks the
// letter of the key that runs it, in the main window and the genre chooser.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "ui/key_labels.h"

namespace
{

namespace fs = std::filesystem;

std::vector<std::string> ShippedLanguages()
{
    std::vector<std::string> languages;
    for (const fs::directory_entry &entry : fs::directory_iterator(TW_CATALOG_SOURCES))
        if (entry.path().extension() == ".po")
            languages.push_back(entry.path().stem().string());
    return languages;
}

// The key a label marks: the letter after its only underscore, upper case; 0 when none.
char MarkedKey(const std::string &label)
{
    const size_t mark = label.find('_');
    if (mark == std::string::npos || mark + 1 >= label.size() ||
        label.find('_', mark + 1) != std::string::npos)
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(label[mark + 1])));
}

class ShippedCatalogs : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        CloseTrackwrightCatalog();
        setenv("LANGUAGE", "en", 1);
    }
};

TEST_F(ShippedCatalogs, KeepTheFixedNamesAndMarkTheKeysThatAct)
{
    const std::vector<std::string> languages = ShippedLanguages();
    ASSERT_FALSE(languages.empty());
    const CatalogMessage fixed[] = {
        MSG_KEY_DEVICENAME, MSG_KEY_UNITNUMBER, MSG_KEY_DBASEPATHNAME, MSG_KEY_HELPVIEWER,
        MSG_KEY_HELPFILE,   MSG_GENRE_BLUES,    MSG_GENRE_CLASSICAL,   MSG_GENRE_COUNTRY,
        MSG_GENRE_DATA,     MSG_GENRE_FOLK,     MSG_GENRE_JAZZ,        MSG_GENRE_MISC,
        MSG_GENRE_NEWAGE,   MSG_GENRE_REGGAE,   MSG_GENRE_ROCK,        MSG_GENRE_SOUNDTRACK};
    std::vector<KeyLabel> labels = MainWindowKeyLabels();
    const std::vector<KeyLabel> chooser = GenreChooserKeyLabels();
    labels.insert(labels.end(), chooser.begin(), chooser.end());
    ASSERT_FALSE(labels.empty());

    for (const std::string &language : languages) {
        SCOPED_TRACE("catalog " + language);
        setenv("LANGUAGE", language.c_str(), 1);
        setenv("LC_ALL", "C", 1);
        OpenTrackwrightCatalog();
        ASSERT_NE(catalog, nullptr) << "the catalog was not built or not found";
        for (const CatalogMessage &message : fixed)
            EXPECT_STREQ(CMsg(message), message.text) << "message " << message.number;
        for (const KeyLabel &label : labels) {
            const std::string text = CMsg(label.text);
            SCOPED_TRACE("message " + std::to_string(label.text.number) + " \"" + text + "\"");
            if (label.shortcut)
                EXPECT_EQ(text, std::string(1, label.key));
            else
                EXPECT_EQ(MarkedKey(text), label.key);
        }
        CloseTrackwrightCatalog();
    }
}

// The built-in texts obey the same rule, so a new key or label cannot start out wrong.
TEST_F(ShippedCatalogs, TheBuiltInLabelsMarkTheirKeys)
{
    std::vector<KeyLabel> labels = MainWindowKeyLabels();
    const std::vector<KeyLabel> chooser = GenreChooserKeyLabels();
    labels.insert(labels.end(), chooser.begin(), chooser.end());
    for (const KeyLabel &label : labels) {
        SCOPED_TRACE(label.text.text);
        if (label.shortcut)
            EXPECT_EQ(std::string(label.text.text), std::string(1, label.key));
        else
            EXPECT_EQ(MarkedKey(label.text.text), label.key);
    }
}

} // namespace
