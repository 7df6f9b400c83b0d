// The kit on the shipped data set, built by the data tool into a folder of its own.

#include "engine/common/translations.h"
#include "engine/text/rows.h"
#include "kit_fixture.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ShippedData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_root = fs::temp_directory_path() / ("vok-kit-data-" + std::to_string(::getpid()));
        fs::remove_all(s_root);
        fs::create_directories(s_root / "machine");
        std::string const command = std::string("\"") + VOK_DATA_TOOL + "\" \"" + VOK_SOURCE_DIR + "/data\" \""
            + (s_root / "kolvam").string() + "\" > /dev/null";
        s_built = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(s_root); }

    void SetUp() override { ASSERT_TRUE(s_built) << "the data tool failed"; }

    static inline fs::path s_root;
    static inline bool s_built { false };

    vok::RealFileSystem files { vok::Folders { s_root / "machine", s_root / "kolvam" } };
    vok::HeadlessDesktop desktop;
    engine::Engine engine { desktop, files };
};

TEST_F(ShippedData, MarkedTextsGetAPhraseOfTheirLanguage)
{
    for (int language : { 1, 2 }) {
        engine.state.nLenguaAct = language;
        std::string const digit = std::to_string(language);
        vok::Status status;
        std::string const rows
            = engine::RDATAESP(engine, "EJ5", "\\kolvam\\len\\tote" + digit + ".tx", 30, false, false, &status);
        ASSERT_TRUE(status.is_ok()) << status.message();
        EXPECT_GT(engine::row_count(rows), 10);
        EXPECT_EQ(rows.find("(*)"), std::string::npos);
        EXPECT_FALSE(engine.state.cFraseM.empty());
        EXPECT_NE(rows.find(engine.state.cFraseM.substr(0, 10)), std::string::npos) << engine.state.cFraseM;
    }
}

TEST_F(ShippedData, LessonTextsHaveTitles)
{
    for (int language : { 1, 2 }) {
        engine.state.nLenguaAct = language;
        std::string const path = "\\kolvam\\len\\lectura1_" + std::to_string(language) + ".txt";
        EXPECT_NE(engine::TITULO(engine, path), "lectura1_" + std::to_string(language) + ".txt");
        EXPECT_GT(engine::CUENTA_PAL(engine::RDATAESP(engine, "PR1", path, 35, false, true)), 200);
    }
}

TEST_F(ShippedData, ChooserTextsExistInBothLanguages)
{
    for (int language : { 1, 2 }) {
        vok::Translations texts;
        ASSERT_TRUE(vok::load_translations(files, language, &texts).is_ok());
        for (int index = 450; index <= 456; ++index)
            EXPECT_FALSE(texts[index].empty()) << language << " " << index;
    }
}

}
