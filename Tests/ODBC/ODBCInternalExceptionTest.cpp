/*
 * Throws the exceptions of the internal branch one after another and catches them through their
 * common base, to check that they carry the same state, component and key and can still be told
 * apart by type. A second test checks that DataWarningOrError keeps the state, row and column it
 * was built with, and its warning or error flag.
 */
#include "ODBC/DataWarningOrError.h"
#include "ODBC/InvalidCTypeException.h"
#include "ODBC/InvalidSQLTypeException.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCInternalException.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

// Every exception of the layer's internal branch is a general error of the ODBC component with
// no row or column, and is caught by the handlers of its bases.
TEST(ODBCInternalExceptionTest, BranchCarriesGeneralErrorOfTheOdbcComponent)
{
    const std::vector<varav_wstring> params{varav_wstring("p")};
    struct Case
    {
        const char* m_name;
        // The throw is wrapped in a function so that one loop can raise different types and
        // examine them in a single handler.
        std::function<void()> m_throw;
        bool m_isTypeException;
        bool m_isNoData;
    };
    const Case cases[] = {
        {"internal", [] { throw ODBCInternalException(varav_wstring("K")); }, false, false},
        {"invalid C type", [&params] { throw InvalidCTypeException(varav_wstring("K"), params); }, true, false},
        {"invalid SQL type", [] { throw InvalidSQLTypeException(varav_wstring("K")); }, true, false},
        {"no data", [] { throw NoDataException(varav_wstring("K")); }, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        try
        {
            c.m_throw();
            // Reached when nothing was thrown. An exception outside the ODBCInternalException
            // branch passes the handler and fails the test as well.
            FAIL();
        }
        catch (ODBCInternalException& e)
        {
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            EXPECT_EQ(1, e.GetComponentId());
            EXPECT_EQ(varav_wstring("K"), e.GetMessageKeyOrText());
            // -1 stands for no row, and likewise for no column below.
            EXPECT_EQ(-1, e.GetRowNumber());
            EXPECT_EQ(-1, e.GetColumnNumber());
            EXPECT_FALSE(e.HasCustomState());
            // Catching by reference keeps the thrown object's real type, which these casts depend
            // on; a catch by value would slice it to the base.
            EXPECT_EQ(c.m_isTypeException, nullptr != dynamic_cast<InvalidTypeException*>(&e));
            EXPECT_EQ(c.m_isNoData, nullptr != dynamic_cast<NoDataException*>(&e));
        }
    }
}

TEST(ODBCInternalExceptionTest, DataWarningOrErrorKeepsItsStateRowAndColumn)
{
    // The first argument chooses between warning (false) and error (true).
    DataWarningOrError warning(false, DIAG_STR_RIGHT_TRUNC_WARNING, varav_wstring("StrRightTruncWarn"), 2, 3);
    EXPECT_FALSE(warning.IsError());
    EXPECT_EQ(DIAG_STR_RIGHT_TRUNC_WARNING, warning.GetStateKey());
    EXPECT_EQ(1, warning.GetComponentId());
    EXPECT_EQ(2, warning.GetRowNumber());
    EXPECT_EQ(3, warning.GetColumnNumber());
    EXPECT_TRUE(DataWarningOrError(true, DIAG_NUMERIC_VAL_OUT_OF_RANGE, varav_wstring("K"), 1, 1).IsError());
}

} // namespace
