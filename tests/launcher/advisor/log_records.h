#pragma once

// Study-log records written by hand, for the launcher's progress and advice.

#include "engine/common/schemas.h"
#include "platform/base/codepage.h"
#include "platform/dbf/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace advisor_test {

struct LogRecord {
    std::string ALUMNO { "ANA" };
    std::string LECCION;
    std::string PARTE;
    double PPM { 0 };
    std::string CURSO { "Curso" };
    std::string HORA_INI { "10:00:00" };
    std::string HORA_FIN { "10:00:00" };
};

// Appends the records to the log table at `path` (made empty first when `create`); lesson and
// course names are given as UTF-8 and stored as the programs store them.
inline void append_records(
    const std::filesystem::path& path, const std::vector<LogRecord>& records, bool create = false)
{
    if (create) {
        ASSERT_TRUE(vok::dbf::create_table(path, vok::schemas::BITACORA()).is_ok());
    }
    std::unique_ptr<vok::dbf::Table> table;
    vok::Status const opened = vok::dbf::Table::open(path, vok::dbf::OpenMode::Exclusive, &table);
    ASSERT_TRUE(opened.is_ok()) << opened.message();
    for (const LogRecord& record : records) {
        ASSERT_TRUE(table->append_blank().is_ok());
        table->set_text("ALUMNO", record.ALUMNO);
        table->set_text("LECCION", vok::utf8_to_oem(record.LECCION));
        table->set_text("PARTE", record.PARTE);
        table->set_number("PPM", record.PPM);
        table->set_text("CURSO", vok::utf8_to_oem(record.CURSO));
        table->set_text("HORA_INI", record.HORA_INI);
        table->set_text("HORA_FIN", record.HORA_FIN);
    }
}

// The records of one lesson part each, logged by ANA.
inline LogRecord part(std::string lesson, std::string section, double speed = 300)
{
    return { "ANA", std::move(lesson), std::move(section), speed };
}

}
