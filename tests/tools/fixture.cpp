/*
 * Builds a small, valid set of content files in memory, writes it to a temporary folder and runs
 * the data checks on it. The constructor fills two maps: texts, with numbered entries per
 * language, and files, with contents by relative path. Tests change these maps; check_fixture()
 * then calls write(), loads the folder and returns the problems, which has_error() and
 * has_warning() search. The strings here refer to one another and tests quote them literally, so
 * they must be changed together.
 */
#include "tests/tools/fixture.h"

#include "support/program.h"

#include "tools/check_context.h"
#include "tools/checks.h"
#include "tools/data_set.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vok::data::testing {

namespace fs = std::filesystem;

namespace {

// The thirteen lessons in record order. lesson_courses and lesson_sections run parallel and are
// indexed with record - 1 as well, so an insertion must be made in all three at the same position.
const char* lesson_names[]
    = { "Lección 1", "Lección 2", "Lección 3", "Lección 4", "Lección 5", "Centro", "Centro libre", "Columnas",
          "Columnas libre", "Eval Col libre", "Página", "Página libre", "Eval Pág libre" };
const char* lesson_courses[] = { "Curso completo", "Curso completo", "Curso completo", "Curso completo",
    "Curso completo", "Centro", "Centro", "Columnas", "Columnas", "Columnas", "Página", "Página", "Página" };
// The empty lists give records 6, 8 and 11 no row in the sections table.
const std::vector<std::vector<std::string>> lesson_sections = {
    { "EJ4", "EJ5", "PR3" },
    { "EJ3", "EJ6", "PR2", "EV2" },
    { "EJ3", "EJ6", "PR2", "EV2" },
    { "EJ2", "EJ7", "PR1", "EV1" },
    { "EJ2", "EJ8", "PR1", "EV1" },
    {},
    { "PR3" },
    {},
    { "PR2" },
    { "EV2" },
    {},
    { "PR1" },
    { "EV1" },
};

// Pads to 18 characters. A longer key would make the difference negative and, after the cast, so
// large that append throws.
std::string padded(std::string key)
{
    // Keys are padded in characters; "ó" and "á" are two bytes in UTF-8 but one in OEM.
    int characters = 0;
    // Skips UTF-8 continuation bytes, whose top bits are 10. "Comprensión" has 12 bytes but 11
    // characters and so gets 7 blanks.
    for (const unsigned char c : key)
        characters += (c & 0xC0) != 0x80;
    key.append(static_cast<size_t>(18 - characters), ' ');
    return key;
}

// Both tags repeat the padded key and the code. For "Lección 1" and EJ4, nine blanks stand before
// the comma in each.
std::string tag(const std::string& key, const std::string& code, const std::string& description)
{
    return "{" + padded(key) + "," + code + "}" + description + "{/" + padded(key) + "," + code + "}\n";
}

}

Fixture::Fixture()
{
    // Filled in steps that override one another: a placeholder for each required index, then the
    // named texts, then those with a blank at one end.
    std::map<int, std::string> base;
    for (const int index : required_indices())
        base[index] = "Texto " + std::to_string(index);
    // Texts that rules tie to each other or to the tables below. 185, 186, 116, 187 and 115 are
    // the names of lessons 1 to 5, 352 names the levels of 389 and 390, and 371 names the rows of
    // 369 and 372.
    const std::map<int, std::string> named = {
        { 35, "Centro" },
        { 36, "Columnas" },
        { 37, "Página" },
        { 57, "Lección" },
        { 110, "FIN" },
        { 185, "Lección 1" },
        { 186, "Lección 2" },
        { 116, "Lección 3" },
        { 187, "Lección 4" },
        { 115, "Lección 5" },
        { 117, "nuevo alumno" },
        { 129, "Curso completo" },
        { 161, "libre" },
        { 164, "Fecha" },
        { 167, "Velocidad" },
        { 170, "Velocidad" },
        { 168, "Eficacia" },
        { 171, "Eficacia" },
        { 173, "Visual A" },
        { 176, "Visual B" },
        { 180, "Visual C" },
        { 174, "Frases A" },
        { 177, "Frases B" },
        { 181, "Frases C" },
        { 175, "Práctica A" },
        { 178, "Práctica B" },
        { 182, "Práctica C" },
        { 179, "Prueba B" },
        { 183, "Prueba C" },
        { 184, "Eval. inicial" },
        { 212, "Eval. inicial" },
        { 332, "Eval. inicial" },
        { 333, "Eval. inicial" },
        { 296, "Bien visto" },
        { 297, "Repite" },
        { 290, "Ritmo" },
        { 365, "Rechazar" },
        { 348, "Jóvenes (1)" },
        { 349, "Adultos (2)" },
        { 350, "Niños (3)" },
        { 352, "Elige grupo y nivel: Nivel B o Nivel A." },
        { 369, "Nota mínima (%)" },
        { 372, "Margen (%)" },
        { 371, "Nota mínima: marcado, rechaza. Margen: se guarda." },
        { 389, "Nivel B" },
        { 390, "Nivel A" },
        { 347, "Comprensión" },
        { 86, "Te falta xxx@ en" },
        { 87, " la lección 1" },
        { 91, " la lección 2" },
        { 93, " la lección 3" },
        { 94, " la lección 4" },
        { 95, " la lección 5" },
        { 88, ", el ejercicio visual" },
        { 89, ", las frases" },
        { 90, ", la práctica" },
        { 92, ", la prueba" },
        { 96, "una parte" },
        { 97, " y" },
        { 98, "varias parte" },
    };
    for (const auto& [index, text] : named)
        base[index] = text;
    // These begin with a blank because they are joined to what stands before them.
    for (const int index : { 131, 140, 194, 200, 206, 207, 262, 292, 293, 323, 324, 327, 328, 331, 340 })
        base[index] = " texto " + std::to_string(index);
    // These end with a blank instead, because something follows them directly, such as the figure
    // after text 321.
    for (const int index : { 130, 139, 208, 321 })
        base[index] = "Texto " + std::to_string(index) + " ";
    // Keeps an entry with a line break inside, so the translation files hold one that runs over
    // two lines.
    base[34] = "Un mensaje\nde dos líneas";
    // Two separate copies, so a test can change one language and leave the other valid.
    texts[1] = base;
    texts[2] = base;

    for (const int language : { 1, 2 }) {
        const std::string n = std::to_string(language);
        std::string lessons
            = "CURSO,LECCION,DESCRIP,TEXTO,BLOQUE,CON_DES,LAPSO,EXPOSICION,TEXTO_EVAL,EVALUACION\n";
        std::string sections = "LECCION,SECCION\n";
        std::string memo = "Descripciones\n";
        std::string titles;
        for (int record = 1; record <= 13; ++record) {
            const std::string name = lesson_names[record - 1];
            const std::string text
                = record <= 5 ? "\\kolvam\\len\\lectura" + std::to_string(record) + "_" + n + ".txt" : "";
            // Ten fields, as in the header. The description holds a comma and is therefore quoted;
            // the reading's path appears twice, as TEXTO and TEXTO_EVAL.
            lessons += std::string(lesson_courses[record - 1]) + "," + name + ",\"Descripción, "
                + std::to_string(record) + "\"," + text + ",20,,12,4," + text + ",\n";
            for (const auto& section : lesson_sections[static_cast<size_t>(record - 1)]) {
                sections += name + "," + section + "\n";
                // Records 6 to 13 get their section rows but no descriptions, so this must come
                // after the row is added.
                if (record > 5)
                    continue;
                memo += tag(name, section, "Qué hacer en " + section + ".\nSegunda línea.");
                // EJ sections have a second description under the lesson's name with "B" added:
                // EJ4 of "Lección 1" is also described under "Lección 1B".
                if (section.starts_with("EJ"))
                    memo += tag(name + "B", section, "Nivel B de " + section + ".");
            }
            if (record <= 5) {
                std::string reading = "Lectura " + std::to_string(record) + ": el ñandú corre.\n\n";
                // A hundred sentences of nine words give each reading 900 words besides its first
                // line.
                for (int sentence = 0; sentence < 100; ++sentence)
                    reading += "Cada frase de este párrafo tiene nueve palabras justas. ";
                files["len/lectura" + std::to_string(record) + "_" + n + ".txt"] = reading + "\n";
                // Uses the same path string as the lesson table, so each reading named there has
                // its title.
                titles += text + " Título " + std::to_string(record) + "\n";
            }
        }
        // The initial evaluation has a section row without being a lesson; its name equals text
        // 184.
        sections += "Eval. inicial,EVI\n";
        memo += tag("Eval. inicial", "EVI", "La evaluación inicial.");
        memo += tag("Comprensión", "AS0", "Las preguntas.");
        titles += "\\kolvam\\" + n + "\\EINICIAL.TXT Evaluación inicial\n";
        titles += "\\kolvam\\len\\evapro" + n + ".tx Texto propio\n";
        files["len/VOKIONES" + n + ".csv"] = lessons;
        files["len/AYUDAS" + n + ".csv"] = sections;
        files["len/memo" + n + ".tx"] = memo;
        files["len/textos" + n + ".tx"] = titles;
        // The end entry's key is padded to the eight characters of a key such as 01.00.00.
        files["len/temas" + n + ".tx"] = "[01.00.00] Cómo funciona}El curso.\n[01.01.00] Las "
                                         "lecciones}Cinco.\n[02.00.00] Consejos}Lee a diario.\n[FIN     ] \n";
        files["len/Bienveni" + n + ".tx"] = "Bienvenido al curso.\n";
        files["len/tote" + n + ".tx"] = "El texto (*) con marcas (*) en medio.\n";
        files["len/frases" + n + ".tx"] = "gato azul\nperro verde\n";
        std::string distractors;
        // Each line begins with a blank, so words stay apart when lines are joined.
        for (int line = 1; line <= 120; ++line)
            distractors += " Una línea de distracción, la número " + std::to_string(line) + ".\n";
        files["len/azar" + n + ".tx"] = distractors;
        files[n + "/EINICIAL.TXT"] = "La evaluación inicial del alumno.\n";
        files["len/evapro" + n + ".tx"] = "El texto propio del curso.\n";
    }
    // The three preset lines are exactly 37 characters long and have no line end.
    files["len/para1.tx"] = "10,3,20,25,30,1000, 60,30,2,1,1,0,1,1";
    files["len/para2.tx"] = "12,4,20,24,28,1500, 70,40,3,1,1,0,0,1";
    // The blank before 700 fills the number to four places, which keeps the later columns aligned
    // with the other presets.
    files["len/para3.tx"] = "15,5,20,22,25, 700, 50,20,1,0,1,0,0,1";
    files["CTL/SECUEN.CIA"] = "KOLVA000\n";
    std::string tips = "LANG_ID,HELP_ID,HINT\n0001,0000,Ventana\n0002,0000,Window\n";
    // Ids 5 to 16 in two languages and the two rows above make 26 tips.
    for (int id = 5; id <= 16; ++id) {
        // Fills to four digits, which works for ids of one or two digits.
        std::string const help_id = std::string(id < 10 ? "000" : "00") + std::to_string(id);
        tips += "0001," + help_id + ",Botón\n0002," + help_id + ",Button\n";
    }
    files["ayuda.csv"] = tips;
    // From here on the tables have a header and no records.
    files["ALUMNOS.csv"] = "NOM,NOMBRE,EDAD,COL_LETRAS,COL_FONDO,COL_RESAL,ULT_CURSO,ULT_LEC,FEC_INICIO,EV_"
                           "INICIAL,ULT_TIEMPO,ULT_BLOQUE,LETUSU,STATUS\n";
    files["BITACORA.csv"] = "FECHA,HORA_INI,HORA_FIN,ALUMNO,CURSO,LECCION,PARTE,PPM,LAPSO_INI,LAPSO_FIN,"
                            "TEXTO,PALABRAS,PUNTAJE\n";
    files["TEMP.csv"] = "LINEA\n";
    files["FRAZAR.csv"] = "FRASE\n";
    files["CURSOS.csv"] = "CURSO,DESCRIP\n";
    files["COLORES1.csv"] = "COLOR,DESCRIP\n";
    files["COLORES2.csv"] = "COLOR,DESCRIP\n";
}

// Breaks or changes a text in both languages alike; to make the languages differ, write to texts
// directly.
void Fixture::set_text(int index, const std::string& text)
{
    texts[1][index] = text;
    texts[2][index] = text;
}

// Changes the first match only. It reaches files, not texts, so a translation file must have been
// put into files beforehand.
void Fixture::replace(const std::string& path, const std::string& from, const std::string& to)
{
    std::string& contents = files.at(path);
    const size_t at = contents.find(from);
    // A search string that no longer fits the fixture throws, so a test can't go on with an
    // unchanged fixture.
    if (at == std::string::npos)
        throw std::logic_error("fixture: " + path + " holds no \"" + from + "\"");
    contents.replace(at, from.size(), to);
}

// Expects the whole line. The end of a longer line would match too, and its beginning would then
// run into the next line.
void Fixture::remove_line(const std::string& path, const std::string& line)
{
    replace(path, line + "\n", "");
}

// Writes entries such as "{E 0057 Lección" in ascending order, as the map keeps them. Language 1
// gets the letter E, any other I.
std::string Fixture::translation_file(int language, const std::map<int, std::string>& entries)
{
    std::string contents;
    const char letter = language == 1 ? 'E' : 'I';
    for (const auto& [index, text] : entries) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", index);
        contents += std::string("{") + letter + " " + number + " " + text + "\n";
    }
    return contents;
}

void Fixture::write(const fs::path& folder) const
{
    // Creates the parent folders first, since a stream can't. Binary mode keeps the line ends as
    // given on every platform.
    auto put = [&](const std::string& path, const std::string& contents) {
        const fs::path file = folder / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    };
    for (const auto& [path, contents] : files)
        put(path, contents);
    for (const auto& [language, entries] : texts) {
        const std::string path = "len/traduc" + std::to_string(language) + ".tx";
        // A translation file given in files wins over texts; this is how tests supply a damaged
        // one.
        if (!files.contains(path))
            put(path, translation_file(language, entries));
    }
}

// Problems from loading and from checking are gathered in one list. The folder object is declared
// first and so outlives the data set read from it.
Problems check_fixture(const Fixture& fixture, bool complete)
{
    TemporaryFolder folder { "vok-data" };
    fixture.write(folder.path());
    Problems problems;
    const DataSet set = DataSet::load(folder.path(), problems);
    check_data_set(set, CheckOptions { complete }, problems);
    return problems;
}

namespace {

// Severity, place and message must all fit the same problem. The two strings are searched as
// fragments, and an empty one fits any problem.
bool has(const Problems& problems, Severity severity, const std::string& where, const std::string& message)
{
    for (const auto& problem : problems.list()) {
        if (problem.severity == severity && problem.where.find(where) != std::string::npos
            && problem.message.find(message) != std::string::npos)
            return true;
    }
    return false;
}

}

bool has_error(const Problems& problems, const std::string& where, const std::string& message)
{
    return has(problems, Severity::Error, where, message);
}

bool has_warning(const Problems& problems, const std::string& where, const std::string& message)
{
    return has(problems, Severity::Warning, where, message);
}

// Returns the bytes without line-end conversion. A file that can't be opened gives an empty
// string, not an error.
std::string read_bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Returns the exit code and puts the normal output, followed by the error output, into output,
// which must not be null.
int run(std::vector<std::string> arguments, std::string* output)
{
    test_support::ProgramRun const ran = test_support::run_program({ std::move(arguments) });
    *output = ran.output + ran.errors;
    return ran.exit_code;
}

}
