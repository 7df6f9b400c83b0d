#include "engine/text/rows.h"

#include "kit_fixture.h"
#include "platform/base/codepage.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

TEST(WordCount, CountsRunsBetweenBlanksAndLineBreaks)
{
    struct Case {
        std::string text;
        int words;
    };
    for (const Case& c : std::vector<Case> {
             { "", 0 },
             { "a", 1 },
             { "ab", 1 },
             { " ", 0 },
             { "uno dos", 2 },
             { "uno dos  ", 2 }, // two separators at the end count nothing more
             { "  uno\r\ndos\r\n\r\n", 2 },
             { "uno\r\n\r\ndos tres", 3 },
             { "b   a   c", 3 }, // a drill block of five or more characters
             { "bac", 1 },      // a drill block of three
         })
        EXPECT_EQ(engine::CUENTA_PAL(c.text), c.words) << '"' << c.text << '"';
}

TEST(WordOverlap, CountsTextWordsFoundAmongThePhraseWords)
{
    struct Case {
        std::string text;
        std::string phrase;
        int overlap;
    };
    for (const Case& c : std::vector<Case> {
             { "El perro ladra.", "perro ladra", 2 },
             { "perro, PERRO y perro", "perro", 3 },        // every occurrence, any case
             { "\xA8Perro? \xADLadra!", "perro ladra", 2 }, // ¿ ¡ (OEM 168, 173) go too
             { "perros ladran", "perro ladra", 0 },         // whole words only
             { "  uno   dos  ", " dos  uno ", 2 },
             { "once", "a b c d e f g h i j once", 0 },     // only the first ten words listed
             { "diez", "a b c d e f g h i diez once", 1 },
             { "", "perro", 0 },
             { "perro", "", 0 },
             { "ca\xA4" "a", "CA\xA5" "A", 1 },            // caña, CAÑA: OEM case
         })
        EXPECT_EQ(engine::DES(c.text, c.phrase), c.overlap) << '"' << c.text << "\" / \"" << c.phrase << '"';
}

// The lines the phrase drills show, cut from the shipped drill texts, with the shipped phrases.
TEST(WordOverlap, CountsTheLinesOfThePhraseDrillsAsShown)
{
    struct Case {
        const char* line; // UTF-8, as the shipped texts have it
        const char* phrase;
        int overlap;
    };
    for (const Case& c : std::vector<Case> {
             // The full stop and the comma after the phrase go.
             { "trasera jirafa curiosa saltarina. Gracias", "jirafa curiosa saltarina", 3 },
             { "de Francia tortuga verde gigante, una", "tortuga verde gigante", 3 },
             // A line that cuts the phrase; the quotes stay on their word.
             { "«sacudehuesos» pirata tuerto", "pirata tuerto furioso", 2 },
             // ¿ ¡ ? ! go, capitals do not matter, accented ones included.
             { "¿Pirata tuerto? ¡FURIOSO!", "pirata tuerto furioso", 3 },
             { "ÁGUILA Águila águila", "águila real", 3 },
             // An accent makes another word.
             { "Él comió más dinosaurio", "él comio mas dinosaurio hambriento", 2 },
             { "se conoce elefante rosado sonriente, y", "Elefante rosado sonriente", 3 },
             { "place among purple umbrella dancing trees", "purple umbrella dancing", 3 },
             { "a man sleepy koala", "sleepy koala bear", 2 },
             // Only the phrase's first ten words are looked for.
             { "cinco diez once", "uno dos tres cuatro cinco seis siete ocho nueve diez once", 2 },
             { "", "jirafa curiosa saltarina", 0 },
             { "jirafa curiosa saltarina", "", 0 },
         })
        EXPECT_EQ(engine::DES(vok::utf8_to_oem(c.line), vok::utf8_to_oem(c.phrase)), c.overlap)
            << c.line << " / " << c.phrase;
}

class Title : public kit_test::KitTest {
protected:
    Title()
    {
        // ANSI, as the index is stored: "Canción" with ó 0xF3.
        files.files["\\kolvam\\len\\textos1.tx"] = "\\kolvam\\len\\lectura1_1.txt La vida de las abejas\r\n"
                                                   "\\kolvam\\1\\EINICIAL.TXT Canci\xF3n\r\n"
                                                   "\\kolvam\\len\\a.txt Corto";
    }
};

TEST_F(Title, FoundWithoutRegardToCaseAndConverted)
{
    EXPECT_EQ(engine::TITULO(engine, "\\KOLVAM\\LEN\\Lectura1_1.TXT  "), "La vida de las abejas");
    EXPECT_EQ(engine::TITULO(engine, "\\kolvam\\1\\einicial.txt"), "Canci\xA2n");
    EXPECT_EQ(engine::TITULO(engine, "\\kolvam\\len\\a.txt"), "Corto"); // last line, no line end
}

TEST_F(Title, NotFoundGivesTheBareFileName)
{
    EXPECT_EQ(engine::TITULO(engine, "\\kolvam\\2\\EINICIAL.TXT"), "EINICIAL.TXT");
    EXPECT_EQ(engine::TITULO(engine, "/home/ana/textos/mio.txt"), "mio.txt");
    // Part of an indexed path is not that path.
    EXPECT_EQ(engine::TITULO(engine, "\\kolvam\\len\\lectura1"), "lectura1");
    EXPECT_EQ(engine::TITULO(engine, "sin_carpeta.txt"), "sin_carpeta.txt");
    EXPECT_EQ(engine::TITULO(engine, ""), "");
}

TEST_F(Title, MissingIndexGivesTheBareFileName)
{
    state.nLenguaAct = 2;
    EXPECT_EQ(engine::TITULO(engine, "\\kolvam\\len\\lectura1_1.txt"), "lectura1_1.txt");
}

TEST(Pieces, BalancedWidth)
{
    struct Case {
        double width;
        int length;
        int piece;
    };
    for (const Case& c : std::vector<Case> {
             { 20, 100, 20 },
             { 20, 10, 20 },  // never below the block width
             { 10, 15, 15 },  // one piece when two would be too short
             { 10, 29, 10 },
             { 40, 100, 40 },
             { 0, 5, 0 },     // division by zero gives 0
             { 20, 0, 20 },
         })
        EXPECT_EQ(engine::piece_width(c.width, c.length), c.piece) << c.width << " " << c.length;
}

TEST(Pieces, CutJustBeforeTheFirstBlankAfterThePieceWidth)
{
    EXPECT_THAT(engine::column_pieces("uno dos tres cuatro   ", 10), ElementsAre("uno dos tres", "cuatro"));
    EXPECT_THAT(engine::column_pieces("  uno dos  ", 20), ElementsAre("uno dos"));
    EXPECT_THAT(engine::column_pieces("abcdefghijklmnop qr", 5), ElementsAre("abcdefghijklmnop", "qr"));
    EXPECT_THAT(engine::column_pieces("uno dos", 0), ElementsAre("uno", "dos"));
    EXPECT_TRUE(engine::column_pieces(std::string(102, ' '), 20).empty());
}

TEST(Pieces, WordsCountTheGapsInTheFirstFortyCharacters)
{
    EXPECT_EQ(engine::piece_words(""), 0);
    EXPECT_EQ(engine::piece_words("  ab  "), 0);
    EXPECT_EQ(engine::piece_words("abc"), 1);
    EXPECT_EQ(engine::piece_words(" uno  dos tres "), 3);
    std::string const long_piece = std::string(38, 'a') + " b c d";
    EXPECT_EQ(engine::piece_words(long_piece), 2); // only the blank at 39 lies in the first 40
}

}
