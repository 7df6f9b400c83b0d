#pragma once

// The layout of every table of the install folder, defined once: the programs open and check
// their tables with it, the data builder makes the shipped tables from it, and the tests build
// their own install folders with it.

#include "platform/dbf/schema.h"

#include <string>
#include <string_view>
#include <vector>

namespace vok::schemas {

// Widths of the values the system writes into several tables.
inline constexpr int name_width = 20; // student names, NOM and ALUMNO
inline constexpr int lesson_width = 15; // lesson names, LECCION (and the results columns)
inline constexpr int course_width = 20; // course names, CURSO and ULT_CURSO
// Paths of chosen texts. 254 is the widest character field dBASE III stores; a Linux path
// chosen in the file dialog is usually far shorter.
inline constexpr int path_width = 254;
inline constexpr int section_width = 3; // "EJ4", "PR1", "EV0", "EVI"
// A candidate line of the comprehension check: a text row padded to 102 characters.
inline constexpr int candidate_width = 102;

dbf::Schema ALUMNOS();
dbf::Schema BITACORA();
// Lessons and sections tables of a language: "VOKIONES1", "AYUDAS2".
dbf::Schema VOKIONES(int language);
dbf::Schema AYUDAS(int language);
dbf::Schema CURSOS();
dbf::Schema COLORES1();
dbf::Schema COLORES2();
dbf::Schema FRAZAR();
dbf::Schema TEMP();
dbf::Schema ayuda();

// A table of the install folder: its folder below the install folder ("" or "len") and its
// schema; the file is the schema's name with ".DBF".
struct InstallTable {
    std::string folder;
    dbf::Schema schema;

    std::string relative_path() const;
};

// Every table the install folder ships, for both languages.
const std::vector<InstallTable>& install_tables();

// The schema of a table named as the install folder names it ("VOKIONES2", "ayuda", "TEMP"),
// without regard to case; null for a name that is not a table of the system.
const dbf::Schema* find_schema(std::string_view table_name);

}
