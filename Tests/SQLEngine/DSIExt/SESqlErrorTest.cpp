/*
 * Checks how an SESqlError gets its SQL state and message key from a static table indexed by error
 * type, and how the exceptions built on it report them. One test compares a hand-written sample of
 * types with what the error returns, and two walk SESqlError::s_errorTable directly to pin its
 * order and its size. The rest build exceptions and read back state, component, key, parameters,
 * row and column. The tests share nothing but constant data, so they can run in any order.
 */
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace
{

// One expectation: m_type is the input, and the two strings are what an error of that type must
// report. The strings are literals, so a row owns nothing.
struct ErrorCase
{
    SESqlErrorType m_type;
    const char* m_sqlState;
    const char* m_key;
};

// A sample in order of SQL state, smaller than the full set of types. Types can share a state, as
// ColumnNotFound and MultiPartColNameNotBound share 42S22, so a row is told apart by its key and
// not by its state.
const ErrorCase kErrorCases[] = {
    {SE_ERR_INVALID_NUMBER_PARAMETERS, "07002", "InvalidNumberParameters"},
    {SE_ERR_RESTRICTED_DATA_TYPE_VIOLATION, "07006", "RestrictedDataTypeViolation"},
    {SE_ERR_INVALID_VALUE_SUB_QUERY, "21000", "InvalidValueSubQuery"},
    {SE_ERR_VALUE_SUB_QUERY_ROWS, "21000", "ValueSubQueryRows"},
    {SE_ERR_INVALID_NUMBER_INSERT_VALUES, "21S01", "InvalidNumberInsertValues"},
    {SE_ERR_RIGHT_DATA_TRUNCATION, "22001", "RightDataTruncation"},
    {SE_ERR_MAX_PRECISION_EXCEEDED, "22003", "MaxPrecisionExceeded"},
    {SE_ERR_DIVISION_BY_ZERO, "22012", "DivisionByZero"},
    {SE_ERR_LEADING_PRECISION_EXCEEDED, "22015", "LeadingPrecisionExceeded"},
    {SE_ERR_LOB_IN_ORDER_BY_OR_GROUP_BY, "22018", "LOBInOrderByOrGroupBy"},
    {SE_ERR_INVALID_ESCAPE_CHAR, "22019", "InvalidEscapeChar"},
    {SE_ERR_AGGR_FN_AND_SUB_QUERY_IN_GROUP_BY, "42000", "AggrFnAndSubQueryInGroupBy"},
    {SE_ERR_TABLE_OR_COR_NAME_NOT_UNIQUE, "42000", "TableOrCorNameNotUnique"},
    {SE_ERR_MAX_BINARY_LITERAL_LEN_EXCEEDED, "42000", "MaxBinaryLiteralLenExceeded"},
    {SE_ERR_MAX_STATEMENT_LEN_EXCEEDED, "42000", "MaxStatementLenExceeded"},
    {SE_ERR_MAX_IDENTIFIER_LEN_EXCEEDED, "42000", "MaxIdentifierLenExceeded"},
    {SE_ERR_MAX_USER_NAME_LEN_EXCEEDED, "42000", "MaxUserNameLenExceeded"},
    {SE_ERR_RESERVED_KEYWORD_USED, "42000", "ReservedKeywordUsed"},
    {SE_ERR_INVALID_SQL_DATA_TYPE_SPECIFIED, "42000", "InvalidSqlDataTypeSpecified"},
    {SE_ERR_TOP_AND_LIMIT, "42000", "TopAndLimit"},
    {SE_ERR_CORRELATION_SPEC_NON_UNIQUE_COLUMNS, "42000", "CorrelationSpecNonUniqueColumns"},
    {SE_ERR_CUSTOM_SET_FN_NOT_SUPPORTED, "42000", "CustomSetFnNotSupported"},
    {SE_ERR_TABLE_OR_VIEW_ALREADY_EXISTS, "42S01", "TableOrViewAlreadyExists"},
    {SE_ERR_TABLE_OR_VIEW_NOT_FOUND, "42S02", "TableOrViewNotFound"},
    {SE_ERR_INDEX_ALREADY_EXISTS, "42S11", "IndexAlreadyExists"},
    {SE_ERR_INDEX_NOT_FOUND, "42S12", "IndexNotFound"},
    {SE_ERR_COLUMN_NOT_FOUND, "42S22", "ColumnNotFound"},
    {SE_ERR_MULTI_PART_COL_NAME_NOT_BOUND, "42S22", "MultiPartColNameNotBound"},
    {SE_ERR_STORED_PROCEDURE_NOT_FOUND, "HY000", "StoredProcedureNotFound"},
    {SE_ERR_INVALID_DATA_ENGINE_PROP, "HY000", "InvalidDataEngineProp"},
    {SE_ERR_CANNOT_QUERY_PARAMETER_VALUE_DURING_PASSDOWN, "HY000", "CannotQueryParameterValueDuringPassdown"},
    {SE_ERR_INVALID_SQL_DATA_TYPE, "HY004", "InvalidSqlDataType"},
    {SE_ERR_INVALID_OUTPUT_PARAMETER, "HY105", "InvalidOutputParameter"},
    {SE_ERR_CATALOG_NOT_SUPPORTED, "HYC00", "CatalogNotSupported"},
    {SE_ERR_TABLE_CONSTRAINT_NOT_SUPPORTED, "HYC00", "TableConstraintNotSupported"},
    {SE_ERR_FEATURE_NOT_SUPPORTED, "HYC00", "FeatureNotSupported"},
};

// Builds each error from its type alone, so state and key can come from nowhere but the lookup.
TEST(SESqlErrorTest, TypesTakeStateAndKeyFromTheTable)
{
    for (const ErrorCase& c : kErrorCases)
    {
        // The key goes into the failure message, since the loop would otherwise not show which row
        // failed.
        SCOPED_TRACE(c.m_key);
        SESqlError error(c.m_type);
        // EXPECT_STREQ compares characters; EXPECT_EQ on two C strings would compare pointers.
        EXPECT_STREQ(c.m_sqlState, SQLState(error.GetDiagState()).c_str());
        EXPECT_EQ(c.m_key, error.GetMessageKey().GetAsUTF8());
        // With no position passed to the constructor, row and column both report -1.
        EXPECT_EQ(-1, error.GetRowNumber());
        EXPECT_EQ(-1, error.GetColumnNumber());
    }
}

// Strictly rising types rule out duplicates as well as disorder, and the upper bound keeps the
// count constant itself out of the table.
TEST(SESqlErrorTest, TableRowsAreInTypeOrderAndEachTypeFindsItsRow)
{
    for (size_t i = 0; i < SESqlError::s_errorTableSize; ++i)
    {
        const SESqlError::TableEntry& entry = SESqlError::s_errorTable[i];
        SCOPED_TRACE(entry.m_msgKey);
        EXPECT_LT(static_cast<int>(entry.m_type), NUM_SE_SQL_ERROR_TYPES);
        // The first row has no row before it to compare with.
        if (i > 0)
        {
            EXPECT_LT(SESqlError::s_errorTable[i - 1].m_type, entry.m_type);
        }
        // The addresses are compared, so the lookup must return this very row and not another one
        // with equal contents.
        EXPECT_EQ(&entry, SESqlError::FindEntry(entry.m_type));
    }
}

// Stricter than the ordering test: row i must hold type i, with no gaps, so a type's number is
// also its index in the table.
TEST(SESqlErrorTest, EveryTypeHasTheRowAtItsOwnIndex)
{
    // This must be an ASSERT: the loop below indexes the table by type, and a shorter table would
    // be read past its end.
    ASSERT_EQ(static_cast<size_t>(NUM_SE_SQL_ERROR_TYPES), SESqlError::s_errorTableSize);
    // The literal count makes this test fail when a type is added or removed, so the number has to
    // be changed here together with the enumeration.
    ASSERT_EQ(141, NUM_SE_SQL_ERROR_TYPES);
    for (int type = 0; type < NUM_SE_SQL_ERROR_TYPES; ++type)
    {
        EXPECT_EQ(type, static_cast<int>(SESqlError::s_errorTable[type].m_type));
        // Comparing with a std::string tests the contents, so a row with an empty key fails.
        EXPECT_NE(std::string(), SESqlError::s_errorTable[type].m_msgKey);
    }
}

TEST(SESqlErrorTest, AnErrorAboutOneValueCarriesItsRowAndColumn)
{
    // The row -2 differs from the default -1, which shows that a negative row is passed on
    // unchanged and not replaced by the default.
    SESqlErrorException error(SESqlError(SE_ERR_RIGHT_DATA_TRUNCATION, -2, 3));
    EXPECT_EQ(DIAG_STR_RIGHT_TRUNC_ERR, error.GetStateKey());
    EXPECT_EQ(4, error.GetComponentId());
    EXPECT_EQ(-2, error.GetRowNumber());
    EXPECT_EQ(3, error.GetColumnNumber());
    EXPECT_EQ("RightDataTruncation", error.GetMessageKeyOrText().GetAsUTF8());
}

// An unknown type must be refused in the constructor, so that no error object without a table row
// can exist.
TEST(SESqlErrorTest, TypeWithoutRowIsRefused)
{
    try
    {
        // The count is one past the last type, the smallest value that has no row.
        SESqlError error(static_cast<SESqlErrorType>(NUM_SE_SQL_ERROR_TYPES));
        // Reached when the constructor returns. FAIL records the failure and leaves the test
        // without throwing, so the handler below does not run for it.
        FAIL() << "no exception";
    }
    catch (const SEInvalidArgumentException& e)
    {
        EXPECT_EQ("InvalidArgument", e.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ(3u, e.GetMessageParams().size());
    }
}

// Goes through the exception classes one after another. Those for SQL errors, parse trees and
// logic errors report component 4, while those for invalid arguments and invalid operations report
// component 3.
TEST(SESqlErrorTest, ExceptionsCarryStateComponentKeyAndParameters)
{
    // State and key come from the error's type, position from the error object, and the parameters
    // from the exception's own second argument.
    SESqlErrorException sqlError(SESqlError(SE_ERR_MAX_TABLE_NAME_LEN_EXCEEDED, 2, 3), {"T", "10"});
    EXPECT_EQ(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, sqlError.GetStateKey());
    EXPECT_EQ(4, sqlError.GetComponentId());
    EXPECT_EQ("MaxTableNameLenExceeded", sqlError.GetMessageKeyOrText().GetAsUTF8());
    // The size is asserted first because the next line reads the second parameter.
    ASSERT_EQ(2u, sqlError.GetMessageParams().size());
    EXPECT_EQ("10", sqlError.GetMessageParams()[1].GetAsUTF8());
    EXPECT_EQ(2, sqlError.GetRowNumber());
    EXPECT_EQ(3, sqlError.GetColumnNumber());

    // A bare key brings no error type to look up, so the state is the general one.
    SESqlErrorException keyed("UknownParsingFailure");
    EXPECT_EQ(DIAG_GENERAL_ERROR, keyed.GetStateKey());
    EXPECT_EQ(4, keyed.GetComponentId());

    SEInvalidParseTreeException parseTree(SE_EK_INVALID_PT, {"file", "1"});
    EXPECT_EQ(DIAG_GENERAL_ERROR, parseTree.GetStateKey());
    EXPECT_EQ(4, parseTree.GetComponentId());
    EXPECT_EQ("InvalidParseTree", parseTree.GetMessageKeyOrText().GetAsUTF8());

    // Nothing here gives a position, so row and column must both be -1, as for an SESqlError built
    // from its type alone.
    SELogicErrorException logic(SE_EK_LOGIC_ERROR, {"file", "1"});
    EXPECT_EQ(DIAG_GENERAL_ERROR, logic.GetStateKey());
    EXPECT_EQ(4, logic.GetComponentId());
    EXPECT_EQ(-1, logic.GetRowNumber());
    EXPECT_EQ(-1, logic.GetColumnNumber());
    EXPECT_EQ("LogicError", logic.GetMessageKeyOrText().GetAsUTF8());

    SEInvalidArgumentException argument(SI_EK_INVALID_ARG, {"f", "file", "1"});
    EXPECT_EQ(DIAG_GENERAL_ERROR, argument.GetStateKey());
    EXPECT_EQ(3, argument.GetComponentId());

    SEInvalidOperationException operation(SI_EK_INVALID_OPR, {"op", "file", "1"});
    EXPECT_EQ(DIAG_GENERAL_ERROR, operation.GetStateKey());
    EXPECT_EQ(3, operation.GetComponentId());
    EXPECT_EQ("InvalidOperation", operation.GetMessageKeyOrText().GetAsUTF8());
}

} // namespace
