/*
 * Turns a folder of sources into an install folder in three steps: load, check, and write if no
 * error was found. The steps report into one Problems list, and the writing step goes on after a
 * failed file or table so that one run shows them all. Tables without source records get special
 * care, because an installed copy may hold records made since. Folders are made on demand, just
 * before the file that needs them.
 */
#include "tools/builder.h"

#include "platform/base/files.h"
#include "platform/dbf/format.h"
#include "platform/dbf/table.h"
#include "tools/data_set.h"

#include <memory>

namespace vok::data {

namespace fs = std::filesystem;

namespace {

Status make_folder(const fs::path& folder)
{
    // The error code decides, not the return value: create_directories also returns false when the
    // folder was there already.
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return Status::io_error("cannot create the folder " + folder.string() + ": " + error.message());
    return Status::ok();
}

// Field order counts, letter case of the names does not. The table names themselves are not
// compared.
bool same_fields(const dbf::Schema& left, const dbf::Schema& right)
{
    if (left.fields.size() != right.fields.size())
        return false;
    for (size_t f = 0; f < left.fields.size(); ++f) {
        const auto& a = left.fields[f];
        const auto& b = right.fields[f];
        if (!dbf::names_equal(a.name, b.name) || a.type != b.type || a.width != b.width || a.decimals != b.decimals)
            return false;
    }
    return true;
}

// A table shipped empty is where the programs keep their records (students, the log): one that
// already exists with the same fields holds the users' work and stays as it is. One that exists
// but does not open (damaged) may still be mended, so it is not replaced either.
Status keeps_users_records(const SourceTable& source, const fs::path& path, bool* keep)
{
    *keep = false;
    std::error_code error;
    // A source with records is not looked at further: it is written anew on each build. If
    // exists() itself fails it gives false, and the table is treated as not there.
    if (!source.records.empty() || !fs::exists(path, error))
        return Status::ok();
    std::unique_ptr<dbf::Table> existing;
    if (auto status = dbf::Table::open(path, dbf::OpenMode::Shared, &existing); !status.is_ok())
        return Status::io_error(status.message()
            + " It may hold the users' records, so it is left as it is: mend it, or remove it to get an "
              "empty table.");
    *keep = same_fields(existing->schema(), source.schema);
    // With other fields `keep` is false and the status is ok, so the caller goes on to create the
    // table anew.
    return Status::ok();
}

Status write_table(const SourceTable& source, const fs::path& path)
{
    if (auto status = make_folder(path.parent_path()); !status.is_ok())
        return status;
    bool keep = false;
    // Two outcomes leave here: a failure, or an ok status with `keep` set, which the caller takes
    // as a table successfully dealt with.
    if (auto status = keeps_users_records(source, path, &keep); !status.is_ok() || keep)
        return status;
    if (auto status = dbf::create_table(path, source.schema); !status.is_ok())
        return status;
    std::unique_ptr<dbf::Table> table;
    if (auto status = dbf::Table::open(path, dbf::OpenMode::Exclusive, &table); !status.is_ok())
        return status;
    // Records are appended in source order, so record numbers in the installed table match those
    // the checks report.
    for (const auto& record : source.records) {
        auto const fill = [&](dbf::Table& row) {
            // One index serves both lists: `values` holds one entry for each schema field, in
            // schema order.
            for (size_t f = 0; f < source.schema.fields.size(); ++f) {
                // A refused value is reported with its CSV line, such as "len/VOKIONES1.csv:12",
                // since the message from the table alone does not tell the source row.
                if (auto status = row.set_from_text(source.schema.fields[f].name, record.values[f]);
                    !status.is_ok())
                    return Status::invalid(
                        source.path + ":" + std::to_string(record.line) + ": " + status.message());
            }
            return Status::ok();
        };
        if (auto status = table->append(fill); !status.is_ok())
            return status;
    }
    // The flush status is the result, so a failure while the last data is written out still counts
    // as a failed table.
    return table->flush();
}

}

void write_install_folder(const DataSet& set, const fs::path& destination, Problems& problems)
{
    std::error_code error;
    // Made absolute first, so the paths joined below do not depend on how the destination was
    // given.
    const fs::path root = fs::absolute(destination, error);
    if (auto status = make_folder(root); !status.is_ok()) {
        problems.error(destination.string(), status.message());
        return;
    }
    RealFileSystem files(Folders { root, root });
    for (const auto& [key, text] : set.texts()) {
        const fs::path path = root / text.path;
        // Text paths may have subfolders, such as "len/", that a fresh destination lacks.
        if (auto status = make_folder(path.parent_path()); !status.is_ok()) {
            problems.error(text.path, status.message());
            continue;
        }
        if (auto status = files.write_file(path.string(), text.installed()); !status.is_ok())
            problems.error(text.path, status.message());
    }
    for (const auto& [name, table] : set.tables()) {
        if (auto status = write_table(table, root / table.installed_path()); !status.is_ok())
            problems.error(table.path, status.message());
    }
}

Problems build_install_folder(
    const fs::path& source, const fs::path& destination, const CheckOptions& options)
{
    Problems problems;
    const DataSet set = DataSet::load(source, problems);
    check_data_set(set, options, problems);
    // Warnings do not stop the build. The return comes before any folder is made, so a failed
    // check leaves the destination untouched.
    if (problems.has_errors())
        return problems;
    write_install_folder(set, destination, problems);
    return problems;
}

}
