/*
 * Writes scalar functions, conversions and concatenations as T-SQL, on top of PSSql92Generator.
 * Each Generate method checks the kind of its node, then appends the pieces of the text in order,
 * taking the text of operands and arguments from the general generator methods. Two lookups steer
 * the result: one decides whether a function name needs an ODBC escape, the other turns the type
 * name of a CONVERT into a T-SQL type. A node of the wrong kind or an unknown type name ends in an
 * exception, not in partial text.
 */
#include "SQLEngine/Parser/PSTransactSqlGenerator.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSSqlGeneratorSyntax.h"
#include "SQLEngine/Parser/PSSqlConstants.h"

#define PS_CHECK_SOURCE_FILE "PSTransactSqlGenerator.cpp"
#include "PSGeneratorChecks.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;

namespace
{

// ODBC scalar functions that T-SQL does not know by these names: written as {fn} escapes.
bool IsUnRecognizedTransactFn(const varav_wstring& in_name)
{
    // The table holds only addresses, so building it reads none of the strings; they must be
    // constructed before the first lookup, which compares their contents.
    static const varav_wstring* const s_escapedFunctions[] = {
        &PS_SF_CONCAT_STR,  &PS_SF_CURRENTDATE_STR, &PS_SF_CURRENTTIME_STR, &PS_SF_CURTIME_STR,
        &PS_SF_DAYNAME_STR, &PS_SF_DAYOFMONTH_STR,  &PS_SF_DAYOFWEEK_STR,   &PS_SF_DAYOFYEAR_STR,
        &PS_SF_HOUR_STR,    &PS_SF_LCASE_STR,       &PS_SF_LENGTH_STR,      &PS_SF_LOCATE_STR,
        &PS_SF_LOWER_STR,   &PS_SF_MINUTE_STR,      &PS_SF_MOD_STR,         &PS_SF_MONTHNAME_STR,
        &PS_SF_NOW_STR,     &PS_SF_QUARTER_STR,     &PS_SF_SECOND_STR,      &PS_SF_TRUNCATE_STR,
        &PS_SF_UCASE_STR,   &PS_SF_UPPER_STR,       &PS_SF_WEEK_STR,
    };
    // The comparison is exact, so the name is raised to upper case first: Ucase is found as UCASE.
    // An entry that is not in upper case itself would never match.
    varav_wstring name(in_name);
    name.ToUpper();
    for (const varav_wstring* escaped : s_escapedFunctions)
    {
        if (name == *escaped)
        {
            return true;
        }
    }
    return false;
}

// The T-SQL type of an ODBC type name of CONVERT, matched without regard to case.
const varav_wstring& GetMappedTransactType(const varav_wstring& in_typeName)
{
    struct TypeMapping
    {
        const char* m_odbcName;
        const varav_wstring* m_transactName;
    };
    // Several ODBC names can share one type: SQL_DATE and SQL_TYPE_DATE, the older and newer codes
    // for a date, both give PS_DATE_STR. The names on the left must be in upper case, as the
    // lookup raises the given name before comparing.
    static const TypeMapping s_typeMap[] = {
        {"SQL_CHAR", &PS_CHAR_STR},
        {"SQL_VARCHAR", &PS_VARCHAR_STR},
        {"SQL_LONGVARCHAR", &PS_LONGVARCHAR_STR},
        {"SQL_WCHAR", &PS_WCHAR_STR},
        {"SQL_WVARCHAR", &PS_WVARCHAR_STR},
        {"SQL_WLONGVARCHAR", &PS_WLONGVARCHAR_STR},
        {"SQL_BINARY", &PS_BINARY_STR},
        {"SQL_VARBINARY", &PS_VARBINARY_STR},
        {"SQL_LONGVARBINARY", &PS_LONGVARBINARY_STR},
        {"SQL_BIT", &PS_BIT_STR},
        {"SQL_DECIMAL", &PS_DECIMAL_STR},
        {"SQL_FLOAT", &PS_FLOAT_STR},
        {"SQL_GUID", &PS_GUID_STR},
        {"SQL_BIGINT", &PS_BIGINT_STR},
        {"SQL_INTEGER", &PS_INTEGER_STR},
        // An exact type stays exact.
        {"SQL_NUMERIC", &PS_NUMERIC_STR},
        {"SQL_REAL", &PS_REAL_STR},
        {"SQL_SMALLINT", &PS_SMALLINT_STR},
        {"SQL_TINYINT", &PS_TINYINT_STR},
        {"SQL_DATE", &PS_DATE_STR},
        {"SQL_TYPE_DATE", &PS_DATE_STR},
        {"SQL_TIME", &PS_TIME_STR},
        {"SQL_TYPE_TIME", &PS_TIME_STR},
        {"SQL_TIMESTAMP", &PS_TIMESTAMP_STR},
        {"SQL_TYPE_TIMESTAMP", &PS_TIMESTAMP_STR},
    };
    varav_wstring name(in_typeName);
    name.ToUpper();
    for (const TypeMapping& mapping : s_typeMap)
    {
        if (name == varav_wstring(mapping.m_odbcName))
        {
            return *mapping.m_transactName;
        }
    }
    // An unknown name is refused and not passed through, so the type written into a CONVERT is one
    // of the texts in the table. The error carries the name in upper case.
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE_SPECIFIED), {name});
}

// A length as the scanner reads it: digits only.
bool IsDigits(const varav_wstring& in_text)
{
    const int length = in_text.GetLength();
    for (int index = 0; index < length; ++index)
    {
        const uint16_t c = in_text.CodeUnitAt(index);
        if ((c < '0') || (c > '9'))
        {
            return false;
        }
    }
    // The loop finds nothing wrong with an empty text, so it is refused here: 10 passes, while -1,
    // 1e3 and the empty text do not.
    return 0 != length;
}

} // namespace

PSTransactSqlGenerator::PSTransactSqlGenerator() : PSSql92Generator(true, false) {}

PSTransactSqlGenerator::~PSTransactSqlGenerator() {}

varav_wstring PSTransactSqlGenerator::GenerateScalarFn(PSNonTerminalParseNode* in_node)
{
    if ((nullptr == in_node) || (PS_NT_SCALAR_OR_AGGR_FN != in_node->GetNonTerminalType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // Child 0 is the function node, which in turn holds the name as child 0 and the arguments as
    // child 1.
    PSNonTerminalParseNode* function = in_node->GetChild(0)->GetAsNonTerminalParseNode();
    if (PS_NT_CUSTOM_AGGR == function->GetNonTerminalType())
    {
        // A custom aggregate with its set quantifier has no T-SQL form of its own.
        return PSSql92Generator::GenerateScalarFn(in_node);
    }
    const varav_wstring name = function->GetChild(0)->ToString();
    // Decided once and used twice below, so that the opening and the closing brace of the escape
    // go together.
    const bool isEscaped = IsUnRecognizedTransactFn(name);

    varav_wstring text;
    if (isEscaped)
    {
        AddWord(text, PS_LBRACE_STR);
        AddWordWithSpace(text, PS_FN_STR);
    }
    AddWord(text, FormatFunctionName(name));
    varav_wstring upperName(name);
    upperName.ToUpper();
    // CURRENT_TIMESTAMP takes no parentheses in T-SQL, so for this name the argument child is not
    // even read. The test uses a copy in upper case, while the text above is made from the name as
    // stored.
    if (upperName != PS_SF_CURRENTTIMESTAMP_STR)
    {
        AddWord(text, PS_LPAREN_STR);
        PSParseNode* arguments = function->GetChild(1);
        // A null node means that no arguments were given; the parentheses are still written, so
        // NOW comes out as {fn NOW()}, apart from spacing.
        if (PS_DT_NULL != arguments->GetDataType())
        {
            AddWord(text, GenerateParameterList(arguments->GetAsNonTerminalParseNode()));
        }
        AddWordWithSpace(text, PS_RPAREN_STR);
    }
    if (isEscaped)
    {
        AddWordWithSpace(text, PS_RBRACE_STR);
    }
    return text;
}

varav_wstring PSTransactSqlGenerator::GenerateConvertScalarFn(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* function = in_node->GetChild(0);
    if (PS_DT_NONTERMINAL != function->GetDataType())
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // This comparison is exact: unlike the lookups above, it does not raise the name to upper case
    // first.
    if (function->GetChild(0)->ToString() != PS_SF_CONVERT_STR)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* arguments = function->GetChild(1);
    if (PS_NT_PARAMETER_LIST != arguments->GetNonTerminalType())
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The children are the value, the type name and, optionally, the length.
    const uint32_t count = arguments->GetChildCount();
    if ((2 != count) && (3 != count))
    {
        PS_THROW_INVALID_PARSE_TREE();
    }

    varav_wstring text;
    AddWordWithSpace(text, PS_SF_CONVERT_STR);
    AddWord(text, PS_LPAREN_STR);
    // ODBC puts the value first and T-SQL the type, so child 1 is written before child 0:
    // CONVERT(x, SQL_VARCHAR, 10) takes its type from child 1, its length from child 2 and last
    // its value from child 0.
    AddWord(text, GetMappedTransactType(GetChildText(arguments->GetChild(1))));
    // The length, when given, follows the type: CONVERT (varchar(10), x).
    if (3 == count)
    {
        PSParseNode* length = arguments->GetChild(2);
        if (PS_DT_NULL != length->GetDataType())
        {
            // The length is written as it is stored, so both the literal kind and the characters
            // are checked. A null node as third child counts as no length and gives the same text
            // as two children.
            if ((PS_DT_LITERAL != length->GetDataType()) || (PS_LT_USINT != length->GetLiteralType()) ||
                !IsDigits(length->ToString()))
            {
                PS_THROW_INVALID_PARSE_TREE();
            }
            AddWord(text, PS_LPAREN_STR);
            AddWord(text, length->ToString());
            AddWord(text, PS_RPAREN_STR);
        }
    }
    AddWord(text, PS_COMMA_STR);
    AddWord(text, PS_SPACE_STR);
    AddWord(text, GetChildText(arguments->GetChild(0)));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSTransactSqlGenerator::GenerateConcat(PSNonTerminalParseNode* in_node)
{
    if ((nullptr == in_node) || (PS_NT_CONCAT_SIGN != in_node->GetNonTerminalType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // "+" concatenates strings in T-SQL; the parentheses keep the grouping as written, since T-SQL
    // gives "+" one precedence for addition and concatenation.
    varav_wstring text(PS_LPAREN_STR);
    // PS_CONCAT_STR is a different constant from PS_SQL92_CONCAT_STR, the || of standard SQL: a ||
    // b becomes (a + b).
    AddWord(text, ProcessBinary(in_node, PS_CONCAT_STR));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

} // namespace SQLEngine
} // namespace Varav
