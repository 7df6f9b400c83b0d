#include "launcher/shell/tooltips.h"

#include "engine/common/file_messages.h"
#include "launcher/shell/shell.h"
#include "platform/base/lines.h"
#include "platform/base/text.h"

namespace launcher {

using vok::ControlId;
using vok::no_control;

namespace {

const char* const table_in_use = "** PROBLEMAS CON EL ARCHIVO DE AYUDA. REPORTAR AL SUPERVISOR. **";
constexpr int table_not_opened = 640;
// The tip of a control without a help-id label, by language.
std::string_view plain_tip(int language) { return language == 2 ? "Main screen" : "Pantalla Principal"; }

// The tip's lower-left corner from the pointer: right of it and below it.
constexpr vok::Point tip_offset { 6, -30 };

// The folder the override file names, trimmed and closed by a separator; the fixed install
// folder when there is no such file or it names nothing.
std::string tooltip_folder(Launcher& launcher)
{
    std::string const& fixed = launcher.state.cDirAct1;
    std::string contents;
    if (!launcher.files.read_file(fixed + "CurDir1.tx", &contents).is_ok())
        return fixed;
    std::string folder(vok::trim(vok::breaks_to_blanks(contents)));
    if (folder.empty())
        return fixed;
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

}

vok::Point CALCABSOLUTEPOSITION(const vok::Desktop& desktop, vok::Point point, ControlId control)
{
    for (ControlId id = control; id != vok::desktop_control;) {
        auto const position = desktop.pos_in_parent(id);
        auto const parent = desktop.parent_of(id);
        if (!position || !parent)
            break;
        point.x += position->x;
        point.y += position->y;
        id = *parent;
    }
    return point;
}

MagicHelp::MagicHelp(Launcher& launcher)
    : m_launcher(launcher)
{
}

MagicHelp::~MagicHelp()
{
    if (m_worker != 0) {
        m_launcher.desktop.stop_timer(m_worker);
        m_launcher.desktop.set_interruption_handler({});
    }
    m_launcher.desktop.destroy(m_oTip);
}

std::int64_t MagicHelp::now() const { return m_launcher.desktop.clock().monotonic(); }

void MagicHelp::atStart()
{
    m_lTipIsShown = false;
    m_oLastMotionXBP = no_control;
    m_aLastMotionPos.reset();
    m_cDirAct1 = tooltip_folder(m_launcher);
    std::string const path = m_cDirAct1 + "ayuda.DBF";
    std::filesystem::path const native = m_launcher.files.resolve(path);
    vok::Status const opened = m_tables.use(1, native, "ayuda", vok::dbf::OpenMode::Shared);
    if (opened.is_in_use())
        quit_sequence(m_launcher, table_in_use);
    if (!opened.is_ok())
        quit_sequence(m_launcher,
            m_launcher.state.aTa[table_not_opened] + "\r\n" + vok::file_messages::table_problem(m_launcher.state.aTa, path, native, opened));
}

void MagicHelp::start()
{
    if (m_worker != 0)
        return;
    m_worker = m_launcher.desktop.start_worker({}, [this] {
        execute();
        return true;
    }, {}, poll_interval);
    m_launcher.desktop.set_interruption_handler([this] { interrupt(); });
}

void MagicHelp::interrupt()
{
    vok::Event const event = m_launcher.desktop.last_event_snapshot();
    if (event.code != vok::events::motion && event.code != vok::events::unspecified && event.target == m_oLastTipXBP)
        m_oBlockedXBP = event.target;
    m_oLastMotionXBP = no_control;
    hideTip();
    // Nor does a neighbour's tip come at once after it.
    m_nLastTipTime.reset();
    m_stale_event = event;
}

void MagicHelp::execute()
{
    vok::Desktop const& desktop = m_launcher.desktop;
    vok::Event const event = desktop.last_event_snapshot();
    if (m_stale_event) {
        if (event == *m_stale_event)
            return;
        m_stale_event.reset();
    }
    ControlId const target = event.target;
    if (m_oBlockedXBP != no_control && target == m_oBlockedXBP)
        return;
    if (event.code == vok::events::motion) {
        m_oBlockedXBP = no_control;
        vok::Point const position { static_cast<int>(event.mp1), static_cast<int>(event.mp2) };
        auto follow = [&] {
            m_oLastMotionXBP = target;
            m_aLastMotionPos = position;
            m_last_position_change = now();
        };
        if (m_oLastMotionXBP != no_control && target == m_oLastMotionXBP) {
            if (m_aLastMotionPos != position) {
                m_aLastMotionPos = position;
                m_last_position_change = now();
            } else if (now() - m_last_position_change > rest_before_tip) {
                showTip();
            }
            return;
        }
        auto const parent = desktop.parent_of(target);
        if (m_oLastTipXBP != no_control && target != m_oLastTipXBP && parent && parent == desktop.parent_of(m_oLastTipXBP)) {
            // On to a neighbour of the last tipped control: its tip comes at once when the last
            // one ended only just now.
            hideTip();
            follow();
            if (m_nLastTipTime && now() - *m_nLastTipTime <= sibling_grace)
                showTip();
            return;
        }
        follow();
        hideTip();
        return;
    }
    if (event.code == vok::events::unspecified)
        return;
    // A click or key on the tipped control keeps its tip away until the last event concerns
    // something else.
    if (target == m_oLastTipXBP)
        m_oBlockedXBP = target;
    m_oLastMotionXBP = no_control;
    hideTip();
}

void MagicHelp::showTip()
{
    if (m_lTipIsShown)
        return;
    // A control destroyed since the event has nothing left to tip.
    if (!m_launcher.desktop.parent_of(m_oLastMotionXBP))
        return;
    m_lTipIsShown = true;
    DisplayToolTip(m_oLastMotionXBP);
    m_oLastTipXBP = m_oLastMotionXBP;
    m_oBlockedXBP = no_control;
}

void MagicHelp::hideTip()
{
    if (!m_lTipIsShown)
        return;
    m_lTipIsShown = false;
    m_launcher.desktop.hide(m_oTip);
    m_launcher.desktop.destroy(m_oTip);
    m_oTip = no_control;
    m_nLastTipTime = now();
}

std::string MagicHelp::tip_text(ControlId control)
{
    auto const key = hint_key_of(m_launcher, control);
    if (!key)
        return std::string(plain_tip(m_launcher.state.nLenguaAct));
    vok::dbf::Table* table = m_tables.alias("ayuda");
    if (!table)
        return " ";
    // All eight characters must match: "0001000" does not find "00010005".
    auto const found = [table](std::string const& wanted) {
        return table->locate([&wanted](const vok::dbf::Table& record) { return record.text("LANG_ID") + record.text("HELP_ID") == wanted; });
    };
    // The same control in the first language, whose records every table has.
    std::string const first_language = "0001" + key->substr(4);
    if (!found(*key) && (*key == first_language || !found(first_language)))
        return " ";
    return " " + std::string(vok::trim(table->text("HINT"))) + " ";
}

void MagicHelp::DisplayToolTip(ControlId control)
{
    std::string const text = tip_text(control);
    vok::Point position = CALCABSOLUTEPOSITION(m_launcher.desktop, m_aLastMotionPos.value_or(vok::Point {}), control);
    position.x += tip_offset.x;
    position.y += tip_offset.y;
    vok::ControlProps props;
    props.options = vok::options::plain_static;
    m_oTip = m_launcher.desktop.create(vok::ControlKind::Tip, vok::desktop_control, { position.x, position.y, 0, 0 }, props);
    PaintTheTip(text);
}

void MagicHelp::PaintTheTip(std::string const& text)
{
    vok::Desktop& desktop = m_launcher.desktop;
    // A blank text makes no tip to see, though one counts as shown.
    if (vok::trim(text).empty())
        return;
    vok::Size const extent = desktop.text_extent(m_oTip, text);
    vok::Size const size { extent.width + 8, extent.height + 4 };
    vok::Rect rect = desktop.rect(m_oTip);
    rect.width = size.width;
    rect.height = size.height;
    desktop.set_rect(m_oTip, rect);
    // The text from its foot, as much room below it as above.
    int const foot = (size.height - extent.height) / 2;
    desktop.on_paint(m_oTip, [text, size, foot](vok::Painter& painter) {
        painter.set_area_colour(vok::palette::yellow);
        painter.box({ 0, 0 }, { size.width - 1, size.height - 1 }, vok::palette::yellow);
        painter.text({ 4, foot }, text);
    });
}

void start_tooltips(Launcher& launcher)
{
    auto help = std::make_shared<MagicHelp>(launcher);
    help->atStart();
    help->start();
    launcher.tooltips = std::move(help);
}

}
