/*
 * Checks the conversion of diagnostic states and of free text into five-character SQLSTATE codes.
 * A table pairs each DiagState number with its code, and the first test compares the whole
 * enumeration with it. The others cover a few named states, the boundary of the warning range, and
 * the two ways to start from text: the constructor, which cuts, and FromString, which also trims
 * and pads.
 */
#include "Support/DiagState.h"
#include "Support/SQLState.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Varav::Support;

namespace
{

// The ODBC 3.x SQLSTATE of every diagnostic state.
struct StateRow
{
    // Held as a plain number and cast to DiagState when used, so a changed order of the
    // enumeration shows up as a wrong code.
    int m_state;
    const char* m_sqlState;
};
// Rows run from 0 to 106 without a gap, 107 in all. A state inserted in the enumeration shifts the
// numbers after it, so those rows have to move with it.
const StateRow kStateRows[] = {
    {0, "01000"},
    {1, "01001"},
    {2, "01002"},
    {3, "01003"},
    {4, "01004"},
    {5, "01006"},
    {6, "01007"},
    {7, "01S00"},
    {8, "01S01"},
    {9, "01S02"},
    {10, "01S05"},
    {11, "01S06"},
    {12, "01S07"},
    {13, "01S08"},
    {14, "01S09"},
    {15, "07001"},
    {16, "07002"},
    {17, "07005"},
    {18, "07006"},
    {19, "07009"},
    {20, "07S01"},
    {21, "08001"},
    {22, "08002"},
    {23, "08003"},
    {24, "08004"},
    {25, "08007"},
    {26, "08S01"},
    {27, "21000"},
    {28, "21S01"},
    {29, "21S02"},
    {30, "22001"},
    {31, "22002"},
    {32, "22003"},
    {33, "22007"},
    {34, "22008"},
    {35, "22012"},
    {36, "22015"},
    {37, "22018"},
    {38, "22019"},
    {39, "22025"},
    {40, "22026"},
    {41, "23000"},
    {42, "24000"},
    {43, "25000"},
    {44, "25S01"},
    {45, "25S02"},
    {46, "25S03"},
    {47, "28000"},
    {48, "34000"},
    {49, "3C000"},
    {50, "3D000"},
    {51, "3F000"},
    {52, "40001"},
    {53, "40002"},
    {54, "40003"},
    {55, "42000"},
    {56, "42S01"},
    {57, "42S02"},
    {58, "42S11"},
    {59, "42S12"},
    {60, "42S21"},
    {61, "42S22"},
    {62, "44000"},
    {63, "HY000"},
    {64, "HY001"},
    {65, "HY003"},
    {66, "HY004"},
    {67, "HY007"},
    {68, "HY008"},
    {69, "HY009"},
    {70, "HY010"},
    {71, "HY011"},
    {72, "HY012"},
    {73, "HY013"},
    {74, "HY014"},
    {75, "HY015"},
    {76, "HY016"},
    {77, "HY017"},
    {78, "HY018"},
    {79, "HY019"},
    {80, "HY020"},
    {81, "HY021"},
    {82, "HY024"},
    {83, "HY090"},
    {84, "HY091"},
    {85, "HY092"},
    {86, "HY095"},
    {87, "HY096"},
    {88, "HY097"},
    {89, "HY098"},
    {90, "HY099"},
    {91, "HY100"},
    {92, "HY101"},
    {93, "HY103"},
    {94, "HY104"},
    {95, "HY105"},
    {96, "HY106"},
    {97, "HY107"},
    {98, "HY109"},
    {99, "HY110"},
    {100, "HY111"},
    {101, "HYC00"},
    {102, "HYT00"},
    {103, "HYT01"},
    {104, "IM007"},
    {105, "IM008"},
    {106, "IM009"},};

TEST(SQLStateTest, EveryDiagStateMapsToItsSqlState)
{
    // A state added to the enumeration without a row here stops the test at once, before the loop
    // could pass on an incomplete table.
    ASSERT_EQ(static_cast<size_t>(NUM_DIAG_STATES), sizeof(kStateRows) / sizeof(kStateRows[0]));
    for (const StateRow& row : kStateRows)
    {
        SCOPED_TRACE(row.m_state);
        const SQLState state(static_cast<DiagState>(row.m_state));
        EXPECT_STREQ(row.m_sqlState, state.c_str());
        EXPECT_TRUE(state.IsSet());
    }
}

TEST(SQLStateTest, NamedStatesAndWarningRange)
{
    EXPECT_STREQ("HY000", SQLState(DIAG_GENERAL_ERROR).c_str());
    EXPECT_STREQ("HYC00", SQLState(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED).c_str());
    EXPECT_STREQ("42S02", SQLState(DIAG_BASE_TABLE_OR_VIEW_NOT_FOUND).c_str());
    // Warnings are the codes of class "01" and fill the start of the enumeration: 14 is 01S09,
    // while 15 is 07001. The two checks below compare just the two class characters on either side
    // of that boundary.
    EXPECT_EQ(14, LAST_WARNING_DIAG_STATE);
    EXPECT_EQ(0, strncmp("01", SQLState(static_cast<DiagState>(LAST_WARNING_DIAG_STATE)).c_str(), 2));
    EXPECT_NE(0, strncmp("01", SQLState(static_cast<DiagState>(LAST_WARNING_DIAG_STATE + 1)).c_str(), 2));
}

TEST(SQLStateTest, TextConstructorKeepsFiveCharactersAndClearUnsets)
{
    SQLState state("42S02xyz");
    EXPECT_STREQ("42S02", state.c_str());
    // A state made from text equals one made from the enumeration when the five characters agree;
    // the cut-off "xyz" plays no part.
    EXPECT_EQ(SQLState(DIAG_BASE_TABLE_OR_VIEW_NOT_FOUND), state);
    state.Clear();
    EXPECT_FALSE(state.IsSet());
    EXPECT_STREQ("", state.c_str());
    // A default-constructed state counts as unset, the same as one that was cleared.
    EXPECT_FALSE(SQLState().IsSet());
}

TEST(SQLStateTest, FromStringTrimsPadsAndCuts)
{
    struct Case
    {
        const char* m_text;
        const char* m_expected;
    };
    // White space goes from both ends first, then the rest is brought to five characters: "HY" is
    // filled with zeros to "HY000" and "123456" loses its last digit. Text with nothing left after
    // trimming, such as "\t\r\n", becomes "00000" and not an empty code.
    const Case cases[] = {
        {" 08S01 ", "08S01"}, {"HY", "HY000"},   {"123456", "12345"},
        {"", "00000"},        {"\t\r\n", "00000"}, {"\v42S22\f", "42S22"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_text);
        EXPECT_STREQ(c.m_expected, SQLState::FromString(c.m_text).c_str());
    }
}

} // namespace
