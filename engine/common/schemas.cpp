#include "engine/common/schemas.h"

#include "platform/base/text.h"

namespace vok::schemas {

using dbf::FieldSpec;
using dbf::FieldType;
using dbf::Schema;

namespace {

FieldSpec text(std::string name, int width)
{
    return { std::move(name), FieldType::Character, width, 0 };
}
FieldSpec number(std::string name, int width, int decimals = 0)
{
    return { std::move(name), FieldType::Numeric, width, decimals };
}
FieldSpec date(std::string name)
{
    return { std::move(name), FieldType::Date, 8, 0 };
}

// Speeds in words per minute: a fast reader on a short page can pass 9999, and a cut figure
// would be stored as asterisks.
constexpr int speed_width = 6;
// Periods and exposures in tenths of a second (at most 99), block widths in characters.
constexpr int tenths_width = 3;
constexpr int block_width = 3;
// Free descriptions that nothing reads.
constexpr int description_width = 40;

}

Schema ALUMNOS()
{
    return { "ALUMNOS",
        {
            text("NOM", name_width), text("NOMBRE", description_width), number("EDAD", 1), // preset 1 to 3
            text("COL_LETRAS", 3), // colour codes, "GR+" the longest
            text("COL_FONDO", 3), text("COL_RESAL", 3), text("ULT_CURSO", course_width),
            text("ULT_LEC", lesson_width), date("FEC_INICIO"), number("EV_INICIAL", speed_width),
            number("ULT_TIEMPO", tenths_width), number("ULT_BLOQUE", block_width), text("LETUSU", 10),
            text("STATUS", 1), // " " active, "*" removed
        } };
}

Schema BITACORA()
{
    return { "BITACORA",
        {
            date("FECHA"),
            text("HORA_INI", 8), // HH:MM:SS
            text("HORA_FIN", 8),
            text("ALUMNO", name_width),
            text("CURSO", course_width),
            text("LECCION", lesson_width),
            text("PARTE", section_width),
            number("PPM", speed_width),
            number("LAPSO_INI", tenths_width),
            number("LAPSO_FIN", tenths_width),
            text("TEXTO", path_width),
            // Word count of the text read: a whole book passes 9999 words.
            number("PALABRAS", 7),
            // Score in percent with its fraction. A grade stops at 100, but a phrase drill counts
            // every press by the words it shares with the phrase, so its score passes 100 with no
            // firm ceiling; twelve characters hold whatever a nine-minute run can reach.
            number("PUNTAJE", 12, 2),
        } };
}

Schema VOKIONES(int language)
{
    return { "VOKIONES" + std::to_string(language),
        {
            text("CURSO", course_width),
            text("LECCION", lesson_width),
            text("DESCRIP", description_width),
            text("TEXTO", path_width),
            number("BLOQUE", block_width),
            text("CON_DES", 1), // "S": show the page whole first
            number("LAPSO", tenths_width),
            number("EXPOSICION", tenths_width),
            text("TEXTO_EVAL", path_width),
            text("EVALUACION", 10),
        } };
}

Schema AYUDAS(int language)
{
    return { "AYUDAS" + std::to_string(language),
        {
            text("LECCION", lesson_width),
            text("SECCION", section_width),
        } };
}

// The next four are opened at every start but their values are never used.
Schema CURSOS()
{
    return { "CURSOS", { text("CURSO", course_width), text("DESCRIP", description_width) } };
}

Schema COLORES1()
{
    return { "COLORES1", { text("COLOR", 3), text("DESCRIP", description_width) } };
}

Schema COLORES2()
{
    return { "COLORES2", { text("COLOR", 3), text("DESCRIP", description_width) } };
}

Schema FRAZAR()
{
    return { "FRAZAR", { text("FRASE", 100) } };
}

Schema TEMP()
{
    return { "TEMP", { text("LINEA", candidate_width) } };
}

Schema ayuda()
{
    return { "ayuda",
        {
            text("LANG_ID", 4), // "0001"
            text("HELP_ID", 4), // "0005"
            text("HINT", 100),
        } };
}

std::string InstallTable::relative_path() const
{
    const std::string file = schema.name + ".DBF";
    return folder.empty() ? file : folder + "/" + file;
}

const std::vector<InstallTable>& install_tables()
{
    static const std::vector<InstallTable> tables = {
        { "", ALUMNOS() },
        { "", BITACORA() },
        { "len", VOKIONES(1) },
        { "len", VOKIONES(2) },
        { "len", AYUDAS(1) },
        { "len", AYUDAS(2) },
        { "", CURSOS() },
        { "", COLORES1() },
        { "", COLORES2() },
        { "", FRAZAR() },
        { "", TEMP() },
        { "", ayuda() },
    };
    return tables;
}

const Schema* find_schema(std::string_view table_name)
{
    const std::string wanted = to_upper(table_name);
    for (const auto& table : install_tables()) {
        if (to_upper(table.schema.name) == wanted)
            return &table.schema;
    }
    return nullptr;
}

}
