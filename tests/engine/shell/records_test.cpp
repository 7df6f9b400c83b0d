/*
 * Checks the copying between table records and the engine's buffers. ALUX_AW loads the current
 * student into the W2_ fields, VOKX_AW loads the current lesson into the W1_ fields, and WA_ALUX
 * writes the W2_ fields back. They work on whatever record the table stands on, so a test moves
 * there first. WA_ALUX returns false when there is no record, when the lock is refused or when a
 * value does not fit, and the last case still stores the other fields.
 */
#include "install_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace shell_test;

class Records : public ::testing::Test {
protected:
    // Call this after the rows are added: add_student needs the table exclusively and is refused
    // once the engine has it open. The students table is opened last and so is the selected one.
    void open(bool network)
    {
        engine.state.lRed = network;
        engine.state.aTa.set(395, "Registro ocupado");
        engine::open_table(engine, engine::areas::lessons, "\\kolvam\\len\\VOKIONES1.DBF", engine::aliases::lessons, "VOKIONES");
        engine::open_table(engine, engine::areas::students, "\\kolvam\\ALUMNOS.DBF", engine::aliases::students, "ALUMNOS");
    }
    // Usable only after open, since the alias is not there before it.
    vok::dbf::Table& students() { return *engine.tables.alias("alumnos"); }

    InstallFolder install;
    std::unique_ptr<vok::HeadlessDesktop> desktop = answering_desktop();
    vok::RealFileSystem files { install.folders };
    engine::Engine engine { *desktop, files };
};

TEST_F(Records, StudentBufferRoundTrip)
{
    install.add_student({ .NOM = "ANA", .EDAD = 1, .EV_INICIAL = 250, .ULT_TIEMPO = 9, .ULT_BLOQUE = 24 });
    install.add_student({ .NOM = "LUIS", .STATUS = "*" });
    open(false);
    students().go_top();
    engine.tables.select(engine::areas::lessons); // read through the alias, whatever is selected
    ASSERT_TRUE(engine::ALUX_AW(engine));
    engine::EngineState& state = engine.state;
    // Text comes back padded to the width of its field: 20 for the name, 3 for a colour.
    EXPECT_EQ(state.W2_NOMY, "ANA                 ");
    EXPECT_EQ(state.W2_EDAD_Y, 1);
    EXPECT_EQ(state.W2_EV_INIY, 250);
    EXPECT_EQ(state.W2_ULT_TIY, 9);
    EXPECT_EQ(state.W2_ULT_BLY, 24);
    EXPECT_EQ(state.W2_COL_FOY, "B  ");
    // Loading the buffer moves neither the selected area nor the record pointer.
    EXPECT_EQ(engine.tables.selected(), engine::areas::lessons);
    EXPECT_EQ(students().record_number(), 1);

    state.W2_NOMY = "ANA MARIA";
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \xa1 escape.
    state.W2_NOMBREY = "Ana Mar\xa1" "a";
    state.W2_EDAD_Y = 3;
    state.W2_COL_LEY = "GR+";
    state.W2_COL_FOY = "N";
    state.W2_COL_REY = "R";
    state.W2_ULT_CUY = "Curso completo";
    state.W2_ULT_LEY = "Lecci\xa2n 2";
    state.W2_FEC_INY = { 3, 4, 2025 };
    state.W2_EV_INIY = 310;
    state.W2_ULT_TIY = 7;
    state.W2_ULT_BLY = 30;
    state.W2_LETUSUY = "X";
    ASSERT_TRUE(engine::WA_ALUX(engine));
    EXPECT_EQ(engine.tables.selected(), engine::areas::lessons);

    engine::EngineState const written = state;
    // Cleared so that the values checked below can come from the table alone and not be left over
    // from before the write.
    state = {};
    engine::ALUX_AW(engine);
    EXPECT_EQ(vok::trim(state.W2_NOMY), "ANA MARIA");
    EXPECT_EQ(vok::trim(state.W2_NOMBREY), written.W2_NOMBREY);
    EXPECT_EQ(state.W2_EDAD_Y, 3);
    // "GR+" fills its three characters, so this one needs no trim, unlike the shorter values.
    EXPECT_EQ(state.W2_COL_LEY, "GR+");
    EXPECT_EQ(vok::trim(state.W2_COL_FOY), "N");
    EXPECT_EQ(vok::trim(state.W2_COL_REY), "R");
    EXPECT_EQ(vok::trim(state.W2_ULT_CUY), "Curso completo");
    EXPECT_EQ(vok::trim(state.W2_ULT_LEY), written.W2_ULT_LEY);
    EXPECT_EQ(state.W2_FEC_INY, written.W2_FEC_INY);
    EXPECT_EQ(state.W2_EV_INIY, 310);
    EXPECT_EQ(state.W2_ULT_TIY, 7);
    EXPECT_EQ(state.W2_ULT_BLY, 30);
    EXPECT_EQ(vok::trim(state.W2_LETUSUY), "X");
    // STATUS was not among the buffer fields set above, and the write leaves it as it was.
    EXPECT_EQ(students().text("STATUS"), " ");
    // The next record is untouched.
    students().go_to(2);
    EXPECT_EQ(vok::trim(students().text("NOM")), "LUIS");
    EXPECT_EQ(students().text("STATUS"), "*");
}

TEST_F(Records, BuffersAreBlankAtTheEndOfTheTables)
{
    install.add_student({ .NOM = "ANA", .EV_INICIAL = 250 });
    open(false);
    students().go_top();
    engine::ALUX_AW(engine);
    engine::VOKX_AW(engine);
    EXPECT_EQ(engine.state.W1_LAPSOY, 12);
    // With one student and one lesson, a single skip leaves each table past its last record.
    students().skip();
    engine.tables.alias("VOKIONES")->skip();
    ASSERT_TRUE(students().at_end());
    engine::ALUX_AW(engine);
    engine::VOKX_AW(engine);
    // A blank buffer holds spaces to the full width of the field, not an empty string, so code
    // that relies on the width keeps working.
    EXPECT_EQ(engine.state.W2_NOMY, std::string(20, ' '));
    EXPECT_EQ(engine.state.W2_EV_INIY, 0);
    EXPECT_TRUE(engine.state.W2_FEC_INY.is_blank());
    EXPECT_EQ(engine.state.W1_LECCIOY, std::string(15, ' '));
    EXPECT_EQ(engine.state.W1_LAPSOY, 0);
    // Nothing is written at the end of the table, and the caller hears of it.
    engine.state.W2_NOMY = "ANA";
    EXPECT_FALSE(engine::WA_ALUX(engine));
    // The count shows that the refused write did not append a record either.
    EXPECT_EQ(students().record_count(), 1);
}

TEST_F(Records, ValueTooWideForItsFieldLosesNoOtherField)
{
    install.add_student({ .NOM = "ANA", .EV_INICIAL = 250, .ULT_TIEMPO = 9, .ULT_BLOQUE = 24 });
    open(false);
    students().go_top();
    engine::ALUX_AW(engine);
    engine::EngineState& state = engine.state;
    // An absurd evaluation speed that EV_INICIAL cannot hold, with the fields written after it.
    state.W2_EV_INIY = 12345678;
    state.W2_ULT_TIY = 7;
    state.W2_ULT_BLY = 30;
    state.W2_FEC_INY = { 3, 4, 2025 };
    // False reports the one field that did not fit. The fields after it are still stored, as the
    // checks below show, so false does not mean that the record is unchanged.
    EXPECT_FALSE(engine::WA_ALUX(engine));
    // ASSERT, because the next line reads the first box.
    ASSERT_EQ(desktop->boxes().size(), 1u);
    EXPECT_NE(desktop->boxes()[0].find("EV_INICIAL"), std::string::npos) << desktop->boxes()[0];
    EXPECT_EQ(students().number("ULT_TIEMPO"), 7);
    EXPECT_EQ(students().number("ULT_BLOQUE"), 30);
    EXPECT_EQ(students().date("FEC_INICIO"), (vok::Date { 3, 4, 2025 }));
}

TEST_F(Records, RefusedLockWritesNothing)
{
    install.add_student({ .NOM = "ANA", .ULT_TIEMPO = 9 });
    // Network mode, or the second handle below could not open the table beside the engine.
    open(true);
    students().go_top();
    engine::ALUX_AW(engine);
    auto other = install.open("kolvam/ALUMNOS.DBF", vok::dbf::OpenMode::Shared);
    other->go_top();
    ASSERT_TRUE(other->lock_record().is_ok());

    engine.state.W2_ULT_TIY = 5;
    // The operator answers pauses with nothing, so the tries run out in the desktop's own time and
    // end in one box.
    EXPECT_FALSE(engine::WA_ALUX(engine));
    EXPECT_EQ(desktop->boxes(), std::vector<std::string> { "Registro ocupado" });
    EXPECT_EQ(other->number("ULT_TIEMPO"), 9);

    // Once the other program lets go, the write goes through and the lock is released again.
    other->unlock_all();
    EXPECT_TRUE(engine::WA_ALUX(engine));
    // The other program reads the record again when it locks it.
    EXPECT_TRUE(other->lock_record().is_ok());
    // Seen through the other handle, so the value has reached the file and not just the engine's
    // copy of the record.
    EXPECT_EQ(other->number("ULT_TIEMPO"), 5);
}

}
