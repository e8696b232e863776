/*
 * Gathers the stateless helpers that the tree code shares: ranking and converting SQL types,
 * recognising parameters, searching trees, copying column metadata, building qualified names, and
 * translating parse nodes into engine enums. Type questions are answered from constant tables,
 * where a source type's mask is tested against a target type's bit. Names flow from parse nodes
 * through GetColumnNames into an AEQColumnName, and back into text for messages through
 * GetQColString. Connection properties are read through two small readers that give an empty or
 * zero default, so an absent property counts as an unsupported feature or an unset mode.
 */
#include "SQLEngine/AETree/AEUtils.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumn.h"
#include "DSI/DSIConnPropertyKey.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AENullIf.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSParseNode.h"
#include "SQLEngine/Parser/PSTreeWalker.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <utility>
#include <vector>

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::DSI::IColumn;
using Varav::Support::AttributeData;
using Varav::Support::AutoPtr;
using Varav::Support::SqlDataTypeUtilities;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Support::varav_wstring;

namespace
{
const char* const AEUTILS_SOURCE = "AETree/AEUtils";

// The order in which ComputeTypeUsingPrecedence ranks types, highest first.
const int16_t kAEUtilsTypePrecedence[] = {
    SQL_TYPE_TIMESTAMP,
    SQL_TIMESTAMP,
    SQL_TYPE_DATE,
    SQL_DATE,
    SQL_TYPE_TIME,
    SQL_TIME,
    SQL_INTERVAL_DAY_TO_SECOND,
    SQL_INTERVAL_HOUR_TO_SECOND,
    SQL_INTERVAL_DAY_TO_MINUTE,
    SQL_INTERVAL_MINUTE_TO_SECOND,
    SQL_INTERVAL_DAY_TO_HOUR,
    SQL_INTERVAL_HOUR_TO_MINUTE,
    SQL_INTERVAL_YEAR_TO_MONTH,
    SQL_INTERVAL_SECOND,
    SQL_INTERVAL_DAY,
    SQL_INTERVAL_HOUR,
    SQL_INTERVAL_MINUTE,
    SQL_INTERVAL_MONTH,
    SQL_INTERVAL_YEAR,
    SQL_WLONGVARCHAR,
    SQL_LONGVARCHAR,
    SQL_GUID,
    SQL_NUMERIC,
    SQL_DECIMAL,
    SQL_DOUBLE,
    SQL_FLOAT,
    SQL_REAL,
    SQL_BIGINT,
    SQL_INTEGER,
    SQL_SMALLINT,
    SQL_TINYINT,
    SQL_BIT,
    SQL_WVARCHAR,
    SQL_WCHAR,
    SQL_VARCHAR,
};

// The conversion bit of each type's target group.
struct AEUtilsTypeBit
{
    int16_t m_sqlType;
    uint32_t m_bit;
};

// Types that convert alike share a bit: SQL_DATE and SQL_TYPE_DATE both map to SQL_CVT_DATE, and
// the ten day-time intervals map to one bit. The bits are ODBC's own, the same ones that make up
// the masks below.
const AEUtilsTypeBit kAEUtilsTypeBits[] = {
    {SQL_CHAR, SQL_CVT_CHAR},
    {SQL_NUMERIC, SQL_CVT_NUMERIC},
    {SQL_DECIMAL, SQL_CVT_DECIMAL},
    {SQL_INTEGER, SQL_CVT_INTEGER},
    {SQL_SMALLINT, SQL_CVT_SMALLINT},
    {SQL_FLOAT, SQL_CVT_FLOAT},
    {SQL_REAL, SQL_CVT_REAL},
    {SQL_DOUBLE, SQL_CVT_DOUBLE},
    {SQL_VARCHAR, SQL_CVT_VARCHAR},
    {SQL_LONGVARCHAR, SQL_CVT_LONGVARCHAR},
    {SQL_BINARY, SQL_CVT_BINARY},
    {SQL_VARBINARY, SQL_CVT_VARBINARY},
    {SQL_BIT, SQL_CVT_BIT},
    {SQL_TINYINT, SQL_CVT_TINYINT},
    {SQL_BIGINT, SQL_CVT_BIGINT},
    {SQL_DATE, SQL_CVT_DATE},
    {SQL_TYPE_DATE, SQL_CVT_DATE},
    {SQL_TIME, SQL_CVT_TIME},
    {SQL_TYPE_TIME, SQL_CVT_TIME},
    {SQL_TIMESTAMP, SQL_CVT_TIMESTAMP},
    {SQL_TYPE_TIMESTAMP, SQL_CVT_TIMESTAMP},
    {SQL_LONGVARBINARY, SQL_CVT_LONGVARBINARY},
    {SQL_INTERVAL_YEAR, SQL_CVT_INTERVAL_YEAR_MONTH},
    {SQL_INTERVAL_MONTH, SQL_CVT_INTERVAL_YEAR_MONTH},
    {SQL_INTERVAL_YEAR_TO_MONTH, SQL_CVT_INTERVAL_YEAR_MONTH},
    {SQL_INTERVAL_DAY, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_INTERVAL_HOUR, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_INTERVAL_MINUTE, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_INTERVAL_SECOND, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_INTERVAL_DAY_TO_HOUR, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_INTERVAL_DAY_TO_MINUTE, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_INTERVAL_DAY_TO_SECOND, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_INTERVAL_HOUR_TO_MINUTE, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_INTERVAL_HOUR_TO_SECOND, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_INTERVAL_MINUTE_TO_SECOND, SQL_CVT_INTERVAL_DAY_TIME},
    {SQL_WCHAR, SQL_CVT_WCHAR},
    {SQL_WLONGVARCHAR, SQL_CVT_WLONGVARCHAR},
    {SQL_WVARCHAR, SQL_CVT_WVARCHAR},
    {SQL_GUID, SQL_CVT_GUID},
};

// The targets each source type may convert to, as a mask of conversion bits.
const uint32_t AEUTILS_CVT_FROM_CHAR = 0x1FFFFFF;
// Long text reaches the same targets as short text except SQL_CVT_BINARY, SQL_CVT_VARBINARY and
// SQL_CVT_LONGVARBINARY, together 0x40C00.
const uint32_t AEUTILS_CVT_FROM_LONG_CHAR = 0x1FBF3FF;
// Lacks three bits that the next mask has, 0x1C00 in all: SQL_CVT_BINARY, SQL_CVT_VARBINARY and
// SQL_CVT_BIT. Dates and times are out of reach for both.
const uint32_t AEUTILS_CVT_FROM_EXACT = 0xF863FF;
const uint32_t AEUTILS_CVT_FROM_NUMBER = 0xF87FFF;
// Compared with the number mask, a bit loses the two interval groups (0x180000) and gains
// SQL_CVT_LONGVARBINARY (0x40000).
const uint32_t AEUTILS_CVT_FROM_BIT = 0xE47FFF;
// A date converts to a date (0x8000) or a timestamp (0x20000), but not to a time (0x10000).
const uint32_t AEUTILS_CVT_FROM_DATE = 0xE28F01;
const uint32_t AEUTILS_CVT_FROM_TIME = 0xE30F01;
// The union of the date and time masks: a timestamp can give up either half.
const uint32_t AEUTILS_CVT_FROM_TIMESTAMP = 0xE38F01;
// Intervals reach integers and exact numbers but not FLOAT, REAL or DOUBLE (0xE0). This mask and
// the day-time one differ just in the interval bit, 0x80000 against 0x100000, so neither kind of
// interval converts to the other.
const uint32_t AEUTILS_CVT_FROM_YEAR_MONTH = 0xE86F1F;
const uint32_t AEUTILS_CVT_FROM_DAY_TIME = 0xF06F1F;
const uint32_t AEUTILS_CVT_FROM_GUID = 0x1E00F01;
// Has no SQL_CVT_GUID bit, whereas the GUID mask has SQL_CVT_BINARY: a GUID converts to binary,
// but not back.
const uint32_t AEUTILS_CVT_FROM_BINARY = 0xE40F01;

struct AEUtilsSourceMask
{
    int16_t m_sqlType;
    uint32_t m_mask;
};

// Lists the same types as kAEUtilsTypeBits. A new type needs an entry in both tables, here to be a
// source and there to be a target; with one missing, IsConversionLegal throws for that role.
const AEUtilsSourceMask kAEUtilsSourceMasks[] = {
    {SQL_CHAR, AEUTILS_CVT_FROM_CHAR},
    {SQL_VARCHAR, AEUTILS_CVT_FROM_CHAR},
    {SQL_WCHAR, AEUTILS_CVT_FROM_CHAR},
    {SQL_WVARCHAR, AEUTILS_CVT_FROM_CHAR},
    {SQL_LONGVARCHAR, AEUTILS_CVT_FROM_LONG_CHAR},
    {SQL_WLONGVARCHAR, AEUTILS_CVT_FROM_LONG_CHAR},
    {SQL_NUMERIC, AEUTILS_CVT_FROM_EXACT},
    {SQL_DECIMAL, AEUTILS_CVT_FROM_EXACT},
    {SQL_INTEGER, AEUTILS_CVT_FROM_NUMBER},
    {SQL_SMALLINT, AEUTILS_CVT_FROM_NUMBER},
    {SQL_FLOAT, AEUTILS_CVT_FROM_NUMBER},
    {SQL_REAL, AEUTILS_CVT_FROM_NUMBER},
    {SQL_DOUBLE, AEUTILS_CVT_FROM_NUMBER},
    {SQL_TINYINT, AEUTILS_CVT_FROM_NUMBER},
    {SQL_BIGINT, AEUTILS_CVT_FROM_NUMBER},
    {SQL_BIT, AEUTILS_CVT_FROM_BIT},
    {SQL_DATE, AEUTILS_CVT_FROM_DATE},
    {SQL_TYPE_DATE, AEUTILS_CVT_FROM_DATE},
    {SQL_TIME, AEUTILS_CVT_FROM_TIME},
    {SQL_TYPE_TIME, AEUTILS_CVT_FROM_TIME},
    {SQL_TIMESTAMP, AEUTILS_CVT_FROM_TIMESTAMP},
    {SQL_TYPE_TIMESTAMP, AEUTILS_CVT_FROM_TIMESTAMP},
    {SQL_INTERVAL_YEAR, AEUTILS_CVT_FROM_YEAR_MONTH},
    {SQL_INTERVAL_MONTH, AEUTILS_CVT_FROM_YEAR_MONTH},
    {SQL_INTERVAL_YEAR_TO_MONTH, AEUTILS_CVT_FROM_YEAR_MONTH},
    {SQL_INTERVAL_DAY, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_INTERVAL_HOUR, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_INTERVAL_MINUTE, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_INTERVAL_SECOND, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_INTERVAL_DAY_TO_HOUR, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_INTERVAL_DAY_TO_MINUTE, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_INTERVAL_DAY_TO_SECOND, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_INTERVAL_HOUR_TO_MINUTE, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_INTERVAL_HOUR_TO_SECOND, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_INTERVAL_MINUTE_TO_SECOND, AEUTILS_CVT_FROM_DAY_TIME},
    {SQL_GUID, AEUTILS_CVT_FROM_GUID},
    {SQL_BINARY, AEUTILS_CVT_FROM_BINARY},
    {SQL_VARBINARY, AEUTILS_CVT_FROM_BINARY},
    {SQL_LONGVARBINARY, AEUTILS_CVT_FROM_BINARY},
};

struct AEUtilsComparisonOp
{
    PSNonTerminalType m_parserType;
    SEComparisonType m_comparison;
};

const AEUtilsComparisonOp kAEUtilsComparisonOps[] = {
    {PS_NT_EQUALS_OP, SE_COMP_EQUAL},    {PS_NT_NOT_EQUALS_OP, SE_COMP_NOT_EQUAL},
    {PS_NT_GREATER_THAN_OP, SE_COMP_GT}, {PS_NT_GREATER_THAN_OR_EQUALS_OP, SE_COMP_GE},
    {PS_NT_LESS_THAN_OP, SE_COMP_LT},    {PS_NT_LESS_THAN_OR_EQUALS_OP, SE_COMP_LE},
};

// Reports a type absent from a lookup table. The line number comes from the caller, because
// __LINE__ written here would name this helper instead.
[[noreturn]] void ThrowInvalidSqlDataType(int16_t in_sqlType, int in_line)
{
    std::vector<varav_wstring> params;
    // The parameters go in the order type name, source, line.
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType));
    params.push_back(varav_wstring(AEUTILS_SOURCE));
    params.push_back(varav_wstring(std::to_string(in_line).c_str()));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE), params);
}

// Returns a pointer so that null can mean an unlisted type, which differs from a listed type with
// an empty mask.
const uint32_t* FindSourceMask(int16_t in_sqlType)
{
    for (const AEUtilsSourceMask& entry : kAEUtilsSourceMasks)
    {
        if (entry.m_sqlType == in_sqlType)
        {
            return &entry.m_mask;
        }
    }
    return nullptr;
}

// Null and empty text are treated alike in names and properties: either means that the part was
// not given.
bool IsEmptyText(const varav_wstring& in_text)
{
    return in_text.IsNull() || (0 == in_text.GetLength());
}

// A connection property's text, empty when it is absent or not text.
varav_wstring ReadTextProperty(DSIExtDataEngineContext* in_context, Varav::DSI::DSIConnPropertyKey in_key)
{
    AttributeData* value = in_context->GetProperty(in_key);
    if ((nullptr == value) || (Varav::Support::ATTR_WSTRING != value->GetType()))
    {
        return varav_wstring(L"");
    }
    return value->GetWStringValue();
}

// A connection property's number, 0 when it is absent or not a number.
int64_t ReadNumberProperty(DSIExtDataEngineContext* in_context, Varav::DSI::DSIConnPropertyKey in_key)
{
    AttributeData* value = in_context->GetProperty(in_key);
    if (nullptr == value)
    {
        return 0;
    }
    // The stored number has a getter for each width, so the type is matched before reading; each
    // result is widened to 64 bits.
    switch (value->GetType())
    {
    case Varav::Support::ATTR_INT16:
        return value->GetInt16Value();
    case Varav::Support::ATTR_UINT16:
        return value->GetUInt16Value();
    case Varav::Support::ATTR_INT32:
        return value->GetInt32Value();
    case Varav::Support::ATTR_UINT32:
        return value->GetUInt32Value();
    case Varav::Support::ATTR_INT_NATIVE:
        return value->GetIntNativeValue();
    case Varav::Support::ATTR_UINT_NATIVE:
        return static_cast<int64_t>(value->GetUIntNativeValue());
    default:
        return 0;
    }
}

} // namespace

// What is neither narrow nor wide character data gets the long binary type, so a caller with a
// number has to sort it out beforehand.
int16_t AEUtils::LongTypeOfKind(const SqlTypeMetadata& in_metadata)
{
    return in_metadata.IsCharacterType()       ? SQL_LONGVARCHAR
           : in_metadata.IsWideCharacterType() ? SQL_WLONGVARCHAR
                                               : SQL_LONGVARBINARY;
}

// SQL_BIT is named separately and counts as a number here, beside the integer, exact and
// approximate groups.
bool AEUtils::IsTypeNumeric(const SqlTypeMetadata& in_metadata)
{
    return in_metadata.IsIntegerType() || in_metadata.IsExactNumericType() ||
           in_metadata.IsApproximateNumericType() || (SQL_BIT == in_metadata.GetSqlType());
}

// An integer result is unsigned only when both operands are: unsigned with signed gives signed.
// For a result type that isn't an integer the answer is true, whatever the operands.
bool AEUtils::IsCoercedTypeUnsigned(int16_t in_sqlType, bool in_isLeftUnsigned, bool in_isRightUnsigned)
{
    if (SqlDataTypeUtilities::GetInstance().IsIntegerType(in_sqlType))
    {
        return in_isLeftUnsigned && in_isRightUnsigned;
    }
    return true;
}

int16_t AEUtils::ComputeTypeUsingPrecedence(int16_t in_first, int16_t in_second)
{
    // The common case (the values of a list of one type) needs no ranking: the answer is the
    // type either way.
    if (in_first == in_second)
    {
        return in_first;
    }
    // The first table entry equal to either type wins, so the order of the arguments doesn't
    // matter here. INTEGER with DOUBLE gives DOUBLE, and VARCHAR with INTEGER gives INTEGER, since
    // the short character types rank last.
    for (int16_t sqlType : kAEUtilsTypePrecedence)
    {
        if ((sqlType == in_first) || (sqlType == in_second))
        {
            return sqlType;
        }
    }
    // Reached when neither type is ranked, as with CHAR and BINARY; here the argument order
    // decides. If just one is unranked, the loop has already chosen the other: CHAR with VARCHAR
    // gives VARCHAR.
    return in_first;
}

// Throws for an unlisted type instead of returning 0, which would read as a type nothing converts
// to.
uint32_t AEUtils::SqlTypeToBitMask(int16_t in_sqlType)
{
    for (const AEUtilsTypeBit& entry : kAEUtilsTypeBits)
    {
        if (entry.m_sqlType == in_sqlType)
        {
            return entry.m_bit;
        }
    }
    ThrowInvalidSqlDataType(in_sqlType, __LINE__);
}

// Tells whether a source type may convert to a target. DATE to TIME is 0xE28F01 & 0x10000, which
// is 0 and so illegal; TIMESTAMP to TIME is 0xE38F01 & 0x10000, which isn't 0 and so legal.
bool AEUtils::IsConversionLegal(int16_t in_sourceType, int16_t in_targetType)
{
    const uint32_t* sourceMask = FindSourceMask(in_sourceType);
    if (nullptr == sourceMask)
    {
        // An unlisted type still converts to itself. With a different target there is nothing to
        // look up, so it throws and doesn't answer false.
        if (in_sourceType == in_targetType)
        {
            return true;
        }
        ThrowInvalidSqlDataType(in_sourceType, __LINE__);
    }
    return 0 != (*sourceMask & SqlTypeToBitMask(in_targetType));
}

// True for ?, -? and -(-?), but not for ? + 1, where the parameter is only part of the value. A
// null node gives false.
bool AEUtils::IsDynamicParameter(const AENode* in_node)
{
    if (nullptr == in_node)
    {
        return false;
    }
    if (AE_NT_PARAMETER == in_node->GetNodeType())
    {
        return true;
    }
    // A parameter under any number of minus signs is still one value with no type of its own.
    const AENode* node = in_node;
    // The child count is tested because a minus node without an operand has nothing to step into;
    // the loop then ends on that node and the answer is false.
    while ((AE_NT_NEGATE == node->GetNodeType()) && (0 < node->GetChildCount()))
    {
        node = node->GetChild(0);
        if (nullptr == node)
        {
            return false;
        }
    }
    return AE_NT_PARAMETER == node->GetNodeType();
}

// Follows the places from which an expression takes its value down to its parameters and asks each
// one. It is true when at least one such value exists and each that isn't NULL qualifies; a single
// value with a type of its own, such as a literal, makes the whole false.
bool AEUtils::HasStandInType(AENode* in_node)
{
    // Nested CASE, COALESCE and minus nodes recurse, so the stack is checked on each entry.
    SECheckStackLeft();
    if (nullptr == in_node)
    {
        return false;
    }
    // Whether the values of a list that are not NULL all have stand-in types, one at least.
    const auto areStandInsOnly = [](AENode* in_list)
    {
        // Stays false for a list that is null, empty or made of NULLs alone, because nothing in it
        // takes its type from a parameter.
        bool found = false;
        const uint32_t count = (nullptr == in_list) ? 0 : in_list->GetChildCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            AENode* value = in_list->GetChild(i);
            if ((nullptr == value) || (AE_NT_NULL == value->GetNodeType()))
            {
                continue;
            }
            if (!HasStandInType(value))
            {
                return false;
            }
            found = true;
        }
        return found;
    };
    switch (in_node->GetNodeType())
    {
    case AE_NT_PARAMETER:
        return in_node->GetAsValueExpr()->GetAsParameter()->HasStandInType();
    case AE_NT_NEGATE:
        // A minus sign passes its operand's answer through.
        return (0 < in_node->GetChildCount()) && HasStandInType(in_node->GetChild(0));
    case AE_NT_SEARCHED_CASE:
    case AE_NT_SIMPLE_CASE:
    {
        AEValueExpr* elseClause = nullptr;
        AEValueList* clauses = nullptr;
        if (AE_NT_SEARCHED_CASE == in_node->GetNodeType())
        {
            AESearchedCase* searched = in_node->GetAsValueExpr()->GetAsSearchedCase();
            // The two CASE classes share no accessor here, so each branch fetches its ELSE and
            // WHEN list, and the code below treats both kinds alike.
            elseClause = searched->HasElseClause() ? searched->GetElseClause() : nullptr;
            clauses = searched->GetWhenClauseList();
        }
        else
        {
            AESimpleCase* simple = in_node->GetAsValueExpr()->GetAsSimpleCase();
            elseClause = simple->HasElseClause() ? simple->GetElseClause() : nullptr;
            clauses = simple->GetWhenClauseList();
        }
        bool found = false;
        const uint32_t count = (nullptr == clauses) ? 0 : clauses->GetChildCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            // Child 1 of a WHEN clause is its result. Only results feed the value of the CASE, so
            // what child 0 holds has no bearing on the answer.
            AENode* result = clauses->GetElement(i)->GetChild(1);
            if ((nullptr == result) || (AE_NT_NULL == result->GetNodeType()))
            {
                continue;
            }
            if (!HasStandInType(result))
            {
                return false;
            }
            found = true;
        }
        // ELSE follows the same rule as the WHEN results: an absent or NULL one is passed over.
        // With a qualifying parameter, CASE WHEN c THEN ? ELSE NULL END is true, and with ELSE 1
        // it is false.
        if ((nullptr != elseClause) && (AE_NT_NULL != elseClause->GetNodeType()))
        {
            if (!HasStandInType(elseClause))
            {
                return false;
            }
            found = true;
        }
        return found;
    }
    case AE_NT_COALESCE:
    {
        // As the CASE it abbreviates: its arguments are its results.
        return areStandInsOnly(in_node->GetChild(0));
    }
    case AE_NT_NULLIF:
    {
        AEValueExpr* value = in_node->GetAsValueExpr()->GetAsNullIf()->GetValue();
        // NULLIF gives its first operand or NULL, so the second operand has no say. A literal NULL
        // as the first gives false, as in the lists above.
        return (AE_NT_NULL != value->GetNodeType()) && HasStandInType(value);
    }
    case AE_NT_SCALAR_FN:
    {
        // IFNULL passes its arguments on as COALESCE does.
        AEScalarFn* function = in_node->GetAsValueExpr()->GetAsScalarFn();
        AEValueList* arguments = function->GetArguments();
        // Other scalar functions are answered with false even when each argument is a parameter.
        return (SE_SCALAR_FN_IFNULL == function->GetScalarFnID()) && areStandInsOnly(arguments);
    }
    default:
        return false;
    }
}

// Searches from in_root, which can itself be the match, and visits parents before children, so the
// outermost match on the first matching path is returned. Null means not found.
AENode* AEUtils::FindNextAENodeOfType(AENode* in_root, AENodeType in_type)
{
    // AETreeWalker throws on a null root; this lets callers search an optional sub-tree.
    if (nullptr == in_root)
    {
        return nullptr;
    }
    AETreeWalker walker(in_root);
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        if ((nullptr != node) && (in_type == node->GetNodeType()))
        {
            return node;
        }
    }
    return nullptr;
}

// True when the tree holds a table node that in_table recognises as the same data engine table.
// Sub-queries are searched too, as the walk skips nothing. in_table must not be null.
bool AEUtils::ReadsDataEngineTable(AENode* in_root, const AETable* in_table)
{
    if (nullptr == in_root)
    {
        return false;
    }
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if ((AE_NT_TABLE == node->GetNodeType()) &&
            in_table->IsSameDataEngineTable(node->GetAsRelationalExpr()->GetAsTable()))
        {
            return true;
        }
    }
    return false;
}

PSParseNode* AEUtils::FindNextParseNodeOfType(PSParseNode* in_root, PSDataType in_type,
                                              const varav_wstring& in_name)
{
    if (nullptr == in_root)
    {
        return nullptr;
    }
    PSTreeWalker walker(in_root);
    while (walker.HasMore())
    {
        PSParseNode* node = walker.GetNext();
        if ((nullptr == node) || (in_type != node->GetDataType()))
        {
            continue;
        }
        // The name is compared for identifiers only; for another data type the first node of that
        // type matches and in_name is ignored.
        if ((PS_DT_IDENTIFIER != in_type) || (node->ToString() == in_name))
        {
            return node;
        }
    }
    return nullptr;
}

AutoPtr<SqlTypeMetadata> AEUtils::CloneMetadata(const SqlTypeMetadata& in_source)
{
    // The copy keeps the source's sign: MAX of an unsigned column, a scalar sub-query over one
    // and ABS of one all describe the same unsigned values.
    AutoPtr<SqlTypeMetadata> copy = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        in_source.GetSqlType(), in_source.IsUnsigned());
    // These attributes are copied one by one, so a further attribute that clones should keep needs
    // its own line.
    copy->SetLengthOrIntervalPrecision(in_source.GetLengthOrIntervalPrecision());
    copy->SetScale(in_source.GetScale());
    copy->SetPrecision(in_source.GetPrecision());
    copy->SetEncoding(in_source.GetEncoding());
    copy->SetOctetLength(in_source.GetOctetLength());
    return copy;
}

// Compares type, sign, precision, scale and both lengths. The encoding, which CloneMetadata does
// copy, is left out, so two types that differ in it alone still count as the same.
bool AEUtils::IsSameValueType(const SqlTypeMetadata& in_left, const SqlTypeMetadata& in_right)
{
    return (in_left.GetSqlType() == in_right.GetSqlType()) &&
           (in_left.IsUnsigned() == in_right.IsUnsigned()) &&
           (in_left.GetPrecision() == in_right.GetPrecision()) && (in_left.GetScale() == in_right.GetScale()) &&
           (in_left.GetLengthOrIntervalPrecision() == in_right.GetLengthOrIntervalPrecision()) &&
           (in_left.GetOctetLength() == in_right.GetOctetLength());
}

// Carries over length, nullability and collation data, not the names or the SQL type, which stay
// as the target has them.
void AEUtils::CopyColMetadata(const DSIColumnMetadata& in_source, DSIColumnMetadata& io_target)
{
    io_target.m_columnLength = in_source.m_columnLength;
    io_target.m_nullable = in_source.m_nullable;
    io_target.m_collatingCoercibility = in_source.m_collatingCoercibility;
    // Source and target may be one object, and then there is no collation to copy.
    if (&in_source != &io_target)
    {
        io_target.m_collation = in_source.m_collation;
    }
}

void AEUtils::CopyColMetadata(IColumn* in_source, DSIColumnMetadata* io_target)
{
    if ((nullptr == in_source) || (nullptr == io_target))
    {
        SETHROW_INVALID_ARG_IN(AEUTILS_SOURCE);
    }
    io_target->m_columnLength = in_source->GetColumnSize();
    io_target->m_nullable = in_source->IsNullable();
    io_target->m_collatingCoercibility = in_source->GetCollatingCoercibility();
    // The collation is taken from the column's metadata object. When the column has none, the
    // target keeps its collation while the other three fields have already changed.
    DSIColumnMetadata* sourceMetadata = in_source->GetColumnMetadata();
    if ((nullptr != sourceMetadata) && (sourceMetadata != io_target))
    {
        io_target->m_collation = sourceMetadata->m_collation;
    }
}

// Joins the parts that are present with dots: catalog c, schema s and table t give c.s.t, without
// a catalog s.t, and the table alone t.
varav_wstring AEUtils::GetQualifier(const AEQTableName& in_name)
{
    std::wstring text;
    if (!IsEmptyText(in_name.m_catalog))
    {
        text += in_name.m_catalog.GetAsPlatformWString();
        text += L".";
    }
    if (!IsEmptyText(in_name.m_schema))
    {
        text += in_name.m_schema.GetAsPlatformWString();
        text += L".";
    }
    else if (!text.empty())
    {
        // A catalog without a schema keeps the empty place, as in c..t; with one dot the catalog
        // would read as a schema.
        text += L".";
    }
    if (!IsEmptyText(in_name.m_table))
    {
        text += in_name.m_table.GetAsPlatformWString();
    }
    return varav_wstring(text.c_str());
}

// The column name is required, the qualifier optional: x alone stays x, and with table t and
// catalog c it becomes c..t.x.
varav_wstring AEUtils::GetQColString(const AEQColumnName& in_name)
{
    if (IsEmptyText(in_name.m_column))
    {
        SETHROW_INVALID_ARG_IN(AEUTILS_SOURCE);
    }
    std::wstring text = GetQualifier(in_name.m_qTableName).GetAsPlatformWString();
    if (!text.empty())
    {
        text += L".";
    }
    text += in_name.m_column.GetAsPlatformWString();
    return varav_wstring(text.c_str());
}

// Collects the four name parts from the column and leaves the joining to the overload above, which
// throws if the column has no name.
varav_wstring AEUtils::GetQColString(IColumn* in_column)
{
    if (nullptr == in_column)
    {
        SETHROW_INVALID_ARG_IN(AEUTILS_SOURCE);
    }
    AEQColumnName name;
    in_column->GetCatalogName(name.m_qTableName.m_catalog);
    in_column->GetSchemaName(name.m_qTableName.m_schema);
    in_column->GetTableName(name.m_qTableName.m_table);
    in_column->GetName(name.m_column);
    return GetQColString(name);
}

// Removes one character from each end, and only when both ends carry it: 'ab' in quotes becomes
// ab, while a text with a quote at one end comes back unchanged. in_char must be exactly one code
// point, otherwise the text is returned as it is.
varav_wstring AEUtils::StripCharFromEnds(const varav_wstring& in_text, const varav_wstring& in_char)
{
    // Compared code point by code point in place: a literal's text is not copied to be looked at.
    if (in_text.IsNull() || in_char.IsNull() || (1 != in_char.GetLengthInCodePoints()))
    {
        return in_text;
    }
    const int32_t ch = in_char.Char32At(0);
    const int length = in_text.GetLength();
    if ((0 == length) || (in_text.Char32At(0) != ch))
    {
        return in_text;
    }
    const int afterFirst = in_text.MoveIndex32(0, 1);
    // The text is nothing but the one character, which can't be both the opening and the closing
    // one; the result is empty.
    if (afterFirst >= length)
    {
        return varav_wstring(L"");
    }
    // Stepping back by a code point finds the start of the last character even when it takes two
    // units.
    const int last = in_text.MoveIndex32(length, -1);
    if (in_text.Char32At(last) == ch)
    {
        // For 'ab' with its quotes the length is 4, afterFirst is 1 and last is 3, so two units
        // are taken from index 1.
        return in_text.Substr(afterFirst, last - afterFirst);
    }
    return in_text;
}

// Reads a column reference whose four children are, in order, catalog, schema, table and column.
// Another number of children is a malformed parse tree.
void AEUtils::GetColumnNames(PSParseNode* in_node, AEQColumnName& out_name)
{
    if ((nullptr == in_node) || (4 != in_node->GetChildCount()))
    {
        throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                          SEPlaceParams("GetColumnNames", AEUTILS_SOURCE, __LINE__));
    }
    varav_wstring parts[3];
    for (uint32_t i = 0; i < 3; ++i)
    {
        PSParseNode* child = in_node->GetChild(i);
        // A part that is absent or no identifier becomes empty text, not null.
        parts[i] = ((nullptr != child) && (PS_DT_IDENTIFIER == child->GetDataType())) ? child->ToString()
                                                                                      : varav_wstring(L"");
    }
    varav_wstring column(L"");
    PSParseNode* columnNode = in_node->GetChild(3);
    if (nullptr != columnNode)
    {
        if (PS_DT_IDENTIFIER == columnNode->GetDataType())
        {
            column = columnNode->ToString();
        }
        else if ((PS_DT_FLAG == columnNode->GetDataType()) && !IsEmptyText(parts[2]))
        {
            // A flag in the column's place, with a table before it, stands for t.*; without a
            // table the column stays empty.
            column = varav_wstring(L"*");
        }
    }
    // The result is written at the end, so a malformed node leaves out_name as it was.
    out_name.m_qTableName.m_catalog = parts[0];
    out_name.m_qTableName.m_schema = parts[1];
    out_name.m_qTableName.m_table = parts[2];
    out_name.m_column = column;
}

// Fits a parsed catalog and schema to what the data source supports, and may fill in the current
// catalog. Null parts come back as empty text. The arguments are written only at the end, so an
// exception leaves them unchanged.
void AEUtils::AdjustCatalogAndSchema(DSIExtDataEngineContext* in_context, varav_wstring& io_catalog,
                                     varav_wstring& io_schema, bool in_useDefaultCatalog)
{
    if (nullptr == in_context)
    {
        SETHROW_INVALID_ARG_IN(AEUTILS_SOURCE);
    }
    const bool hasCatalogs =
        (varav_wstring(L"Y") == ReadTextProperty(in_context, Varav::DSI::DSI_CONN_CATALOG_NAME));
    varav_wstring catalog = io_catalog.IsNull() ? varav_wstring(L"") : io_catalog;
    varav_wstring schema = io_schema.IsNull() ? varav_wstring(L"") : io_schema;
    if (!IsEmptyText(catalog) && !hasCatalogs)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_CATALOG_NOT_SUPPORTED));
    }
    // With no schema term the source has no schemas, yet a two-part name such as a.t has been
    // parsed with a as the schema.
    if (!IsEmptyText(schema) && IsEmptyText(ReadTextProperty(in_context, Varav::DSI::DSI_CONN_SCHEMA_TERM)))
    {
        // The name can be read another way only if the catalog place is free and catalogs exist;
        // otherwise it is an error.
        if (!IsEmptyText(catalog) || !hasCatalogs)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_SCHEMA_NOT_SUPPORTED));
        }
        // Moves the qualifier into the catalog's place, so a.t now means table t in catalog a.
        catalog = schema;
        schema = varav_wstring(L"");
    }
    // Runs after the move above, so a catalog the statement names takes precedence over the
    // current one.
    if (in_useDefaultCatalog && IsEmptyText(catalog) && hasCatalogs)
    {
        const varav_wstring current = ReadTextProperty(in_context, Varav::DSI::DSI_CONN_CURRENT_CATALOG);
        if (!IsEmptyText(current))
        {
            catalog = current;
        }
    }
    io_catalog = catalog;
    io_schema = schema;
}

// Throws when either the data source or the connection's access mode is read-only. An absent
// property reads as empty text or 0, and neither of these blocks the operation.
void AEUtils::CheckReadOnly(DSIExtDataEngineContext* in_context, const varav_wstring& in_objectName)
{
    if (nullptr == in_context)
    {
        SETHROW_INVALID_ARG_IN(AEUTILS_SOURCE);
    }
    if ((varav_wstring(L"Y") == ReadTextProperty(in_context, Varav::DSI::DSI_CONN_DATA_SOURCE_READ_ONLY)) ||
        (SQL_MODE_READ_ONLY == ReadNumberProperty(in_context, Varav::DSI::DSI_CONN_ACCESS_MODE)))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_OP_DRIVER_READ_ONLY),
                                  std::vector<varav_wstring>{in_objectName});
    }
}

// Accepts just the six operators in the table; another parse node type is the caller's mistake and
// throws.
SEComparisonType AEUtils::TranslatePTComparisonType(PSNonTerminalType in_type)
{
    for (const AEUtilsComparisonOp& entry : kAEUtilsComparisonOps)
    {
        if (entry.m_parserType == in_type)
        {
            return entry.m_comparison;
        }
    }
    SETHROW_INVALID_ARG_IN(AEUTILS_SOURCE);
}

// Only ALL and ANY have a translation; another flag throws as a bad argument.
SEQuantifierType AEUtils::TranslatePTQuantifierFlag(PSFlagValue in_flag)
{
    switch (in_flag)
    {
    case PS_FLAG_ALL:
        return SE_QUANT_ALL;
    case PS_FLAG_ANY:
        return SE_QUANT_ANY;
    default:
        SETHROW_INVALID_ARG_IN(AEUTILS_SOURCE);
    }
}

// Reads the optional ALL or DISTINCT at the given child. A missing node, a missing child or a
// null-typed child means ALL, SQL's default.
SESetQuantifier AEUtils::GetSetQuantifier(PSParseNode* in_node, uint32_t in_child)
{
    PSParseNode* child = (nullptr == in_node) ? nullptr : in_node->GetChild(in_child);
    if ((nullptr == child) || (PS_DT_NULL == child->GetDataType()))
    {
        return SE_SET_QUANTIFIER_ALL;
    }
    if (PS_DT_FLAG == child->GetDataType())
    {
        if (PS_FLAG_ALL == child->GetFlagValue())
        {
            return SE_SET_QUANTIFIER_ALL;
        }
        if (PS_FLAG_DISTINCT == child->GetFlagValue())
        {
            return SE_SET_QUANTIFIER_DISTINCT;
        }
    }
    // Reached for a child that is present but is no flag, or is a flag other than these two; it
    // isn't taken as the default.
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                      SEPlaceParams("GetSetQuantifier", AEUTILS_SOURCE, __LINE__));
}

// The reverse direction, from enum to SQL keyword. A value outside the two is a logic error of the
// engine, not of the statement.
varav_wstring AEUtils::GetSetQuantifierString(SESetQuantifier in_quantifier)
{
    switch (in_quantifier)
    {
    case SE_SET_QUANTIFIER_ALL:
        return varav_wstring(SE_ALL_STR);
    case SE_SET_QUANTIFIER_DISTINCT:
        return varav_wstring(SE_DISTINCT_STR);
    default:
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEUTILS_SOURCE, __LINE__));
    }
}
