#include "tools/builder.h"

#include "platform/base/files.h"
#include "platform/dbf/table.h"
#include "tools/data_set.h"

#include <memory>

namespace vok::data {

namespace fs = std::filesystem;

namespace {

Status make_folder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return Status::io_error("cannot create the folder " + folder.string() + ": " + error.message());
    return Status::ok();
}

Status write_table(const SourceTable& source, const fs::path& path)
{
    if (auto status = make_folder(path.parent_path()); !status.is_ok())
        return status;
    if (auto status = dbf::create_table(path, source.schema); !status.is_ok())
        return status;
    std::unique_ptr<dbf::Table> table;
    if (auto status = dbf::Table::open(path, dbf::OpenMode::Exclusive, &table); !status.is_ok())
        return status;
    for (const auto& record : source.records) {
        if (auto status = table->append_blank(); !status.is_ok())
            return status;
        for (size_t f = 0; f < source.schema.fields.size(); ++f) {
            if (auto status = table->set_from_text(source.schema.fields[f].name, record.values[f]);
                !status.is_ok())
                return Status::invalid(
                    source.path + ":" + std::to_string(record.line) + ": " + status.message());
        }
    }
    return table->flush();
}

}

void write_install_folder(const DataSet& set, const fs::path& destination, Problems& problems)
{
    std::error_code error;
    const fs::path root = fs::absolute(destination, error);
    if (auto status = make_folder(root); !status.is_ok()) {
        problems.error(destination.string(), status.message());
        return;
    }
    RealFileSystem files(Folders { root, root });
    for (const auto& [key, text] : set.texts()) {
        const fs::path path = root / text.path;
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
    if (problems.has_errors())
        return problems;
    write_install_folder(set, destination, problems);
    return problems;
}

}
