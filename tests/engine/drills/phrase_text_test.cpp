// The word-overlap count on what the phrase drills really show: the shipped drill texts laid
// out at a student's block width with each shipped phrase at their marks, and lines cut from
// them with their accents and punctuation.

#include "engine/drills/phrase_drill.h"
#include "engine/text/rows.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/headless/headless.h"
#include "support/install_folder.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

TEST(PhraseOverlap, CountsTheLinesOfTheDrillTextsAsShown)
{
    struct Case {
        const char* line; // UTF-8, as the shipped texts have it
        const char* phrase;
        int overlap;
    };
    for (const Case& c : std::vector<Case> {
             { "trasera jirafa curiosa saltarina. Gracias", "jirafa curiosa saltarina",
                 3 }, // the full stop goes
             { "de Francia tortuga verde gigante, una", "tortuga verde gigante", 3 }, // and the comma
             { "«sacudehuesos» pirata tuerto", "pirata tuerto furioso", 2 }, // a line cut mid-phrase
             { "¿Pirata tuerto? ¡FURIOSO!", "pirata tuerto furioso", 3 }, // ¿ ¡ ? ! and capitals
             { "Él comió más dinosaurio", "él comio mas dinosaurio hambriento", 2 }, // accents are letters
             { "ÁGUILA Águila águila", "águila real", 3 }, // accented capitals
             { "se conoce elefante rosado sonriente, y", "Elefante rosado sonriente", 3 },
             { "place among purple umbrella dancing trees", "purple umbrella dancing", 3 },
             { "a man sleepy koala", "sleepy koala bear", 2 },
             { "cinco diez once", "uno dos tres cuatro cinco seis siete ocho nueve diez once",
                 2 }, // ten words
             { "", "jirafa curiosa saltarina", 0 },
             { "jirafa curiosa saltarina", "", 0 },
         })
        EXPECT_EQ(engine::DES(vok::utf8_to_oem(c.line), vok::utf8_to_oem(c.phrase)), c.overlap)
            << c.line << " / " << c.phrase;
}

class ShippedPhrases : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<test_support::TemporaryFolder>("vok-phrases");
        vok::Folders const folders = test_support::folders_below(s_root->path());
        fs::create_directories(folders.machine);
        s_built = static_cast<bool>(test_support::build_shipped_data(folders.install));
    }
    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override { ASSERT_TRUE(s_built) << "the data tool failed"; }

    static inline std::unique_ptr<test_support::TemporaryFolder> s_root;
    static inline bool s_built { false };

    vok::RealFileSystem files { test_support::folders_below(s_root->path()) };
};

// Every shipped phrase, drawn at its own hundredth, stands whole at every mark of its language's
// drill text: at a block width of 20 its words, split over lines or not, are all counted.
TEST_F(ShippedPhrases, EveryPhraseIsCountedWholeAtEveryMark)
{
    for (int language : { 1, 2 }) {
        std::string text;
        std::string phrases;
        engine::EngineState probe;
        probe.nLenguaAct = language;
        std::array<std::string, 2> const paths = engine::phrase_drill_files(probe);
        ASSERT_TRUE(files.read_file(paths[0], &text).is_ok());
        ASSERT_TRUE(files.read_file(paths[1], &phrases).is_ok());
        int marks = 0;
        for (std::size_t at = text.find("(*)"); at != std::string::npos; at = text.find("(*)", at + 1))
            ++marks;
        ASSERT_GT(marks, 5);

        std::istringstream lines(phrases);
        int index = 0;
        for (std::string line; std::getline(lines, line); ++index) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::string const phrase { vok::trim(line) };
            if (phrase.empty())
                continue;
            vok::HeadlessOptions options;
            options.start_time = index; // the hundredth that draws this line
            vok::HeadlessDesktop desktop(options);
            engine::Engine engine(desktop, files);
            engine.state.nLenguaAct = language;
            std::string const rows = engine::RDATAESP(engine, " ", paths[0], 20, false, false);
            ASSERT_EQ(engine.state.cFraseM, phrase);
            std::istringstream words(phrase);
            int const phrase_words
                = static_cast<int>(std::distance(std::istream_iterator<std::string>(words), {}));
            int counted = 0;
            for (int row = 1; row <= engine::row_count(rows); ++row)
                counted += engine::DES(engine::text_row(rows, row), phrase);
            // The phrase's words may also stand elsewhere in the text.
            EXPECT_GE(counted, marks * phrase_words) << language << ": " << phrase;
        }
        EXPECT_GT(index, 10);
    }
}

}
