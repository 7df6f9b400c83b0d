// The operator script parser on any file.

#include "platform/headless/headless.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vok::ScriptOperator script;
    (void)vok::parse_operator_script(std::string_view(reinterpret_cast<const char*>(data), size), &script);
    return 0;
}
