/*
 * Checks how ParameterSetStatusSet records the outcome of each parameter set in the caller's
 * status array and counts the sets processed. RunSets plays the data store that drives it, with or
 * without stopping at a failure, and the table compares array and count afterwards. Further tests
 * cover set numbers out of range and two reports for the same set, where the order of the reports
 * must not hide a problem.
 */
#include "ODBC/ParameterSetStatusSet.h"

#include "ODBC/ODBCInternalException.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::DSI;

namespace
{

// Runs the sets as a data store does: each set to process in order, the failing ones marked;
// a data store that stops at a failure leaves the later sets unused.
void RunSets(ParameterSetStatusSet& io_statuses, const std::set<SQLULEN>& in_failing, bool in_goesOn)
{
    // Set numbers start at 1, so set n is entry n - 1 of the array.
    for (SQLULEN set = 1; set <= io_statuses.GetStatusSetCount(); ++set)
    {
        // An ignored set gets no report at all and must still show as unused in the end.
        if (!io_statuses.IsToProcess(set))
        {
            continue;
        }
        if (0 != in_failing.count(set))
        {
            // With three sets and set 2 failing, stopping here leaves success, error, unused and a
            // processed count of 2; going on gives set 3 a success and a count of 3.
            io_statuses.MarkFailedSet(set);
            if (!in_goesOn)
            {
                return;
            }
            continue;
        }
        io_statuses.SetStatus(set, DSI_PARAM_SET_SUCCESS);
    }
}

TEST(ParameterSetStatusSetTest, StatusesAndProcessedCount)
{
    const SQLUSMALLINT P = SQL_PARAM_PROCEED;
    const SQLUSMALLINT I = SQL_PARAM_IGNORE;
    struct Case
    {
        const char* name;
        SQLULEN count;
        std::vector<SQLUSMALLINT> operations; // empty: no operation array
        std::set<SQLULEN> failing;
        bool goesOn;
        std::vector<SQLUSMALLINT> statuses; // the first entries, when the array is long
        // Counts the sets that succeeded or failed, not the ignored or unreached ones: with the
        // first of four ignored and the third failing, sets 2 and 3 make 2.
        SQLULEN processed;
    };
    const Case kCases[] = {
        {"one set", 1, {}, {}, false, {SQL_PARAM_SUCCESS}, 1},
        {"three sets", 3, {}, {}, false, {0, 0, 0}, 3},
        {"a thousand sets", 1000, {}, {}, false, {0, 0, 0}, 1000},
        {"the second of three fails",
         3,
         {},
         {2},
         false,
         {SQL_PARAM_SUCCESS, SQL_PARAM_ERROR, SQL_PARAM_UNUSED},
         2},
        {"the data store goes on",
         3,
         {},
         {2},
         true,
         {SQL_PARAM_SUCCESS, SQL_PARAM_ERROR, SQL_PARAM_SUCCESS},
         3},
        {"the first fails", 3, {}, {1}, false, {SQL_PARAM_ERROR, SQL_PARAM_UNUSED, SQL_PARAM_UNUSED}, 1},
        {"an ignored set",
         3,
         {P, I, P},
         {},
         false,
         {SQL_PARAM_SUCCESS, SQL_PARAM_UNUSED, SQL_PARAM_SUCCESS},
         2},
        {"ignored and failing",
         4,
         {I, P, P, P},
         {3},
         false,
         {SQL_PARAM_UNUSED, SQL_PARAM_SUCCESS, SQL_PARAM_ERROR, SQL_PARAM_UNUSED},
         2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The processed count must not depend on whether the caller supplied a status array.
        for (bool withArray : {true, false})
        {
            // 99 is none of the SQL_PARAM_ values, so an entry that was never written shows up,
            // unused sets included.
            std::vector<SQLUSMALLINT> statuses(c.count, 99);
            ParameterSetStatusSet set(c.count, withArray ? statuses.data() : nullptr,
                                      c.operations.empty() ? nullptr : c.operations.data());
            RunSets(set, c.failing, c.goesOn);
            EXPECT_EQ(c.processed, set.GetProcessedCount());
            if (withArray)
            {
                // Compares only as many leading entries as the case lists, which must not be more
                // than its count.
                EXPECT_EQ(c.statuses,
                          std::vector<SQLUSMALLINT>(statuses.begin(), statuses.begin() + c.statuses.size()));
            }
        }
    }
}

// With two sets the valid numbers are 1 and 2; both neighbours, 0 and 3, throw. A set without a
// report reads as unused, even with no array to hold it.
TEST(ParameterSetStatusSetTest, SetNumbersOutsideTheArrayAreRefused)
{
    ParameterSetStatusSet set(2, nullptr, nullptr);
    EXPECT_THROW(set.GetStatus(0), ODBCInternalException);
    EXPECT_THROW(set.SetStatus(3, DSI_PARAM_SET_SUCCESS), ODBCInternalException);
    EXPECT_EQ(DSI_PARAM_SET_UNUSED, set.GetStatus(2));
    EXPECT_TRUE(ParameterSetStatusSet(0, nullptr, nullptr).IsEmpty());
}

} // namespace

namespace
{

// What a set shows after two reports in a row: an error always wins, and a success never hides
// a warning or an error recorded for the set before.
TEST(ParameterSetStatusSetTest, LaterReportsNeverHideEarlierOnes)
{
    struct Case
    {
        DSIParamSetStatus first;
        DSIParamSetStatus second;
        SQLUSMALLINT shown;
    };
    // The first report stays when it is the graver one, as a success after a warning, and gives
    // way when the second is graver. An unavailable diagnostic also outlasts a later success with
    // information.
    const Case kCases[] = {
        {DSI_PARAM_SET_SUCCESS_WITH_INFO, DSI_PARAM_SET_SUCCESS, SQL_PARAM_SUCCESS_WITH_INFO},
        {DSI_PARAM_SET_ERROR, DSI_PARAM_SET_SUCCESS, SQL_PARAM_ERROR},
        {DSI_PARAM_SET_ERROR, DSI_PARAM_SET_SUCCESS_WITH_INFO, SQL_PARAM_ERROR},
        {DSI_PARAM_SET_ERROR, DSI_PARAM_SET_UNUSED, SQL_PARAM_ERROR},
        {DSI_PARAM_SET_DIAG_UNAVAILABLE, DSI_PARAM_SET_SUCCESS, SQL_PARAM_DIAG_UNAVAILABLE},
        {DSI_PARAM_SET_DIAG_UNAVAILABLE, DSI_PARAM_SET_SUCCESS_WITH_INFO, SQL_PARAM_DIAG_UNAVAILABLE},
        {DSI_PARAM_SET_SUCCESS, DSI_PARAM_SET_SUCCESS_WITH_INFO, SQL_PARAM_SUCCESS_WITH_INFO},
        {DSI_PARAM_SET_SUCCESS, DSI_PARAM_SET_ERROR, SQL_PARAM_ERROR},
        {DSI_PARAM_SET_SUCCESS_WITH_INFO, DSI_PARAM_SET_ERROR, SQL_PARAM_ERROR},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        SQLUSMALLINT status = 99;
        ParameterSetStatusSet set(1, &status, nullptr);
        set.SetStatus(1, c.first);
        set.SetStatus(1, c.second);
        // Read from the caller's own variable, so this also shows that the reports reach the
        // array.
        EXPECT_EQ(c.shown, status);
    }
}

} // namespace
