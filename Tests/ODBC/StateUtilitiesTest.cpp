/*
 * Checks how SQLSTATE texts are turned from their ODBC 3.x to their 2.x form, and which standard
 * is named as the origin of a state. Tables pair an input with its expected answer, and a sweep
 * over the DiagState values checks the general shape of the result. The tests share no state, so
 * they can run in any order.
 */
#include "ODBC/StateUtilities.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

TEST(StateUtilitiesTest, OdbcTwoStates)
{
    struct Case
    {
        const char* m_from;
        const char* m_to;
    };
    const Case cases[] = {
        {"HY000", "S1000"}, {"HY010", "S1010"}, {"HY001", "S1001"}, {"HYC00", "S1C00"}, {"HY093", "S1093"},
        {"HY024", "S1009"}, {"HYT00", "S1T00"}, {"HYT01", "S1T00"}, {"HY014", "S1000"}, {"42S02", "S0002"},
        {"42S22", "S0022"}, {"07005", "24000"}, {"07009", "S1002"}, {"40002", "S1000"}, {"01S02", "01S02"},
        {"01S07", "01000"}, {"01ZZZ", "01000"}, {"HZ000", "S1000"}, {"01004", "01004"}, {"08S01", "08S01"},
        {"IM009", "IM009"}, {"22007", "22008"}, {"22018", "22005"}, {"HY018", "70100"}, {"HY019", "22003"},
        {"S1T00", "S1T00"}, {"28000", "28000"}, {"3D000", "S1000"}, {"42000", "42000"}, {"37000", "37000"},
        // Already 2.x names pass through.
        {"S1009", "S1009"}, {"S1093", "S1093"}, {"S0002", "S0002"}, {"S1108", "S1108"},
    };
    for (const Case& c : cases)
    {
        // Names the state in a failure message, since the assertion sits in a loop shared by all
        // rows.
        SCOPED_TRACE(c.m_from);
        EXPECT_STREQ(c.m_to, StateUtilities::ConvertODBC3xTo2xState(SQLState(c.m_from)).c_str());
    }
}

// Every state of the table has a 2.x form that is a five-character state.
TEST(StateUtilitiesTest, EveryDiagStateConverts)
{
    // Relies on DiagState running from 0 without gaps, with NUM_DIAG_STATES one past its last
    // value.
    for (int state = 0; state < NUM_DIAG_STATES; ++state)
    {
        SCOPED_TRACE(state);
        const SQLState converted = StateUtilities::ConvertODBC3xTo2xState(StateUtilities::GetODBC3xState(
            static_cast<DiagState>(state)));
        // The check after this one works both ways: states up to and including
        // LAST_WARNING_DIAG_STATE must convert to class 01, and later ones must not. A new warning
        // state therefore belongs before that marker.
        EXPECT_EQ(5u, std::string(converted.c_str()).size());
        // Warnings stay warnings.
        EXPECT_EQ(state <= LAST_WARNING_DIAG_STATE, std::string(converted.c_str()).compare(0, 2, "01") == 0);
    }
}

TEST(StateUtilitiesTest, Origins)
{
    struct Case
    {
        const char* m_state;
        const char* m_classOrigin;
    };
    const Case classCases[] = {{"IM001", "ODBC 3.0"}, {"HY000", "ISO 9075"}, {"01004", "ISO 9075"},
                               {"IMXYZ", "ODBC 3.0"}, {"I0000", "ISO 9075"}};
    for (const Case& c : classCases)
    {
        SCOPED_TRACE(c.m_state);
        EXPECT_EQ(varav_wstring(c.m_classOrigin), StateUtilities::GetClassOrigin(SQLState(c.m_state)));
    }

    struct SubclassCase
    {
        // An int and not a DiagState, so that plain numbers such as -1 can be passed too; that one
        // must answer false.
        int m_state;
        bool m_isOdbcSpecific;
    };
    const SubclassCase subclassCases[] = {
        {DIAG_TIMEOUT_EXPIRED, true},         {DIAG_GENERAL_ERROR, false},
        {200, false},                         {-1, false},
        {DIAG_INVALID_CONN_STR_ATTR, true},   {DIAG_CANCEL_TREATED_AS_CLOSE, false},
        {DIAG_ERROR_SAVING_FILE_DSN, false},  {DIAG_UNABLE_TO_LOAD_TRANSLATION_DLL, false},
        {DIAG_DIALOG_FAILED, true},           {DIAG_COLUMN_NOT_FOUND, true},
        {DIAG_TRANSACTION_ROLLED_BACK, true}, {DIAG_INVALID_TRANSACTION_STATE, false},
    };
    for (const SubclassCase& c : subclassCases)
    {
        SCOPED_TRACE(c.m_state);
        EXPECT_EQ(c.m_isOdbcSpecific, StateUtilities::IsStateODBCSpecific(c.m_state));
        // The same flag drives both expectations, so the two functions have to agree for a state.
        EXPECT_EQ(varav_wstring(c.m_isOdbcSpecific ? "ODBC 3.0" : "ISO 9075"),
                  StateUtilities::GetSubclassOrigin(c.m_state));
    }
}

TEST(StateUtilitiesTest, SixCharacterTextKeepsFive)
{
    EXPECT_STREQ("HY000", SQLState("HY0001").c_str());
}

} // namespace
