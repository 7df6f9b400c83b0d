/*
 * Holds the table layouts to the values that pass through them: each installed layout must
 * validate, fields that exchange a value must be equally wide, and the largest numbers must fit.
 * The width and number tests go through one look-up that throws on an unknown field, so a renamed
 * field fails the test instead of dropping out of it. The last test covers finding a layout by
 * name and the path it is installed under.
 */
#include "engine/common/schemas.h"
#include "platform/dbf/format.h"
#include "platform/dbf/table.h"

#include <gtest/gtest.h>

namespace vok::schemas {
namespace {

// Gives a reference into `schema`, so the result must not be used after that schema is gone.
const dbf::FieldSpec& field(const dbf::Schema& schema, std::string_view name)
{
    for (const auto& spec : schema.fields) {
        if (spec.name == name)
            return spec;
    }
    throw std::invalid_argument("no field " + std::string(name) + " in " + schema.name);
}

TEST(Schemas, EveryTableCanBeStored)
{
    for (const auto& table : install_tables()) {
        const auto status = dbf::validate_schema(table.schema);
        EXPECT_TRUE(status.is_ok()) << table.schema.name << ": " << status.message();
    }
}

TEST(Schemas, ValuesPassedBetweenTablesHaveOneWidth)
{
    // A value copied from one table to another must not be cut on the way: the sections
    // look-up compares the padded lesson name, the log keeps the student's course.
    struct Shared {
        // The schema is held by value, so a row stays valid for the whole loop whatever the schema
        // function returns.
        dbf::Schema schema;
        const char* field;
        int width;
    };
    for (const auto& [schema, name, width] :
        { Shared { VOKIONES(1), "LECCION", lesson_width }, Shared { VOKIONES(2), "LECCION", lesson_width },
            Shared { AYUDAS(1), "LECCION", lesson_width }, Shared { AYUDAS(2), "LECCION", lesson_width },
            Shared { BITACORA(), "LECCION", lesson_width }, Shared { ALUMNOS(), "ULT_LEC", lesson_width },
            Shared { VOKIONES(1), "CURSO", course_width }, Shared { BITACORA(), "CURSO", course_width },
            Shared { ALUMNOS(), "ULT_CURSO", course_width }, Shared { ALUMNOS(), "NOM", name_width },
            Shared { BITACORA(), "ALUMNO", name_width }, Shared { VOKIONES(1), "TEXTO", path_width },
            Shared { VOKIONES(1), "TEXTO_EVAL", path_width }, Shared { BITACORA(), "TEXTO", path_width },
            Shared { BITACORA(), "PARTE", section_width }, Shared { AYUDAS(1), "SECCION", section_width } }) {
        EXPECT_EQ(field(schema, name).width, width) << schema.name << "." << name;
    }
    // A lower bound, not an exact width: widening this field is fine, going below 102 is not.
    EXPECT_GE(field(TEMP(), "LINEA").width, 102);
}

TEST(Schemas, NumbersHoldWhatTheProgramsWrite)
{
    struct Value {
        dbf::Schema schema;
        const char* field;
        double value;
    };
    for (const auto& [schema, name, value] : { Value { ALUMNOS(), "EDAD", 3 },
             Value { ALUMNOS(), "EV_INICIAL", 599940 }, Value { ALUMNOS(), "ULT_TIEMPO", 99 },
             Value { ALUMNOS(), "ULT_BLOQUE", 102 }, Value { BITACORA(), "PPM", 599940 },
             Value { BITACORA(), "PALABRAS", 250000 }, Value { BITACORA(), "PUNTAJE", 100 },
             // A phrase drill's score: every press counts the words it shares with the phrase.
             Value { BITACORA(), "PUNTAJE", 5400000.25 },
             Value { BITACORA(), "LAPSO_FIN", 99 }, Value { VOKIONES(1), "LAPSO", 99 } }) {
        // The number is encoded with the field's own width and decimals. 5400000.25 with two
        // decimals takes ten characters, so PUNTAJE needs at least that width.
        const auto& spec = field(schema, name);
        EXPECT_TRUE(dbf::encode_number(value, spec.width, spec.decimals).fits)
            << schema.name << "." << name << " = " << value;
    }
    // The fit above uses whatever decimals the field has, so their count is pinned separately.
    EXPECT_EQ(field(BITACORA(), "PUNTAJE").decimals, 2);
}

TEST(Schemas, TablesAreFoundByTheirInstalledName)
{
    // Look-up ignores case but the schema keeps its own spelling. ASSERT ends the test on null,
    // before the next line dereferences it.
    ASSERT_NE(find_schema("vokiones2"), nullptr);
    EXPECT_EQ(find_schema("vokiones2")->name, "VOKIONES2");
    ASSERT_NE(find_schema("AYUDA"), nullptr);
    EXPECT_EQ(find_schema("AYUDA")->name, "ayuda");
    EXPECT_EQ(find_schema("VOKIONES3"), nullptr);
    EXPECT_EQ(find_schema(""), nullptr);

    // Collected in a set, so the order of install_tables() does not matter.
    std::set<std::string> paths;
    for (const auto& table : install_tables())
        paths.insert(table.relative_path());
    EXPECT_EQ(paths,
        (std::set<std::string> { "ALUMNOS.DBF", "BITACORA.DBF", "len/VOKIONES1.DBF", "len/VOKIONES2.DBF",
            "len/AYUDAS1.DBF", "len/AYUDAS2.DBF", "CURSOS.DBF", "COLORES1.DBF", "COLORES2.DBF", "FRAZAR.DBF",
            "TEMP.DBF", "ayuda.DBF" }));
}

}
}
