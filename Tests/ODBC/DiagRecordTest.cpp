/*
 * Checks how diagnostic records are ranked and ordered. MakeRecord fills a record from a state
 * key, an SQLSTATE text and a row, then refreshes its rank; one test reads that rank, the other
 * hands pairs to RecordCompare in both directions. The row decides first, and within one row the
 * record with the higher rank goes first.
 */
#include "ODBC/DiagRecord.h"

#include <gtest/gtest.h>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

DiagRecord MakeRecord(DiagState in_state, const char* in_sqlState, int in_row)
{
    DiagRecord record;
    record.InitializeRecord(in_row, -1, in_state, SQLState(in_sqlState), 0, varav_wstring("text"));
    record.UpdateRank();
    return record;
}

TEST(DiagRecordTest, Ranks)
{
    struct Case
    {
        DiagState m_state;
        const char* m_sqlState;
        int m_rank;
    };
    // Both key and text count: DIAG_GENERAL_ERROR ranks 100, 201 or 1 with the texts 02000, HY000
    // or 01XYZ, while the text 01000 ranks 1 under DIAG_GENERAL_WARNING but 200 under
    // DIAG_FRACTIONAL_TRUNC.
    const Case cases[] = {
        {DIAG_STR_RIGHT_TRUNC_WARNING, "01004", 1},
        {DIAG_GENERAL_WARNING, "01000", 1},
        {DIAG_FRACTIONAL_TRUNC, "01S07", 200},
        {DIAG_INVALID_CONN_STR_ATTR, "01S00", 200},
        {DIAG_GENERAL_ERROR, "02000", 100},
        {DIAG_GENERAL_ERROR, "HY000", 201},
        {DIAG_GENERAL_ERROR, "01XYZ", 1},
        {DIAG_TIMEOUT_EXPIRED, "HYT00", 200},
        {DIAG_SERIALIZATION_FAILURE, "40001", 251},
        {DIAG_INVALID_TRANSACTION_OP_CODE, "HY012", 251},
        {DIAG_TRANSACTION_ROLLED_BACK, "25S03", 250},
        {DIAG_CONN_FAILURE_DURING_TRANSACTION, "08007", 251},
        // An ODBC 2 application's record ranks by its stored 2.x state.
        {DIAG_FRACTIONAL_TRUNC, "01000", 200},
        {DIAG_GENERAL_ERROR, "S1000", 201},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sqlState);
        EXPECT_EQ(c.m_rank, MakeRecord(c.m_state, c.m_sqlState, -1).GetRank());
    }
}

TEST(DiagRecordTest, Order)
{
    struct Case
    {
        const char* m_name;
        DiagRecord m_first;
        DiagRecord m_second;
    };
    // The first pair sets row against rank: a plain warning of rank 1 in row 1 still precedes a
    // rank 251 failure in row 2.
    const Case cases[] = {
        {"row before higher row", MakeRecord(DIAG_GENERAL_WARNING, "01000", 1),
         MakeRecord(DIAG_SERIALIZATION_FAILURE, "40001", 2)},
        {"no row before every row", MakeRecord(DIAG_GENERAL_WARNING, "01000", -1),
         MakeRecord(DIAG_GENERAL_ERROR, "HY000", 0)},
        {"transaction failure before other error", MakeRecord(DIAG_SERIALIZATION_FAILURE, "40001", 2),
         MakeRecord(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "42000", 2)},
        {"error before ODBC-specific warning", MakeRecord(DIAG_GENERAL_ERROR, "HY000", 1),
         MakeRecord(DIAG_FRACTIONAL_TRUNC, "01S07", 1)},
        {"ODBC-specific warning before plain warning", MakeRecord(DIAG_FRACTIONAL_TRUNC, "01S07", 1),
         MakeRecord(DIAG_STR_RIGHT_TRUNC_WARNING, "01004", 1)},
        {"no data before warning", MakeRecord(DIAG_GENERAL_ERROR, "02000", 1),
         MakeRecord(DIAG_STR_RIGHT_TRUNC_WARNING, "01004", 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_TRUE(DiagRecord::RecordCompare(&c.m_first, &c.m_second));
        // The swapped pair catches a comparison that answers true both ways and so could not order
        // anything.
        EXPECT_FALSE(DiagRecord::RecordCompare(&c.m_second, &c.m_first));
    }
}

} // namespace
