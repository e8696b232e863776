/*
 * Checks the static error table as a whole, then ten of its rows by name, and last the position an
 * error carries. A SupportError is built from a type alone or with a row and column, and its state
 * and key are compared with literal values.
 */
#include "Support/SupportError.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace Varav::Support;

namespace
{

TEST(SupportErrorTest, TableHasOneRowPerTypeWithTheStatesCounts)
{
    std::map<int, int> rowsPerState;
    std::set<std::string> keys;
    for (int type = 0; type < NUM_SUPPORT_ERROR_TYPES; ++type)
    {
        const SupportError::TableEntry& entry = SupportError::s_errorTable[type];
        // The row's index must equal the number of its type, so a new type has to be inserted at
        // the same place in both the enum and the table.
        EXPECT_EQ(type, static_cast<int>(entry.m_type));
        ++rowsPerState[entry.m_diagState];
        keys.insert(entry.m_msgKey);
    }
    // The state counts below also add up to 68, so no two rows share a key.
    EXPECT_EQ(68u, keys.size());
    const std::map<int, int> expected = {
        {4, 1}, {12, 1}, {18, 2}, {30, 1}, {32, 1}, {33, 17}, {34, 2},
        {36, 3}, {37, 2}, {63, 35}, {66, 1}, {73, 2},
    };
    EXPECT_EQ(expected, rowsPerState);
}

TEST(SupportErrorTest, NamedRows)
{
    struct Case
    {
        SupportErrorType m_type;
        int m_state;
        const char* m_key;
    };
    const Case cases[] = {
        {SI_ERR_STR_RIGHT_TRUNC, 4, "StrRightTrunc"},
        {SI_ERR_NUMERIC_VAL_OUT_OF_RANGE, 32, "NumericValOutOfRange"},
        {SI_ERR_INVALID_SINGLE_FIELD_INTERVAL_VALUE, 33, "InvalidSingleFieldIntervalValue"},
        {SI_ERR_INVALID_ARGUMENT, 63, "InvalidArgument"},
        {SI_ERR_INVALID_OPERATION, 63, "InvalidOperation"},
        {SI_ERR_SEMAPHORE_MAX_VALUE, 63, "ErrSemaphoreMaxValue"},
        {SI_ERR_SEMAPHORE_INIT, 63, "ErrSemaphoreInit"},
        {SI_ERR_INVALID_PARAM_SQL_DATA_TYPE, 66, "InvalidParamSqlDataType"},
        {SI_ERR_OUT_OF_MEMORY_ERROR, 73, "OutOfMemoryError"},
        {SI_ERR_NO_SECURITY_API, 63, "NoSecurityAPI"},
    };
    // Runs parallel to the cases above: entry i is the enum value of case i, so a case added or
    // moved there needs the same change here.
    const int numbers[] = {0, 5, 22, 32, 34, 38, 39, 57, 58, 66};
    int i = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_key);
        EXPECT_EQ(numbers[i++], static_cast<int>(c.m_type));
        const SupportError error(c.m_type);
        EXPECT_EQ(c.m_state, static_cast<int>(error.GetDiagState()));
        EXPECT_EQ(varav_wstring(c.m_key), error.GetMsgKey());
        // Without a given position both numbers are -1.
        EXPECT_EQ(-1, error.GetRowNumber());
        EXPECT_EQ(-1, error.GetColNumber());
    }
}

TEST(SupportErrorTest, RowAndColumnAreKept)
{
    // Row and column differ, so swapping them would show.
    const SupportError error(SI_ERR_NUMERIC_VAL_OUT_OF_RANGE, 2, 4);
    EXPECT_EQ(DIAG_NUMERIC_VAL_OUT_OF_RANGE, error.GetDiagState());
    EXPECT_EQ(2, error.GetRowNumber());
    EXPECT_EQ(4, error.GetColNumber());
}

} // namespace
