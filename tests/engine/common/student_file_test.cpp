#include "engine/common/student_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace student_file = vok::student_file;

TEST(StudentFile, FormsAndTheirReading)
{
    // Written with the field as stored, trailing blanks included.
    EXPECT_EQ(student_file::plain_form("ANA                 "), "ANA                 ");
    EXPECT_EQ(student_file::exit_request_form("ANA                 "), "@ANA                 ");

    struct Case {
        std::string contents;
        std::string normalised;
        bool asks_to_end;
        std::string name;
    };
    const Case cases[] = {
        { "ANA                 ", "ANA", false, "ANA" },
        { "ANA\r\n", "ANA", false, "ANA" },
        { "ANA\r\nMAR", "ANA MAR", false, "ANA MAR" },
        { "@ANA                 ", "@ANA", true, "ANA" },
        { "@ANA\r\n", "@ANA", true, "ANA" },
        { "@", "@", true, "" },
        // The mark is a leading "@" only: a name holding one is a plain name.
        { "AN@A", "AN@A", false, "AN@A" },
        { " @ANA", " @ANA", false, " @ANA" },
        { "\r\n@ANA", " @ANA", false, " @ANA" },
        // The name after the mark is the field's 20 characters at most.
        { "@ABCDEFGHIJKLMNOPQRSTUVWXYZ", "@ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, "ABCDEFGHIJKLMNOPQRST" },
        { "", "", false, "" },
        { "   \r\n", "", false, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(student_file::normalised(c.contents), c.normalised) << '"' << c.contents << '"';
        EXPECT_EQ(student_file::asks_to_end(c.contents), c.asks_to_end) << '"' << c.contents << '"';
        EXPECT_EQ(student_file::requested_name(c.contents), c.name) << '"' << c.contents << '"';
    }
}

}
