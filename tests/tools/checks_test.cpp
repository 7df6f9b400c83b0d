/*
 * Checks the rules for translation texts, tables and other content files by damaging a valid
 * Fixture and looking for the expected problem. The BrokenCase table feeds the parameterized test
 * BrokenRule, which applies one change to a new fixture, runs check_fixture and searches the
 * errors by place and message. The plain tests after the table cover findings that stay warnings,
 * findings whose severity depends on the complete argument, and rules held back while a text is
 * absent. Expected line and record numbers come from the fixture's generated contents, so a change
 * there can move them.
 */
#include "tests/tools/fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace vok::data::testing {
namespace {

// The other tests lean on this one: if the undamaged fixture already gave a problem, a later match
// could come from the fixture and not from the change under test.
TEST(Checks, TheFixtureMeetsEveryRule)
{
    const Problems problems = check_fixture(Fixture {}, true);
    // Comparing the report itself, instead of asking has_errors(), makes a failure print the
    // problems found.
    EXPECT_EQ(problems.text(), "");
}

// One way to break the valid fixture, with the error it must cause. The place and the message are
// fragments, so "(record 6)" is enough to match a longer place that also names the file and line.
struct BrokenCase {
    // Becomes part of the test's name, so two cases must still differ after blanks and punctuation
    // have turned into underscores.
    const char* name;
    // Gets the test's own fixture by reference and edits it in place, through its helper methods
    // or directly in its maps.
    std::function<void(Fixture&)> breaking;
    // Searched in a problem's place. "(text 57)" accepts the file of either language, while
    // "len/traduc1.tx:" with its colon asks for something behind the file name, such as a line
    // number.
    const char* where;
    // Searched in the message of the same problem. It quotes the wording of the check, so
    // rewording a message there means editing the entry here.
    const char* message;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of BrokenCase. Without it a failing parameter would be printed as raw bytes, because the struct
// has no stream operator.
void PrintTo(const BrokenCase& broken, std::ostream* out)
{
    *out << broken.name;
}

class BrokenRule : public ::testing::TestWithParam<BrokenCase> { };

// Passes when at least one error matches; further problems caused by the same change are
// tolerated. That matters for set_text(), which breaks the text in both languages at once.
TEST_P(BrokenRule, IsNamed)
{
    Fixture fixture;
    // The change has to come before the check, because check_fixture() writes the fixture to a
    // folder and examines those files.
    GetParam().breaking(fixture);
    // The complete argument keeps its default, under which absent files and texts are warnings. An
    // entry of the table must therefore break a rule that is an error even while content is still
    // being written.
    const Problems problems = check_fixture(fixture);
    EXPECT_TRUE(has_error(problems, GetParam().where, GetParam().message)) << problems.text();
}

const std::string lessons = "len/VOKIONES1.csv";

// Two things decide what an entry must expect. replace() changes the first match, so ",Centro,"
// hits the lesson name of record 6 and not its course, which has no comma before it. And the place
// reported can be another text than the one changed: a longer text 88 is reported at text 86,
// where the joined sentence begins. Some length cases sit just above their limit, with 71
// characters for 70 and 97 for 96.
INSTANTIATE_TEST_SUITE_P(Checks, BrokenRule,
    ::testing::Values(
        // Translation texts among themselves.
        BrokenCase { "prefix text ends with a blank", [](Fixture& f) { f.set_text(129, "Curso completo "); },
            "(text 129)", "must not end with a blank" },
        BrokenCase {
            "empty prefix text", [](Fixture& f) { f.set_text(297, ""); }, "(text 297)", "must not be empty" },
        BrokenCase { "marker with a blank", [](Fixture& f) { f.set_text(161, " libre"); }, "(text 161)",
            "no blank at either end" },
        BrokenCase { "name text too long", [](Fixture& f) { f.set_text(184, "Evaluación del inicio"); },
            "(text 184)", "at most 15" },
        BrokenCase { "report line too long", [](Fixture& f) { f.set_text(188, std::string(71, 'x')); },
            "(text 188)", "at most 70" },
        BrokenCase { "presets label too long",
            [](Fixture& f) { f.set_text(359, "Ancho de bloque, lecciones 2 y 3"); }, "(text 359)", "at most 25" },
        BrokenCase { "presets status line too long",
            [](Fixture& f) { f.set_text(371, std::string(97, 'x')); }, "(text 371)", "at most 96" },
        BrokenCase { "preset caption too long",
            [](Fixture& f) { f.set_text(348, "Jóvenes y adolescentes (1)"); }, "(text 348)", "at most 20" },
        // The launcher's panel shows two lines: this one needs a third for its last word.
        BrokenCase { "launcher advice on three lines",
            [](Fixture& f) {
                // The two literals join into one text of 168 characters without a line break, so
                // the third line comes from wrapping alone. Shortening the sentence by a word
                // could make it fit and the case fail.
                f.set_text(70,
                    "Sigue con el curso: elige en la barra la siguiente lección disponible. Recuerda que "
                    "conviene hacer las lecciones en orden y leer con calma la descripción de cada parte.");
            },
            "(text 70)", "takes three lines of the launcher's advice panel" },
        BrokenCase { "missing-sections sentence on three lines",
            [](Fixture& f) { f.set_text(88, ", el ejercicio de campo visual con los bloques de letras que aparecen en el centro"); },
            "(text 86)", "takes three lines of the launcher's advice panel" },
        BrokenCase { "initial evaluation under two names",
            [](Fixture& f) { f.set_text(332, "Evaluación inicial"); }, "(text 332)", "must be \"Eval. inicial\"" },
        BrokenCase { "presets told apart by number only", [](Fixture& f) { f.set_text(349, "Jóvenes (2)"); },
            "(text 349)", "name their age groups apart" },
        BrokenCase { "opening status without the levels",
            [](Fixture& f) { f.set_text(352, "Elige un grupo."); }, "(text 352)", "must name level \"Nivel B\"" },
        BrokenCase { "shared box help naming one row",
            [](Fixture& f) { f.set_text(371, "Nota mínima: marcado, rechaza."); }, "(text 371)",
            "must name the row \"Margen\"" },
        BrokenCase { "joint without its blank", [](Fixture& f) { f.set_text(131, "sin blanco"); },
            "(text 131)", "must begin with a blank" },
        BrokenCase { "joint without its final blank", [](Fixture& f) { f.set_text(208, "Velocidad:"); },
            "(text 208)", "must end with a blank" },
        BrokenCase { "course text begins another", [](Fixture& f) { f.set_text(36, "Centro de columnas"); },
            "(text 36)", "must not begin with text 35" },
        BrokenCase { "initial evaluation course begins with a practice course",
            [](Fixture& f) { f.set_text(332, "Centro inicial"); }, "(text 332)", "must not begin with text 35" },
        BrokenCase { "level A begins with level B", [](Fixture& f) { f.set_text(390, "Nivel B2"); },
            "(text 390)", "must not begin with text 389" },
        BrokenCase { "verdict begins with the repeat verdict",
            [](Fixture& f) { f.set_text(303, "Repite el ejercicio"); }, "(text 303)",
            "must not begin with text 297" },
        BrokenCase { "sort caption lacks its key", [](Fixture& f) { f.set_text(167, "Rapidez"); },
            "(text 167)", "must contain text 170" },
        BrokenCase { "date caption holds the lesson marker",
            [](Fixture& f) { f.set_text(164, "Fecha de Lección"); }, "(text 164)",
            "must not contain text 57" },
        BrokenCase { "lesson name text inside another",
            [](Fixture& f) { f.set_text(186, "Lección 2 y Lección 1"); }, "(text 186)",
            "must not contain text 185" },
        BrokenCase { "section labels of two groups equal", [](Fixture& f) { f.set_text(174, "Visual A"); },
            "(text 174)", "another group" },
        BrokenCase { "new-student entry in upper case", [](Fixture& f) { f.set_text(117, "NUEVO"); },
            "(text 117)", "lower-case" },
        BrokenCase { "preset caption with an earlier mark",
            [](Fixture& f) { f.set_text(350, "Grupo (3), no (1)"); }, "(text 350)",
            "must not contain \"(1)\"" },
        BrokenCase { "preset caption without its mark", [](Fixture& f) { f.set_text(349, "Grupo 2"); },
            "(text 349)", "must contain \"(2)\"" },
        BrokenCase { "evaluation name with a digit", [](Fixture& f) { f.set_text(212, "Eval. 1"); },
            "(text 212)", "digit 1" },
        BrokenCase {
            "end marker with digits", [](Fixture& f) { f.set_text(110, "00"); }, "(text 110)", "letters" },
        BrokenCase {
            "marker on two lines", [](Fixture& f) { f.set_text(57, "Lec\nción"); }, "(text 57)", "one line" },
        BrokenCase { "slot text without its comma",
            [](Fixture& f) { f.set_text(88, " el ejercicio visual"); }, "(text 88)",
            "must begin with \",\"" },
        BrokenCase { "comma outside the slots", [](Fixture& f) { f.set_text(86, "Te falta, xxx@ en"); },
            "(text 86)", "must not hold a comma" },
        BrokenCase { "plural mark twice", [](Fixture& f) { f.set_text(91, " la lección@ 2"); }, "(text 91)",
            "\"@\" once" },
        BrokenCase { "sentence text ends with a period", [](Fixture& f) { f.set_text(96, "una parte."); },
            "(text 96)", "must not end with \".\"" },
        // The translation file itself.
        BrokenCase { "entry number not four digits",
            [](Fixture& f) {
                // The file is put together here because write() takes traduc1.tx from files when
                // it is there and then ignores texts[1]. The valid entries stay, and the added one
                // gives its number as 57 instead of 0057.
                f.files["len/traduc1.tx"] = Fixture::translation_file(1, f.texts[1]) + "{E 57 Lección\n";
            },
            "len/traduc1.tx:", "four digits" },
        BrokenCase { "entry of the other language",
            [](Fixture& f) {
                // The number has its four digits, so the letter is what is wrong: entries of the
                // Spanish file begin with "{E", and "{I" belongs to traduc2.tx.
                f.files["len/traduc1.tx"] = Fixture::translation_file(1, f.texts[1]) + "{I 0400 Other\n";
            },
            "len/traduc1.tx:", "language letter \"I\"" },
        BrokenCase { "entry written twice",
            [](Fixture& f) {
                // Entry 57 is already in the file, since the fixture starts both languages from
                // the same texts. The added line is right in letter and number, which leaves the
                // repetition as its error.
                f.files["len/traduc2.tx"] = Fixture::translation_file(2, f.texts[2]) + "{I 0057 Lesson\n";
            },
            "len/traduc2.tx:", "written twice" },
        BrokenCase { "last entry without line end",
            [](Fixture& f) {
                // Entries are written in ascending order of index, so the last one has the highest
                // index of the fixture. The message names 396; a higher required index would
                // change that number.
                std::string file = Fixture::translation_file(1, f.texts[1]);
                // Takes off the line end that translation_file() puts behind an entry, and nothing
                // of the text itself.
                file.pop_back();
                f.files["len/traduc1.tx"] = file;
            },
            "len/traduc1.tx:", "text 396 does not end with a line end" },
        BrokenCase { "character outside both code pages",
            [](Fixture& f) { f.replace("len/memo1.tx", "Segunda", "Segunda \xE2\x80\x94 otra"); },
            "len/memo1.tx:3", "not in both code pages" },
        BrokenCase { "a tab", [](Fixture& f) { f.replace("len/tote2.tx", "El texto", "El\ttexto"); },
            "len/tote2.tx:1", "tab" },
        BrokenCase { "not UTF-8",
            [](Fixture& f) { f.replace("len/Bienveni1.tx", "Bienvenido", "Bienvenido \xE9"); },
            "len/Bienveni1.tx:1", "not valid UTF-8" },
        // Lessons and sections tables.
        BrokenCase { "course lesson without its name text",
            [](Fixture& f) { f.replace(lessons, ",Lección 3,", ",Lecc 3,"); }, "VOKIONES1.csv:4 (record 3)",
            "must begin with text 116" },
        BrokenCase { "practice lesson with the lesson marker",
            [](Fixture& f) { f.replace(lessons, ",Centro,", ",Centro Lección,"); }, "(record 6)",
            "must not contain the lesson marker" },
        BrokenCase { "own-text lesson without its marker",
            [](Fixture& f) { f.replace(lessons, ",Columnas libre,", ",Columnas mías,"); }, "(record 9)",
            "must contain the own-text marker" },
        BrokenCase { "practice lesson with a digit",
            [](Fixture& f) { f.replace(lessons, ",Centro libre,", ",Centro libre 2,"); }, "(record 7)",
            "must not contain the digit 2" },
        BrokenCase { "lesson in the wrong family",
            [](Fixture& f) { f.replace(lessons, "Página,Página,", "Página,Pina,"); }, "(record 11)",
            "belongs to the page family" },
        BrokenCase { "course of the wrong list",
            [](Fixture& f) { f.replace(lessons, "Columnas,Columnas,", "Curso completo,Columnas,"); },
            "(record 8)", "must begin with text 36" },
        BrokenCase { "lesson name too wide",
            [](Fixture& f) { f.replace(lessons, ",Eval Col libre,", ",Evaluación Col libre,"); },
            "VOKIONES1.csv:11", "more than its width 15" },
        BrokenCase { "a number that is none",
            [](Fixture& f) {
                // Changes the BLOQUE field from 20 to a word. The search string is this long
                // because ",20" occurs in the other rows too. The backslashes are doubled for C++
                // alone; the file holds single ones.
                f.replace(lessons, "Lección 1,\"Descripción, 1\",\\kolvam\\len\\lectura1_1.txt,20",
                    "Lección 1,\"Descripción, 1\",\\kolvam\\len\\lectura1_1.txt,veinte");
            },
            "VOKIONES1.csv:2", "is not a number" },
        BrokenCase { "a record too few",
            [](Fixture& f) {
                // The row of record 13, the last one, so the other twelve keep their numbers and
                // the count is what differs. The string must equal the generated row to the comma,
                // with nothing between the commas of the empty fields.
                f.remove_line(lessons, "Página,Eval Pág libre,\"Descripción, 13\",,20,,12,4,,");
            },
            "len/VOKIONES1.csv", "holds 12 records" },
        BrokenCase { "reading text outside the install folder",
            [](Fixture& f) { f.replace(lessons, "\\kolvam\\len\\lectura4_1.txt,20", "c:\\lectura4.txt,20"); },
            "(record 4)", "must name a file of the install folder" },
        BrokenCase { "a row with a field too few",
            [](Fixture& f) { f.replace("len/AYUDAS2.csv", "Lección 2,EJ3", "Lección 2"); },
            "len/AYUDAS2.csv:5", "the row has 1 fields" },
        BrokenCase { "damaged CSV",
            [](Fixture& f) { f.replace("len/AYUDAS2.csv", "Lección 2,EJ3", "\"Lección 2,EJ3"); },
            "len/AYUDAS2.csv", "never closed" },
        BrokenCase { "section row missing",
            [](Fixture& f) { f.remove_line("len/AYUDAS1.csv", "Lección 4,EV1"); }, "len/AYUDAS1.csv",
            "lesson \"Lección 4\" (record 4 of len/VOKIONES1.csv) and section EV1" },
        BrokenCase { "initial evaluation row missing",
            [](Fixture& f) { f.remove_line("len/AYUDAS2.csv", "Eval. inicial,EVI"); }, "len/AYUDAS2.csv",
            "\"EVI\"" },
        BrokenCase { "section row of no lesson",
            [](Fixture& f) { f.replace("len/AYUDAS1.csv", "Centro libre,PR3", "Centro suelto,PR3"); },
            "len/AYUDAS1.csv:", "not a lesson name" },
        BrokenCase { "unknown header field",
            [](Fixture& f) { f.replace("len/AYUDAS1.csv", "LECCION,SECCION", "LECCION,SECTION"); },
            "len/AYUDAS1.csv:1", "no field \"SECTION\"" },
        BrokenCase { "table of no name", [](Fixture& f) { f.files["len/OTRA.csv"] = "A\n"; }, "len/OTRA.csv",
            "no table of the system" },
        BrokenCase { "two names for one file",
            [](Fixture& f) { f.files["len/Memo1.tx"] = f.files["len/memo1.tx"]; }, "len/memo1.tx",
            "apart from case" },
        BrokenCase { "table in the wrong folder",
            [](Fixture& f) {
                // Copies first and erases afterwards. In the other order operator[] would create
                // an empty ALUMNOS.csv again, and the table in len/ would be left without its
                // header.
                f.files["len/ALUMNOS.csv"] = f.files["ALUMNOS.csv"];
                // Leaves one copy, in the wrong folder, so that the table is not found in its
                // proper place as well.
                f.files.erase("ALUMNOS.csv");
            },
            "len/ALUMNOS.csv", "belongs in the top folder" },
        // Section descriptions, help, title index.
        BrokenCase { "level-B description missing",
            [](Fixture& f) { f.replace("len/memo1.tx", "{Lección 1B", "{Lección 1X"); }, "len/memo1.tx",
            "\"Lección 1B\", EJ4 is missing" },
        BrokenCase { "description without its closing tag",
            [](Fixture& f) { f.replace("len/memo2.tx", "{/Comprensión", "{Comprensión"); }, "len/memo2.tx",
            "no closing tag" },
        BrokenCase { "help without its end entry",
            [](Fixture& f) { f.replace("len/temas1.tx", "[FIN     ] \n", ""); }, "len/temas1.tx",
            "does not end with an entry" },
        BrokenCase { "help title with a blank",
            [](Fixture& f) { f.replace("len/temas2.tx", "] Consejos", "]  Consejos"); }, "len/temas2.tx:3",
            "begins with a blank" },
        BrokenCase { "help topic without parent",
            [](Fixture& f) { f.replace("len/temas1.tx", "[01.01.00]", "[03.01.00]"); }, "len/temas1.tx:2",
            "no parent topic 3" },
        BrokenCase { "help number above 8",
            [](Fixture& f) { f.replace("len/temas1.tx", "[02.00.00]", "[09.00.00]"); }, "len/temas1.tx:3",
            "1 to 8" },
        BrokenCase { "help key without its bracket",
            [](Fixture& f) { f.replace("len/temas1.tx", "[02.00.00] ", "[02.00.00]x"); }, "len/temas1.tx:3",
            "followed by \"] \"" },
        BrokenCase { "title index without an entry",
            [](Fixture& f) {
                // The text 1/EINICIAL.TXT itself stays; what goes is its line in the index. Its
                // folder is the language's number, unlike the lesson readings, whose paths run
                // through len.
                f.remove_line("len/textos1.tx", "\\kolvam\\1\\EINICIAL.TXT Evaluación inicial");
            },
            "len/textos1.tx", "no title for \"\\kolvam\\1\\EINICIAL.TXT\"" },
        BrokenCase { "title index path inside a line",
            [](Fixture& f) {
                f.replace("len/textos2.tx", " Título 1\n", " Título 1 \\kolvam\\len\\evapro2.tx\n");
            },
            "len/textos2.tx:1", "inside another line" },
        // Drill and other files.
        BrokenCase { "empty phrase", [](Fixture& f) { f.files["len/frases1.tx"] = "gato azul\n\nperro\n"; },
            "len/frases1.tx:2", "an empty line" },
        BrokenCase { "phrase too long",
            [](Fixture& f) {
                // Eleven words, one more than the limit of ten.
                f.files["len/frases2.tx"] = "uno dos tres cuatro cinco seis siete ocho nueve diez once\n";
            },
            "len/frases2.tx:1", "more than 10 words" },
        BrokenCase { "marked text without marks",
            [](Fixture& f) { f.files["len/tote1.tx"] = "Sin marcas.\n"; }, "len/tote1.tx", "\"(*)\"" },
        BrokenCase { "distractor text too short",
            [](Fixture& f) { f.files["len/azar1.tx"] = "Una.\nDos.\n"; }, "len/azar1.tx",
            "2 lines with text" },
        BrokenCase { "distractor line too long",
            [](Fixture& f) {
                // The search string starts after the line's leading blank, so that blank stays and
                // counts: 1 + 102 = 103 characters, the number in the message.
                f.replace("len/azar2.tx", "Una línea de distracción, la número 7.", std::string(102, 'x'));
            },
            "len/azar2.tx:7", "103 characters" },
        BrokenCase { "distractor lines whose words would join",
            [](Fixture& f) {
                f.replace("len/azar1.tx", " Una línea de distracción, la número 8.", "Una línea 8.");
            },
            "len/azar1.tx:8", "must begin with a blank" },
        BrokenCase { "empty initial evaluation text", [](Fixture& f) { f.files["2/EINICIAL.TXT"] = "\n"; },
            "2/EINICIAL.TXT", "0 words" },
        BrokenCase { "preset line with a line end", [](Fixture& f) { f.files["len/para2.tx"] += "\n"; },
            "len/para2.tx", "exactly 37" },
        BrokenCase { "preset column out of place",
            [](Fixture& f) { f.files["len/para3.tx"] = "15,5,20,22,25,700 , 50,20,1,0,1,0,0,1"; },
            "len/para3.tx", "column 18" },
        BrokenCase { "launch request file too short",
            [](Fixture& f) { f.files["CTL/SECUEN.CIA"] = "KOLVA\n"; }, "CTL/SECUEN.CIA", "at least 8" },
        BrokenCase { "tooltip missing",
            [](Fixture& f) { f.remove_line("ayuda.csv", "0001,0016,Botón"); }, "ayuda.csv",
            "help id 0016" }),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // googletest accepts letters, digits and underscores in a parameter's name, so other
        // characters are replaced: "level-B description missing" becomes
        // level_B_description_missing. It also refuses duplicates, so the results must be
        // distinct.
        std::string name;
        // A plain char may be signed, and std::isalnum is undefined for negative values other than
        // EOF; hence the cast to unsigned char in the loop.
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Holds the severity of these findings: they stay warnings even in the complete check, which turns
// absent content into errors.
TEST(Checks, TextsTooLongForTheirPlaceAreWarnings)
{
    // A changed text and the warning it must cause. The place can name another text than index,
    // because texts shown as one sentence are measured together.
    struct Case {
        int index;
        std::string text;
        const char* where;
        const char* message;
    };
    // 200 characters, a little more than three lines of about 65 can hold (3 * 65 = 195).
    const std::string long_text(200, 'x');
    // The fixture begins texts 323, 206 and 331 with a blank, and the long versions keep it, so
    // that the length is what changes and not the joint with the figure before them. Text 268 is
    // the last of a joined group and is reported at its first, 264. "No guardar" is short, but it
    // is two words where one is wanted.
    const Case cases[] = {
        { 195, long_text, "(text 195)", "three lines of about 65" },
        { 323, " " + long_text, "(text 323)", "text 321, the figure and this text" },
        { 206, " " + long_text, "(text 206)", "text 205, the figure and this text" },
        { 331, " " + long_text, "(text 331)", "text 330, the figure and this text" },
        { 268, long_text, "(text 264)", "texts 264 to 268 joined" },
        { 365, "No guardar", "(text 365)", "one short word" },
    };
    for (const auto& broken : cases) {
        // All cases run inside one test, so the index is added to the failure messages to tell
        // them apart.
        SCOPED_TRACE(broken.index);
        // Built anew on each pass. With one shared fixture the long texts would add up, and a
        // warning could stem from an earlier case.
        Fixture fixture;
        fixture.set_text(broken.index, broken.text);
        // Passing true shows that complete does not raise these findings to errors.
        const Problems problems = check_fixture(fixture, true);
        EXPECT_FALSE(problems.has_errors()) << problems.text();
        EXPECT_TRUE(has_warning(problems, broken.where, broken.message)) << problems.text();
    }
}

// Checks the same gaps twice. check_fixture() takes the fixture by const reference, so the two
// runs differ in the complete argument alone.
TEST(Checks, MissingPartsAreWarningsUnlessComplete)
{
    Fixture fixture;
    fixture.files.erase("len/azar2.tx");
    // The lesson table still names this reading in its third record, which is why the problem is
    // placed at the record and not at the file.
    fixture.files.erase("len/lectura3_1.txt");
    // Erased from the English map alone, so write() leaves the entry out of traduc2.tx. Setting it
    // to an empty string would still write an entry.
    fixture.texts[2].erase(203);
    // The English tip. Its Spanish counterpart is treated more strictly: the case "tooltip
    // missing" expects an error for the row of language 0001 without complete.
    fixture.remove_line("ayuda.csv", "0002,0016,Button");

    // The default check must name the gaps and still report no error, so that unfinished content
    // can be checked.
    const Problems plain = check_fixture(fixture);
    EXPECT_FALSE(plain.has_errors()) << plain.text();
    EXPECT_TRUE(has_warning(plain, "len/azar2.tx", "missing"));
    EXPECT_TRUE(has_warning(plain, "(record 3)", "lectura3_1.txt, which is missing"));
    EXPECT_TRUE(has_warning(plain, "len/traduc2.tx (text 203)", "not written (English)"));
    EXPECT_TRUE(has_warning(plain, "ayuda.csv", "no English tip for help id 0016"));

    // The first three gaps must now be errors. Nothing is asserted here about the English tip.
    const Problems complete = check_fixture(fixture, true);
    EXPECT_TRUE(has_error(complete, "len/azar2.tx", "missing"));
    EXPECT_TRUE(has_error(complete, "(record 3)", "lectura3_1.txt, which is missing"));
    EXPECT_TRUE(has_error(complete, "len/traduc2.tx (text 203)", "not written (English)"));
}

// Texts 57 and 35 are ones that others are compared with: text 164 must not contain 57, and text
// 36 must not begin with 35. With them absent, those comparisons must not yield errors.
TEST(Checks, RulesNeedingAMissingTextAreLeftForLater)
{
    // While a text is being written, only its absence is reported, not every rule it is part of.
    Fixture fixture;
    // Erased, not emptied: an empty string is contained in any string and begins any string, so
    // comparing with it would prove nothing.
    fixture.texts[1].erase(57);
    fixture.texts[1].erase(35);
    const Problems problems = check_fixture(fixture);
    EXPECT_FALSE(problems.has_errors()) << problems.text();
}

// A list file can add to the indices that must be written, here with 400. An index on the list is
// then demanded of both translation files.
TEST(Checks, ListedIndicesAreNeededInBothLanguages)
{
    Fixture fixture;
    fixture.files["len/unfixed-indices.md"] = "# Chosen\n\n- 400: zero score (engine, log writer)\n";
    // Set in the Spanish map directly, because set_text() would fill both languages and leave no
    // gap to find.
    fixture.texts[1][400] = "Puntaje cero";
    const Problems problems = check_fixture(fixture, true);
    EXPECT_TRUE(has_error(problems, "len/traduc2.tx (text 400)", "not written")) << problems.text();
    EXPECT_FALSE(has_error(problems, "len/traduc1.tx", "text 400"));
}

// The two languages must hold the same indices even where no list asks for one.
TEST(Checks, AnIndexOfOneLanguageOnlyIsReported)
{
    Fixture fixture;
    // No list file is added here, so the index is known from the English file alone. The error is
    // placed at the Spanish file, the one that lacks the entry.
    fixture.texts[2][1500] = "Extra";
    const Problems problems = check_fixture(fixture, true);
    EXPECT_TRUE(has_error(problems, "len/traduc1.tx (text 1500)", "written in English but not in Spanish"))
        << problems.text();
}

}
}
