#include "engine/students/report.h"

#include "engine/shell/engine_state.h"
#include "platform/base/codepage.h"

namespace engine {

namespace {

constexpr int report_width = 70;
constexpr int name_column = 71; // 1-based
constexpr int name_width = 20;

}

std::string report_text(const vok::Translations& aTa, const std::vector<std::string>& sorted_lines, vok::Date today)
{
    std::string const first = sorted_lines.empty() ? std::string() : sorted_lines.front();
    std::string const name(vok::trim_right(vok::SUBSTR(first, name_column, name_width)));
    std::string const rule(report_width, '-');
    // The name and the date go straight into their lines: a name never takes the date's place.
    std::string report;
    auto line = [&report](std::string_view text) {
        report += text;
        report += "\r\n";
    };
    line(aTa[188]);
    line(std::string(25 + (name_width - static_cast<int>(name.size())) / 2, ' ') + name);
    line(std::string(30, ' ') + vok::format_date(today));
    line("");
    line(rule);
    line(aTa[189]);
    line(rule);
    for (const std::string& sorted : sorted_lines)
        line(vok::SUBSTR(sorted, 1, report_width));
    return report;
}

std::string report_path(const Engine& engine) { return engine.state.cDirAct + "VistaPrevia.tx"; }

vok::Status write_report(Engine& engine, const std::vector<std::string>& sorted_lines)
{
    std::string const report = report_text(engine.state.aTa, sorted_lines, engine.desktop.clock().today());
    // Only the desktop's text editor reads it, and on Linux that expects UTF-8.
    return engine.files.write_file(report_path(engine), vok::oem_to_utf8(report));
}

}
