#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace
{

struct ErrorCase
{
    SESqlErrorType m_type;
    const char* m_sqlState;
    const char* m_key;
};

const ErrorCase kErrorCases[] = {
    {SE_ERR_MAX_BINARY_LITERAL_LEN_EXCEEDED, "42000", "MaxBinaryLiteralLenExceeded"},
    {SE_ERR_MAX_STATEMENT_LEN_EXCEEDED, "42000", "MaxStatementLenExceeded"},
    {SE_ERR_MAX_IDENTIFIER_LEN_EXCEEDED, "42000", "MaxIdentifierLenExceeded"},
    {SE_ERR_MAX_USER_NAME_LEN_EXCEEDED, "42000", "MaxUserNameLenExceeded"},
    {SE_ERR_RESERVED_KEYWORD_USED, "42000", "ReservedKeywordUsed"},
    {SE_ERR_INVALID_SQL_DATA_TYPE_SPECIFIED, "42000", "InvalidSqlDataTypeSpecified"},
    {SE_ERR_TOP_AND_LIMIT, "42000", "TopAndLimit"},
    {SE_ERR_FEATURE_NOT_SUPPORTED, "HYC00", "FeatureNotSupported"},
};

TEST(SESqlErrorTest, TypesTakeStateAndKeyFromTheTable)
{
    for (const ErrorCase& c : kErrorCases)
    {
        SCOPED_TRACE(c.m_key);
        SESqlError error(c.m_type);
        EXPECT_STREQ(c.m_sqlState, SQLState(error.GetDiagState()).c_str());
        EXPECT_EQ(c.m_key, error.GetMessageKey().GetAsUTF8());
        EXPECT_EQ(-1, error.GetRowNumber());
        EXPECT_EQ(-1, error.GetColumnNumber());
    }
}

TEST(SESqlErrorTest, TableRowsAreInTypeOrderAndEachTypeFindsItsRow)
{
    for (size_t i = 0; i < SESqlError::s_errorTableSize; ++i)
    {
        const SESqlError::TableEntry& entry = SESqlError::s_errorTable[i];
        SCOPED_TRACE(entry.m_msgKey);
        EXPECT_LT(static_cast<int>(entry.m_type), NUM_SE_SQL_ERROR_TYPES);
        if (i > 0)
        {
            EXPECT_LT(SESqlError::s_errorTable[i - 1].m_type, entry.m_type);
        }
        EXPECT_EQ(&entry, SESqlError::FindEntry(entry.m_type));
    }
}

TEST(SESqlErrorTest, TypeWithoutRowIsRefused)
{
    try
    {
        SESqlError error(static_cast<SESqlErrorType>(11));
        FAIL() << "no exception";
    }
    catch (const SEInvalidArgumentException& e)
    {
        EXPECT_EQ("InvalidArgument", e.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ(3u, e.GetMessageParams().size());
    }
}

TEST(SESqlErrorTest, ExceptionsCarryStateComponentKeyAndParameters)
{
    SESqlErrorException sqlError(SESqlError(SE_ERR_MAX_TABLE_NAME_LEN_EXCEEDED, 2, 3), {"T", "10"});
    EXPECT_EQ(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, sqlError.GetStateKey());
    EXPECT_EQ(4, sqlError.GetComponentId());
    EXPECT_EQ("MaxTableNameLenExceeded", sqlError.GetMessageKeyOrText().GetAsUTF8());
    ASSERT_EQ(2u, sqlError.GetMessageParams().size());
    EXPECT_EQ("10", sqlError.GetMessageParams()[1].GetAsUTF8());
    EXPECT_EQ(2, sqlError.GetRowNumber());
    EXPECT_EQ(3, sqlError.GetColumnNumber());

    SESqlErrorException keyed("UknownParsingFailure");
    EXPECT_EQ(DIAG_GENERAL_ERROR, keyed.GetStateKey());
    EXPECT_EQ(4, keyed.GetComponentId());

    SEInvalidParseTreeException parseTree(SE_EK_INVALID_PT, {"file", "1"});
    EXPECT_EQ(DIAG_GENERAL_ERROR, parseTree.GetStateKey());
    EXPECT_EQ(4, parseTree.GetComponentId());
    EXPECT_EQ("InvalidParseTree", parseTree.GetMessageKeyOrText().GetAsUTF8());

    SEInvalidArgumentException argument(SI_EK_INVALID_ARG, {"f", "file", "1"});
    EXPECT_EQ(DIAG_GENERAL_ERROR, argument.GetStateKey());
    EXPECT_EQ(3, argument.GetComponentId());

    SEInvalidOperationException operation(SI_EK_INVALID_OPR, {"op", "file", "1"});
    EXPECT_EQ(DIAG_GENERAL_ERROR, operation.GetStateKey());
    EXPECT_EQ(3, operation.GetComponentId());
    EXPECT_EQ("InvalidOperation", operation.GetMessageKeyOrText().GetAsUTF8());
}

} // namespace
