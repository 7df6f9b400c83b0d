// vok-data [--complete] SOURCE_DIR INSTALL_DIR: builds a ready install folder from the data
// sources. It checks the sources first and writes nothing when a constraint is broken. A
// missing file or text is a warning, so a data set can be built while it is being written;
// --complete makes it an error.
#include "tools/builder.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    vok::data::CheckOptions options;
    std::vector<std::string_view> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--complete")
            options.complete = true;
        else
            paths.push_back(argument);
    }
    if (paths.size() != 2 || (!paths[0].empty() && paths[0].front() == '-')
        || (!paths[1].empty() && paths[1].front() == '-')) {
        std::fprintf(stderr, "usage: vok-data [--complete] SOURCE_DIR INSTALL_DIR\n");
        return 2;
    }
    const auto problems = vok::data::build_install_folder(paths[0], paths[1], options);
    const std::string report = problems.text();
    std::fputs(report.c_str(), stderr);
    const int errors = problems.error_count();
    const int warnings = static_cast<int>(problems.list().size()) - errors;
    if (errors > 0) {
        // A broken check writes nothing; a failed write leaves the folder part old, part new.
        std::fprintf(stderr, "vok-data: %d error(s), %d warning(s); %s was not brought up to date\n", errors,
            warnings, std::string(paths[1]).c_str());
        return 1;
    }
    if (warnings > 0)
        std::fprintf(stderr, "vok-data: %d warning(s)\n", warnings);
    return 0;
}
