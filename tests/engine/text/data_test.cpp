// The kit on the shipped data set, built by the data tool into a folder of its own.

#include "engine/common/translations.h"
#include "engine/text/rows.h"
#include "kit_fixture.h"
#include "support/install_folder.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

class ShippedData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<test_support::TemporaryFolder>("vok-kit-data");
        vok::Folders const folders = test_support::folders_below(s_root->path());
        fs::create_directories(folders.machine);
        s_built = static_cast<bool>(test_support::build_shipped_data(folders.install));
    }
    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override { ASSERT_TRUE(s_built) << "the data tool failed"; }

    static inline std::unique_ptr<test_support::TemporaryFolder> s_root;
    static inline bool s_built { false };

    vok::RealFileSystem files { test_support::folders_below(s_root->path()) };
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
