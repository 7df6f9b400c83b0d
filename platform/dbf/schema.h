#pragma once

// The layout of a dBASE III table, given as data, so the programs, the data builder and the
// tests make and check tables from one definition.

#include <string>
#include <vector>

namespace vok::dbf {

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Date = 'D', // stored YYYYMMDD, 8 characters
    Logical = 'L', // stored T or F, 1 character
};

struct FieldSpec {
    std::string name; // at most 10 characters, upper case
    FieldType type { FieldType::Character };
    int width { 1 };
    int decimals { 0 };
};

struct Schema {
    std::string name; // the table's name as the system spells it, e.g. "ALUMNOS"
    std::vector<FieldSpec> fields;
};

}
