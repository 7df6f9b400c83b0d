// The end of a section on a shared log: the feedback, the stored result and a refused one read
// the same few blocks whatever the log's size, and what they read is as new as the log.

#include "engine/progress/feedback.h"
#include "engine/progress/progress.h"
#include "engine/progress/study_log.h"

#include "support.h"

#include "platform/dbf/testing/file_layers.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using testing::oem;

class SectionEnd : public testing::ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        EngineState& state = engine.state;
        state.nPar3 = 60;
        state.nPar8 = 30;
        // A score of 0 is refused.
        state.nPar2i = true;
    }

    // `others` records of another student, after ANA's `own` ones.
    void fill_log(int own, int others)
    {
        std::unique_ptr<vok::dbf::Table> table;
        ASSERT_TRUE(vok::dbf::Table::open(path_of("BITACORA"), vok::dbf::OpenMode::Exclusive, &table).is_ok());
        for (int record = 0; record < own + others; ++record) {
            ASSERT_TRUE(table->append([&](vok::dbf::Table& row) {
                row.set_text("ALUMNO", record < own ? "ANA" : "BETO");
                row.set_text("LECCION", oem("Lección 4"));
                row.set_number("PPM", 200);
                return row.set_text("PARTE", "EV1");
            }).is_ok());
        }
    }

    bool log_result(std::string_view section, double wpm, double score)
    {
        return BITACOR(engine, "14:17:30", 0.9, engine.state.W2_NOMY, text(129), oem("Lección 4"), section, wpm, score);
    }
};

TEST_F(SectionEnd, ReadsAsMuchAtEveryLogSizeForAStudentWithRecordsOrWithout)
{
    struct Case {
        int own;
        int others;
    } const sizes[] = { { 0, 2'000 }, { 0, 20'000 }, { 3, 2'000 }, { 3, 20'000 } };
    std::vector<int64_t> reads;
    for (Case const& size : sizes) {
        SCOPED_TRACE(std::to_string(size.own) + " own records, " + std::to_string(size.others) + " others");
        engine.tables.close_all();
        ASSERT_TRUE(vok::dbf::create_table(path_of("BITACORA"), vok::schemas::BITACORA()).is_ok());
        engine.state.log_count = {};
        fill_log(size.own, size.others);
        vok::dbf::CountingFileLayer counting;
        vok::dbf::ScopedDefaultFileLayer const installed(counting);
        open_tables(true);
        ASSERT_TRUE(CHECA_ESTADO(engine));

        // A check's feedback, its result stored, then a drill's refused.
        counting.reset();
        MENSAJ(engine, "PR1", oem("Lección 4"), 300, 80, true);
        ASSERT_TRUE(log_result("PR1", 300, 80));
        ASSERT_FALSE(log_result("EJ2", 300, 0));
        reads.push_back(counting.calls().reads);
        EXPECT_LE(counting.calls().reads, 40);
        // The refusal stands on the record just stored.
        EXPECT_EQ(log().record_number(), size.own + size.others + 1);
        EXPECT_EQ(vok::trim_right(log().text("PARTE")), "PR1");
    }
    EXPECT_EQ(reads[0], reads[1]);
    EXPECT_EQ(reads[2], reads[3]);
}

TEST_F(SectionEnd, TheLastEvaluationIsTheLogsAsItStandsAtTheCheck)
{
    fill_log(1, 0);
    open_tables(true);
    ASSERT_TRUE(CHECA_ESTADO(engine));
    std::string const keep_practising = text(422);
    std::string const improved = text(420) + "200" + text(421);
    auto advice_at = [this](double wpm) { return MENSAJ(engine, "PR1", oem("Lección 4"), wpm, 80, true); };
    EXPECT_THAT(advice_at(261), ::testing::HasSubstr(vok::trim(improved)));

    // Another machine's engine logs ANA's evaluation at 300 after the pass start's rebuild.
    {
        std::unique_ptr<vok::dbf::Table> other;
        ASSERT_TRUE(vok::dbf::Table::open(path_of("BITACORA"), vok::dbf::OpenMode::Shared, &other).is_ok());
        ASSERT_TRUE(other->append([](vok::dbf::Table& row) {
            row.set_text("ALUMNO", "ANA");
            row.set_number("PPM", 300);
            return row.set_text("PARTE", "EV1");
        }).is_ok());
    }
    EXPECT_THAT(advice_at(389), ::testing::HasSubstr(vok::trim(keep_practising)));
    // This engine's own evaluation at 100, logged since.
    ASSERT_TRUE(log_result("EV1", 100, 80));
    EXPECT_THAT(advice_at(131), ::testing::HasSubstr(vok::trim(text(420) + "100" + text(421))));
    // What the pass start published stands.
    EXPECT_EQ(engine.state.EJ[4][4], 1);
}

}
}
