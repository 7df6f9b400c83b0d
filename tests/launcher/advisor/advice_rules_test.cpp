// Which advice the rules give, in which order, and the missing-parts sentence.

#include "launcher/advisor/advisor.h"
#include "platform/base/codepage.h"
#include "support/shipped_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using launcher::LauncherState;

// Texts named by their index: text 61 is "T61".
LauncherState state_with_named_texts()
{
    // With such texts a result shows which text a rule picked, and in the missing-parts sentence
    // also the order in which texts were joined.
    LauncherState state;
    for (int index = 61; index <= 98; ++index)
        state.aTa.set(index, "T" + std::to_string(index));
    return state;
}

// Every advice of one call, as though a close request came after each.
std::vector<std::string> advice_given(const LauncherState& state, int running)
{
    // The place is carried from call to call and tells next_advice where to go on. The loop ends
    // only when it returns no advice. The state does not change meanwhile, unlike in the launcher,
    // where a run may come between two calls.
    std::vector<std::string> given;
    int place = 0;
    while (auto text = launcher::next_advice(state, running, &place))
        given.push_back(*text);
    return given;
}

// Each case changes a fresh state, whose defaults stand for a start-up with no progress. Cases
// after a run clear EMPIEZA first, which brings in another set of rules.
TEST(AdviceRules, ShowEachAdviceThatAppliesInTheirOrder)
{
    struct Case {
        const char* name;
        std::function<void(LauncherState&)> progress;
        // Counted in seconds: the rules for a long session apply above 3600.
        int running;
        std::vector<std::string> advice;
    };
    auto in_progress = [](int lesson) {
        return [lesson](LauncherState& s) { s.LE_INCO[static_cast<std::size_t>(lesson)] = true; };
    };
    // Entry 0 is not a lesson; lessons 1 to 5 use the entries of their own number.
    auto all_complete = [](LauncherState& s) { s.LE_COMP = { false, true, true, true, true, true }; };
    const Case cases[] = {
        // At start-up (nothing logged since).
        { "only the initial evaluation", [](LauncherState& s) { s.INICIO = true; }, 0, { "T61" } },
        { "fast, little practice: the lessons are not looked at",
            [&](LauncherState& s) {
                // Above 1500 the fast rules decide alone: lesson 2 in progress would otherwise
                // give T65.
                s.ULTI_EVAL = 1600;
                in_progress(2)(s);
            },
            0, { "T62" } },
        { "fast, enough practice",
            [](LauncherState& s) {
                s.ULTI_EVAL = 1600;
                s.TRABAJO_PR = 1800;
            },
            0, { "T63" } },
        { "at exactly 1500, a lesson half done",
            [&](LauncherState& s) {
                // The limit itself does not count as fast, so the lessons are looked at. The text
                // for a lesson in progress is 63 plus its number, here 66.
                s.ULTI_EVAL = 1500;
                in_progress(3)(s);
            },
            0, { "T66" } },
        { "the lowest lesson in progress",
            [&](LauncherState& s) {
                // Set in falling order to show that the lowest number wins, not the lesson marked
                // first.
                in_progress(4)(s);
                in_progress(2)(s);
            },
            0, { "T65" } },
        { "all complete", all_complete, 0, { "T69" } },
        { "nothing half done", [](LauncherState&) {}, 0, { "T70" } },
        { "a welcome at start-up shows nothing more",
            [](LauncherState& s) {
                // At start-up the welcome ends the list. After a run it does not, as the last case
                // shows.
                s.INICIO = true;
                s.LE_COMP[1] = true;
            },
            0, { "T61" } },
        // After a run that logged something.
        { "fast after a run, no practice",
            [](LauncherState& s) {
                s.EMPIEZA = false;
                s.ULTI_EVAL = 2000;
            },
            0, { "T71" } },
        { "fast after a run, more than enough practice",
            [](LauncherState& s) {
                // One above 1800 is needed here. At start-up 1800 itself is already enough and
                // gives T63, but after a run it gives nothing.
                s.EMPIEZA = false;
                s.ULTI_EVAL = 2000;
                s.TRABAJO_PR = 1801;
            },
            0, { "T72" } },
        { "fast after a run, some practice",
            [](LauncherState& s) {
                s.EMPIEZA = false;
                s.ULTI_EVAL = 2000;
                s.TRABAJO_PR = 1;
            },
            0, { "T73" } },
        { "fast after a run, exactly enough practice: nothing, and the lessons are not looked at",
            [&](LauncherState& s) {
                s.EMPIEZA = false;
                s.ULTI_EVAL = 2000;
                s.TRABAJO_PR = 1800;
                in_progress(2)(s);
            },
            0, {} },
        { "a lesson half done after an hour",
            [&](LauncherState& s) {
                // One second past the hour, the advice T74 takes the place of the missing-parts
                // sentence, which the next case still gets at 3600.
                s.EMPIEZA = false;
                in_progress(2)(s);
            },
            3601, { "T74" } },
        { "a lesson half done within the hour",
            [&](LauncherState& s) {
                s.EMPIEZA = false;
                in_progress(2)(s);
                // With the first counter set, its part, text 88, is left out. What remains is the
                // opening 86, the lesson's text 91, the parts 89, 90 and 92, and a full stop.
                s.EJ[2][1] = 1;
            },
            3600, { "T86T91T89T90T92." } },
        { "all complete, the last lesson 5",
            [&](LauncherState& s) {
                // Two rules apply in turn: all lessons complete gives T69, then the last lesson
                // gives 75 plus its number, here T80.
                s.EMPIEZA = false;
                s.ULT_LEC = "Leccion 5";
                all_complete(s);
            },
            10, { "T69", "T80" } },
        { "lesson 2 done",
            [](LauncherState& s) {
                s.EMPIEZA = false;
                s.ULT_LEC = "Leccion 2";
            },
            10, { "T77" } },
        { "a name with two lesson digits",
            [](LauncherState& s) {
                // Each lesson's digit is looked for anywhere in the name, so one name can bring
                // several texts, in lesson order and not just the first match.
                s.EMPIEZA = false;
                s.ULT_LEC = "Leccion 1 y 3";
            },
            10, { "T76", "T78" } },
        { "after an hour, rest and nothing more",
            [&](LauncherState& s) {
                // The same progress within the hour gives T69 and T80; past it, T75 replaces both.
                s.EMPIEZA = false;
                s.ULT_LEC = "Leccion 5";
                all_complete(s);
            },
            3601, { "T75" } },
        { "the welcome, then the rules after a run",
            [](LauncherState& s) {
                s.EMPIEZA = false;
                s.INICIO = true;
                s.ULT_LEC = "Leccion 1";
            },
            10, { "T61", "T76" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so progress set by one case cannot reach the next.
        LauncherState state = state_with_named_texts();
        c.progress(state);
        EXPECT_EQ(advice_given(state, c.running), c.advice);
    }
}

// The place is all that is kept between calls, so changes to the state count from the next call
// on. The start-up rule gives T64 for lesson 1, then the rules after a run give T76 in the same
// sequence.
TEST(AdviceRules, LaterRulesReadTheProgressAsItIsWhenTheyComeUp)
{
    // A run inside the advice wait changes the progress before the next close request.
    LauncherState state = state_with_named_texts();
    state.LE_INCO[1] = true;
    int place = 0;
    EXPECT_EQ(launcher::next_advice(state, 0, &place), "T64");
    state.EMPIEZA = false;
    state.LE_INCO[1] = false;
    state.ULT_LEC = "Leccion 1";
    EXPECT_EQ(launcher::next_advice(state, 0, &place), "T76");
    EXPECT_EQ(launcher::next_advice(state, 0, &place), std::nullopt);
    // Asked once more to show that a finished sequence stays finished.
    EXPECT_EQ(launcher::next_advice(state, 0, &place), std::nullopt);
}

// A part is missing while its counter is 0. The number of missing parts also changes the opening,
// "esta parte" or "estas partes", and puts a joining word before the last of several.
TEST(MissingParts, SentenceNamesTheMissingPartsOfTheFirstLessonInProgress)
{
    struct Case {
        int lesson;
        // Held from 0 here, while the state's slots start at 1, hence the slot - 1 in the loop
        // below.
        std::array<int, 4> counters; // slots 1 to 4
        bool level_b;
        const char* sentence;
    };
    const Case cases[] = {
        { 1, { 1, 1, 0, 0 }, true, "Tienes esta parte pendiente en la Lección 1: la práctica de lectura." },
        { 1, { 0, 0, 0, 0 }, true,
            "Tienes estas partes pendientes en la Lección 1: el ejercicio de campo visual, el ejercicio de "
            "frases y la práctica de lectura." },
        { 4, { 1, 0, 0, 0 }, false,
            "Tienes estas partes pendientes en la Lección 4: el ejercicio de frases, la práctica de lectura "
            "y la evaluación." },
        // Level B ends a lesson before its evaluation: there it is never missing.
        { 4, { 1, 0, 0, 0 }, true,
            "Tienes estas partes pendientes en la Lección 4: el ejercicio de frases y la práctica de lectura." },
        { 2, { 1, 1, 0, 0 }, true, "Tienes esta parte pendiente en la Lección 2: la práctica de lectura." },
        { 2, { 1, 1, 1, 0 }, false, "Tienes esta parte pendiente en la Lección 2: la evaluación." },
        { 5, { 0, 1, 1, 1 }, true, "Tienes esta parte pendiente en la Lección 5: el ejercicio de campo visual." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        LauncherState state;
        state.aTa = test_support::shipped_texts(1);
        state.lNivelB = c.level_b;
        auto const lesson = static_cast<std::size_t>(c.lesson);
        state.LE_INCO[lesson] = true;
        // Set in each case, so the lower lesson has to win; in the case for lesson 5 it is the
        // lesson itself.
        state.LE_INCO[5] = true; // a later lesson in progress is not named
        for (std::size_t slot = 1; slot <= 4; ++slot)
            state.EJ[lesson][slot] = c.counters[slot - 1];
        EXPECT_EQ(launcher::LECINCO(state), vok::utf8_to_oem(c.sentence));
    }
    LauncherState english;
    english.aTa = test_support::shipped_texts(2);
    english.LE_INCO[3] = true;
    // Entry 0 is unused. Slots 2 and 4 are 0, which leaves the phrase drill and the speed test.
    english.EJ[3] = { 0, 1, 0, 1, 0 };
    EXPECT_EQ(launcher::LECINCO(english), "You still have these sections to do in Lesson 3: the phrase drill and the speed test.");
    // Only the level changes. The speed test drops out, one part is left and the sentence turns to
    // the singular.
    english.lNivelB = true;
    EXPECT_EQ(launcher::LECINCO(english), "You still have one section to do in Lesson 3: the phrase drill.");
}

// The sentence is edited through marks in its texts: "xxx" gives way to text 98, "@" to a plural
// s, and the last comma to text 97. A mark that is absent must simply leave the text as it is.
TEST(MissingParts, TextsWithoutTheirMarksGiveTheSentenceWithoutThem)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> texts;
        std::array<int, 4> counters;
        const char* sentence;
    };
    // In the third case "xxx@" becomes "Partes" and "s", and the comma of ", B" becomes " y",
    // which gives "Partess: A y B C."
    const Case cases[] = {
        { "no marks at all, one part",
            { { 86, "Falta" }, { 87, " L1:" }, { 88, " A" }, { 89, " B" }, { 90, " C" } }, { 1, 1, 0, 0 },
            "Falta L1: C." },
        { "no marks at all, several parts",
            { { 86, "Falta" }, { 87, " L1:" }, { 88, " A" }, { 89, " B" }, { 90, " C" } }, { 0, 0, 0, 0 },
            "Falta L1: A B C." },
        { "one comma for several parts becomes the joint",
            { { 86, "xxx@" }, { 87, ":" }, { 88, " A" }, { 89, ", B" }, { 90, " C" }, { 97, " y" },
                { 98, "Partes" } },
            { 0, 0, 0, 0 }, "Partess: A y B C." },
        { "empty texts", {}, { 0, 0, 0, 0 }, "." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherState state;
        // Texts a case does not list stay empty and add nothing to the sentence, so with no texts
        // only the full stop remains.
        for (const auto& [index, text] : c.texts)
            state.aTa.set(index, text);
        state.LE_INCO[1] = true;
        for (std::size_t slot = 1; slot <= 4; ++slot)
            state.EJ[1][slot] = c.counters[slot - 1];
        EXPECT_EQ(launcher::LECINCO(state), c.sentence);
    }
    // No lesson in progress: the opening text alone, edited as for several parts.
    LauncherState none = state_with_named_texts();
    none.aTa.set(86, "Te quedan xxx, nada@");
    // Here "xxx" becomes T98, the comma T97 and "@" an s, and the full stop is added although no
    // lesson or part follows.
    EXPECT_EQ(launcher::LECINCO(none), "Te quedan T98T97 nadas.");
}

}
