// vok-data SOURCE_DIR INSTALL_DIR: builds a ready install folder from the data sources.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vok-data SOURCE_DIR INSTALL_DIR\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[2], error);
    if (error) {
        std::fprintf(stderr, "vok-data: cannot create %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }
    return 0;
}
