/*
 * Drives the text chooser with a scripted operator, on a headless desktop with files in memory. A
 * test prepares files, clipboard or refused writes, installs the script, and last calls the
 * engine, which works through the script's steps while it waits for clicks and answers. The checks
 * then read the returned path, the stored bytes, the boxes and the transcript. Cancelling and
 * failing both give an empty path, so the boxes tell the two apart. The last tests cover the
 * reflowed evaluation text and the hooks.
 */
#include "engine/text/chooser.h"

#include "engine/text/rows.h"
#include "kit_fixture.h"

#include "engine/shell/shell.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::literals;

namespace {

// Texts 450 to 456 are the question, the captions and the box messages. The tests click and
// compare these very strings, so a change here means a change in the checks.
class Chooser : public kit_test::KitTest {
protected:
    Chooser()
    {
        // The literal is split after \xA8 because a hex escape takes in every hex digit that
        // follows, and the C of "Con" is one.
        state.aTa.set(450, "\xA8" "Con qu\x82 texto quieres practicar?");
        state.aTa.set(451, "Texto copiado");
        state.aTa.set(452, "Archivo de texto");
        state.aTa.set(453, "Cancelar");
        state.aTa.set(454, "No hay texto copiado.");
        state.aTa.set(455, "El archivo no sirve.");
        state.aTa.set(456, "No se pudo guardar el texto.");
    }

    // The operator's clicks after the question shows.
    void choose(const std::string& caption, std::vector<vok::Step> then = {})
    {
        vok::ScriptOperator script;
        script.then(vok::steps::wait_for_caption(state.aTa[450])).then(vok::steps::click_caption(caption));
        for (auto& step : then)
            script.then(std::move(step));
        // This only stores the script; its steps run during the engine call that follows, so
        // choose() has to come before that call.
        run_operator(std::move(script));
    }
};

TEST_F(Chooser, ClipboardTextIsSavedInAnsiAndChosen)
{
    run_operator(vok::ScriptOperator()
                     // The desktop hands the clipboard over in OEM: ó 0xA2, í 0xA1.
                     .then(vok::steps::set_clipboard("Un texto con acci\xA2n.\nSegunda l\xA1nea."))
                     .then(vok::steps::click_caption("Texto copiado")));
    std::string const path = engine::ELIGE_TEXTO(engine);
    EXPECT_EQ(path, "c:\\practica.txt");
    ASSERT_TRUE(files.files.contains("c:\\practica.txt"));
    // ó and í in CP1252, lines ended by CR LF.
    EXPECT_EQ(files.files["c:\\practica.txt"], "Un texto con acci\xF3n.\r\nSegunda l\xEDnea.");
    // The question stood on a box of its own: black letters over the cleared screen show nothing.
    EXPECT_TRUE(desktop.transcript().contains("Con qu\x82 texto quieres practicar?\" background "
        + std::to_string(vok::palette::label_default)));
    // The choice screen is gone.
    EXPECT_EQ(desktop.controls().visible_with_caption("Cancelar"), nullptr);
    // And it reads back as the text.
    EXPECT_EQ(engine::TITULO(engine, path), "practica.txt");
    // Six words: "Un texto con acción. Segunda línea." The CR LF inside the copy separates words
    // as a blank does.
    EXPECT_EQ(engine::CUENTA_PAL(engine::RDATAESP(engine, "", path, 30, false, false)), 6);
}

TEST_F(Chooser, EmptyClipboardChoosesNothing)
{
    choose("Texto copiado", { vok::steps::answer_box() });
    EXPECT_EQ(engine::ELIGE_TEXTO(engine), "");
    EXPECT_THAT(desktop.boxes(), ElementsAre("No hay texto copiado."));
    EXPECT_FALSE(files.files.contains("c:\\practica.txt"));
}

TEST_F(Chooser, ClipboardTextThatCannotBeSavedIsToldAndNotChosen)
{
    files.failing_writes["c:\\practica.txt"] = true;
    run_operator(vok::ScriptOperator()
                     .then(vok::steps::set_clipboard("Texto"))
                     .then(vok::steps::click_caption("Texto copiado"))
                     .then(vok::steps::answer_box()));
    EXPECT_EQ(engine::ELIGE_TEXTO(engine), "");
    ASSERT_EQ(desktop.boxes().size(), 1u);
    // The file as the system names it, then the reason: no sentence of the file layer.
    EXPECT_EQ(desktop.boxes()[0], "No se pudo guardar el texto.\r\npractica.txt: write refused");
}

TEST_F(Chooser, ChosenFileIsThePath)
{
    files.files["/home/ana/libro.txt"] = "Hab\xED" "a una vez.";
    choose("Archivo de texto", { vok::steps::answer_file("/home/ana/libro.txt") });
    EXPECT_EQ(engine::ELIGE_TEXTO(engine), "/home/ana/libro.txt");
    EXPECT_THAT(desktop.boxes(), IsEmpty());
    EXPECT_TRUE(desktop.transcript().contains("*.txt"));
}

// Editors save a text in UTF-8, with or without its mark, or UTF-16; older ones in ANSI.
TEST_F(Chooser, AChosenFileReadsTheSameInEveryEncodingAndTheCourseTextsStayAnsi)
{
    // The s suffix keeps the whole length of the literal; taken as a plain char pointer, the text
    // would end at the first NUL. The euro sign, U+20AC, is AC 20 here and 20 AC in the big-endian
    // form.
    std::string const le = "\xFF\xFE" "E\0l\0 \0r\0\xED\0o\0 \0J\0a\0\xE9\0n\0 \0m\0\xE1\0s\0\r\0\n\0\xAC\x20"s;
    std::string const be = "\xFE\xFF" "\0E\0l\0 \0r\0\xED\0o\0 \0J\0a\0\xE9\0n\0 \0m\0\xE1\0s\0\r\0\n\x20\xAC"s;
    struct Case {
        const char* name;
        std::string bytes;
    } const cases[] = {
        { "UTF-8", "El r\xC3\xADo Ja\xC3\xA9n m\xC3\xA1s\r\n\xE2\x82\xAC" },
        { "UTF-8 with its mark", "\xEF\xBB\xBF" "El r\xC3\xADo Ja\xC3\xA9n m\xC3\xA1s\r\n\xE2\x82\xAC" },
        { "UTF-16 little-endian", le },
        { "UTF-16 big-endian", be },
        { "CP1252", "El r\xEDo Ja\xE9n m\xE1s\r\n\x80" },
    };
    // í ó é á in OEM; the euro sign has no form there.
    std::vector<std::string> const page { "El r\xA1o Ja\x82n m\xA0s ?" };
    // The same path gets other bytes in each round, so a result remembered by path would fail. The
    // line break becomes a blank and the euro sign a question mark, which gives the single row in
    // page.
    for (const Case& c : cases) {
        files.files["/home/ana/rio.txt"] = c.bytes;
        choose("Archivo de texto", { vok::steps::answer_file("/home/ana/rio.txt") });
        ASSERT_EQ(engine::ELIGE_TEXTO(engine), "/home/ana/rio.txt") << c.name;
        EXPECT_EQ(kit_test::trimmed_rows(engine::RDATAESP(engine, "", "/home/ana/rio.txt", 40, false, false)), page) << c.name;
    }
    EXPECT_THAT(desktop.boxes(), IsEmpty());

    // The course's own texts keep their code page, even where their bytes would pass for UTF-8:
    // "CafÃ©" stays four letters and two.
    files.files["\\kolvam\\len\\lectura1_1.txt"] = "Caf\xC3\xA9";
    // In CP1252 C3 is Ã and A9 is ©, which are C7 and B8 in OEM. Read as UTF-8, the pair would be
    // one é, 0x82.
    EXPECT_EQ(kit_test::trimmed_rows(engine::RDATAESP(engine, "", "\\kolvam\\len\\lectura1_1.txt", 40, false, false)),
        (std::vector<std::string> { "Caf\xC7\xB8" }));

    // A UTF-16 file of blanks holds no text.
    files.files["/home/ana/blancos.txt"] = "\xFF\xFE \0\r\0\n\0"s;
    // After the two mark bytes come a blank, CR and LF of two bytes each. A NUL byte is no blank
    // by itself, so the file shows as empty only once it is decoded.
    choose("Archivo de texto", { vok::steps::answer_file("/home/ana/blancos.txt"), vok::steps::answer_box() });
    EXPECT_EQ(engine::ELIGE_TEXTO(engine), "");
    EXPECT_THAT(desktop.boxes(), ElementsAre("El archivo no sirve.\r\n/home/ana/blancos.txt"));
}

TEST_F(Chooser, EmptyOrMissingFileIsToldAndNotChosen)
{
    files.files["/home/ana/vacio.txt"] = " \r\n";
    for (std::string file : { "/home/ana/vacio.txt", "/home/ana/no_existe.txt" }) {
        choose("Archivo de texto", { vok::steps::answer_file(file), vok::steps::answer_box() });
        EXPECT_EQ(engine::ELIGE_TEXTO(engine), "") << file;
    }
    // The desktop keeps its boxes through both rounds, so they are checked together after the
    // loop.
    ASSERT_EQ(desktop.boxes().size(), 2u);
    EXPECT_EQ(desktop.boxes()[0], "El archivo no sirve.\r\n/home/ana/vacio.txt");
    EXPECT_THAT(desktop.boxes()[1], ::testing::HasSubstr("no_existe.txt"));
}

TEST_F(Chooser, CancelChoosesNothing)
{
    struct Case {
        const char* name;
        std::vector<vok::Step> steps;
    };
    std::vector<Case> cases;
    cases.push_back({ "cancel button", { vok::steps::click_caption("Cancelar") } });
    cases.push_back({ "Esc", { vok::steps::press(vok::key::escape) } });
    cases.push_back({ "window closed", { vok::steps::close() } });
    // Cancelling the file dialog ends the whole choice; it does not lead back to the question.
    cases.push_back({ "file dialog cancelled",
        { vok::steps::click_caption("Archivo de texto"), vok::steps::answer_file(std::nullopt) } });
    // Not const, because the steps are moved into the script; after that the round uses only
    // c.name.
    for (Case& c : cases) {
        vok::ScriptOperator script;
        script.then(vok::steps::wait_for_caption(state.aTa[450]));
        for (auto& step : c.steps)
            script.then(std::move(step));
        run_operator(std::move(script));
        EXPECT_EQ(engine::ELIGE_TEXTO(engine), "") << c.name;
        EXPECT_EQ(desktop.controls().visible_with_caption(state.aTa[450]), nullptr) << c.name;
    }
    EXPECT_THAT(desktop.boxes(), IsEmpty());
}

TEST_F(Chooser, OwnEvaluationTextIsReflowedIntoTheMachineFolder)
{
    // The width of the copy's rows. "Los faros y sus guardianes" is 26 characters and breaks after
    // "sus"; "guardianes de antes." is exactly 20 and still fits.
    state.W2_ULT_BLY = 20;
    files.files["\\kolvam\\len\\evapro1.tx"] = "Los faros y sus guardianes\r\nde antes.\r\n\r\nFin del texto.";
    engine::write_reflowed_copy(engine);
    ASSERT_TRUE(files.files.contains("c:\\texpae.tx"));
    std::string const copy = files.files["c:\\texpae.tx"];
    EXPECT_THAT(kit_test::trimmed_rows(copy), ElementsAre("Los faros y sus", "guardianes de antes.", "", "Fin del texto."));

    // A copy that cannot be written is named, with the reason.
    state.aTa.set(engine::file_texts::not_written, "No se pudo escribir el archivo");
    files.failing_writes["c:\\texpae.tx"] = true;
    run_operator(vok::ScriptOperator().then(vok::steps::answer_box()));
    engine::write_reflowed_copy(engine);
    EXPECT_THAT(desktop.boxes(), ElementsAre("No se pudo escribir el archivo\r\ntexpae.tx: write refused"));
    // With the refusal left in place, the last check would pass even if a write were tried.
    // Clearing the files then removes both the source and the copy made above.
    files.failing_writes.clear();

    // Without the text nothing is written.
    files.files.clear();
    engine::write_reflowed_copy(engine);
    EXPECT_FALSE(files.files.contains("c:\\texpae.tx"));
}

TEST_F(Chooser, HooksReachTheChooser)
{
    engine::Hooks hooks;
    engine::install_text_hooks(hooks);
    // ASSERT ends the test here, before an unset hook could be called.
    ASSERT_TRUE(hooks.choose_practice_text);
    ASSERT_TRUE(hooks.write_reflowed_copy);
    run_operator(vok::ScriptOperator().then(vok::steps::click_caption("Cancelar")));
    EXPECT_EQ(hooks.choose_practice_text(engine), "");
}

}
