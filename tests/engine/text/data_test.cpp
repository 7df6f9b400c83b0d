// The kit on the shipped data set, built by the data tool into a folder of its own.

#include "engine/common/translations.h"
#include "engine/text/rows.h"
#include "kit_fixture.h"
#include "support/install_folder.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The data set is built once and shared by the suite. The file system object, desktop and engine
// are new for each test, so a language or phrase left in the state does not reach the next one.
class ShippedData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // s_root has to exist before the first fixture object, whose files member takes its path
        // from it.
        s_root = std::make_unique<test_support::TemporaryFolder>("vok-kit-data");
        vok::Folders const folders = test_support::folders_below(s_root->path());
        fs::create_directories(folders.machine);
        // The result is kept so that SetUp can fail each test with a plain reason instead of
        // letting it run on missing data.
        s_built = static_cast<bool>(test_support::build_shipped_data(folders.install));
    }
    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override { ASSERT_TRUE(s_built) << "the data tool failed"; }

    static inline std::unique_ptr<test_support::TemporaryFolder> s_root;
    static inline bool s_built { false };

    vok::RealFileSystem files { test_support::folders_below(s_root->path()) };
    vok::HeadlessDesktop desktop;
    // Declared after desktop and files because it is built from both, and members are built in the
    // order of their declaration.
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
        // At width 30 a phrase may go on in the next row, behind padding and CR LF, so only its
        // first ten characters are looked for.
        EXPECT_NE(rows.find(engine.state.cFraseM.substr(0, 10)), std::string::npos) << engine.state.cFraseM;
    }
}

TEST_F(ShippedData, LessonTextsHaveTitles)
{
    for (int language : { 1, 2 }) {
        engine.state.nLenguaAct = language;
        std::string const path = "\\kolvam\\len\\lectura1_" + std::to_string(language) + ".txt";
        // The bare file name is what TITULO gives for the clipboard copy in the chooser's test; a
        // lesson has to yield something else.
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

// Every shipped phrase, drawn at its own hundredth, stands whole at every mark of its language's
// drill text: at a drill's block width of 20 its words, split over lines or not, are all counted.
TEST_F(ShippedData, EveryPhraseIsCountedWholeAtEveryMark)
{
    for (int language : { 1, 2 }) {
        std::string text;
        std::string phrases;
        engine.state.nLenguaAct = language;
        std::string const marked_text = engine::marked_text_path(engine.state);
        ASSERT_TRUE(files.read_file(marked_text, &text).is_ok());
        ASSERT_TRUE(files.read_file(engine::phrase_file_path(engine.state), &phrases).is_ok());
        int marks = 0;
        for (std::size_t at = text.find("(*)"); at != std::string::npos; at = text.find("(*)", at + 1))
            ++marks;
        // Without marks the count expected below would be zero, and any text would pass.
        ASSERT_GT(marks, 5);

        std::istringstream lines(phrases);
        // The draw takes the hundredth modulo the number of lines with text, so index picks its
        // own line as long as no blank line stands among the phrases.
        int index = 0;
        for (std::string line; std::getline(lines, line); ++index) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::string const phrase { vok::trim(line) };
            if (phrase.empty())
                continue;
            vok::HeadlessOptions options;
            options.start_time = index; // the hundredth that draws this line
            // Each phrase needs a desktop and an engine of its own, because the start time is
            // given when the desktop is made.
            vok::HeadlessDesktop clock(options);
            engine::Engine drill(clock, files);
            drill.state.nLenguaAct = language;
            std::string const rows = engine::RDATAESP(drill, " ", marked_text, 20, false, false);
            ASSERT_EQ(drill.state.cFraseM, phrase);
            std::istringstream words(phrase);
            int const phrase_words
                = static_cast<int>(std::distance(std::istream_iterator<std::string>(words), {}));
            int counted = 0;
            // Summing over the rows catches a phrase split between two of them. With 6 marks and a
            // phrase of 4 words, the sum has to reach 24.
            for (int row = 1; row <= engine::row_count(rows); ++row)
                counted += engine::DES(engine::text_row(rows, row), phrase);
            // The phrase's words may also stand elsewhere in the text.
            EXPECT_GE(counted, marks * phrase_words) << language << ": " << phrase;
        }
        // An empty phrase file would skip the loop and check nothing.
        EXPECT_GT(index, 10);
    }
}

}
