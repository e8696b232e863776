// The literals of PSSql92Generator: each written back as the parser reads it, or refused where
// its stored text would read as something else.
#include "SQLEngine/Parser/PSSql92Generator.h"

#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSSqlConstants.h"
#include "Support/NumberConverter.h"

#define PS_CHECK_SOURCE_FILE "PSSql92GeneratorLiterals.cpp"
#include "PSGeneratorChecks.h"
#include "PSSql92GeneratorHelpers.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;
using namespace Sql92GeneratorHelpers;
using Support::NumberConverter;

namespace
{

// The value of a quoted literal as stored (enclosing apostrophes kept, inner ones single), written
// back with every inner apostrophe doubled, so the value can never end the literal early.
varav_wstring QuoteStoredLiteral(const varav_wstring& in_stored, const char* in_file, int in_line)
{
    const int length = in_stored.GetLength();
    if ((length < 2) || ('\'' != in_stored.CodeUnitAt(0)) || ('\'' != in_stored.CodeUnitAt(length - 1)))
    {
        GeneratorChecks::ThrowInvalidArgument(in_file, in_line);
    }
    varav_wstring value = in_stored.Substr(1, length - 2);
    value.Replace(PS_SINGLEQUOTE_STR, PS_TWO_SINGLEQUOTE_STR);
    varav_wstring result(PS_SINGLEQUOTE_STR);
    result += value;
    result += PS_SINGLEQUOTE_STR;
    return result;
}

// The texts written as they are stored must be what the parser makes of them, so that a tree
// built or changed elsewhere (a data engine's filters) cannot put SQL of its own into the text.

// A number as the scanner reads it: digits with an optional fraction and exponent, at most one
// leading sign.
bool IsNumberText(const varav_wstring& in_text)
{
    const int length = in_text.GetLength();
    int index = 0;
    auto isSign = [&](int in_index)
    {
        return (in_index < length) &&
               (('+' == in_text.CodeUnitAt(in_index)) || ('-' == in_text.CodeUnitAt(in_index)));
    };
    auto isDigit = [&](int in_index)
    { return (in_index < length) && IsAsciiDigit(in_text.CodeUnitAt(in_index)); };
    if (isSign(index))
    {
        ++index;
    }
    int digits = 0;
    for (; isDigit(index); ++index)
    {
        ++digits;
    }
    if ((index < length) && ('.' == in_text.CodeUnitAt(index)))
    {
        for (++index; isDigit(index); ++index)
        {
            ++digits;
        }
    }
    if (0 == digits)
    {
        return false;
    }
    if ((index < length) && (('e' == in_text.CodeUnitAt(index)) || ('E' == in_text.CodeUnitAt(index))))
    {
        ++index;
        if (isSign(index))
        {
            ++index;
        }
        if (!isDigit(index))
        {
            return false;
        }
        while (isDigit(index))
        {
            ++index;
        }
    }
    return index == length;
}

} // namespace

// Literals.

varav_wstring PSSql92Generator::GenerateNullLiteral(PSLiteralParseNode* in_node)
{
    if ((nullptr == in_node) || (PS_LT_NULL != in_node->GetLiteralType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return PS_NULL_STR;
}

varav_wstring PSSql92Generator::GenerateArithmeticLiteral(PSLiteralParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const PSLiteralType kind = in_node->GetLiteralType();
    if ((PS_LT_APPROX_NUM != kind) && (PS_LT_DECIMAL != kind) && (PS_LT_USINT != kind))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // A number as the scanner reads it.
    if (!IsNumberText(in_node->ToString()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return in_node->ToString();
}

varav_wstring PSSql92Generator::GenerateDataTypeLiteral(PSLiteralParseNode* in_node)
{
    if ((nullptr == in_node) || (PS_LT_DATATYPE != in_node->GetLiteralType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // A type or field keyword.
    if (!IsRegularIdentifier(in_node->ToString()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return in_node->ToString();
}

varav_wstring PSSql92Generator::GenerateCharacterLiteral(PSLiteralParseNode* in_node)
{
    if ((nullptr == in_node) || (PS_LT_CHAR_STR != in_node->GetLiteralType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return QuoteStoredLiteral(in_node->ToString(), PS_CHECK_SOURCE_FILE, __LINE__);
}

varav_wstring PSSql92Generator::GenerateDateTimeLiteral(PSNonTerminalParseNode* in_node, int in_type,
                                                        const char* in_keyword)
{
    if (!HasType(in_node, static_cast<PSNonTerminalType>(in_type)))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The value keeps its enclosing apostrophes but its inner ones are single again: they are
    // doubled as in a character literal, so the value cannot end the literal early.
    varav_wstring text(in_keyword);
    AddWord(text, QuoteStoredLiteral(in_node->GetChild(0)->ToString(), PS_CHECK_SOURCE_FILE, __LINE__));
    return text;
}

varav_wstring PSSql92Generator::GenerateDateLiteral(PSNonTerminalParseNode* in_node)
{
    return GenerateDateTimeLiteral(in_node, PS_NT_DATE_LITERAL, "DATE ");
}

varav_wstring PSSql92Generator::GenerateTimeLiteral(PSNonTerminalParseNode* in_node)
{
    return GenerateDateTimeLiteral(in_node, PS_NT_TIME_LITERAL, "TIME ");
}

varav_wstring PSSql92Generator::GenerateTimestampLiteral(PSNonTerminalParseNode* in_node)
{
    return GenerateDateTimeLiteral(in_node, PS_NT_TIMESTAMP_LITERAL, "TIMESTAMP ");
}

namespace
{

// The interval qualifier of each literal kind: the leading field, the trailing field (none for a
// single field) and whether the seconds carry a fractional precision.
struct IntervalQualifier
{
    PSLiteralType m_kind;
    const varav_wstring* m_leading;
    const varav_wstring* m_trailing;
    bool m_hasFraction;
};

const IntervalQualifier* FindIntervalQualifier(PSLiteralType in_kind)
{
    static const IntervalQualifier s_qualifiers[] = {
        {PS_LT_INTERVAL_YEAR, &PS_YEAR_STR, nullptr, false},
        {PS_LT_INTERVAL_YEAR_TO_MONTH, &PS_YEAR_STR, &PS_MONTH_STR, false},
        {PS_LT_INTERVAL_MONTH, &PS_MONTH_STR, nullptr, false},
        {PS_LT_INTERVAL_DAY, &PS_DAY_STR, nullptr, false},
        {PS_LT_INTERVAL_DAY_TO_HOUR, &PS_DAY_STR, &PS_HOUR_STR, false},
        {PS_LT_INTERVAL_DAY_TO_MINUTE, &PS_DAY_STR, &PS_MINUTE_STR, false},
        {PS_LT_INTERVAL_DAY_TO_SECOND, &PS_DAY_STR, &PS_SECOND_STR, true},
        {PS_LT_INTERVAL_HOUR, &PS_HOUR_STR, nullptr, false},
        {PS_LT_INTERVAL_HOUR_TO_MINUTE, &PS_HOUR_STR, &PS_MINUTE_STR, false},
        {PS_LT_INTERVAL_HOUR_TO_SECOND, &PS_HOUR_STR, &PS_SECOND_STR, true},
        {PS_LT_INTERVAL_MINUTE, &PS_MINUTE_STR, nullptr, false},
        {PS_LT_INTERVAL_MINUTE_TO_SECOND, &PS_MINUTE_STR, &PS_SECOND_STR, true},
        {PS_LT_INTERVAL_SECOND, &PS_SECOND_STR, nullptr, true},
    };
    for (const IntervalQualifier& qualifier : s_qualifiers)
    {
        if (qualifier.m_kind == in_kind)
        {
            return &qualifier;
        }
    }
    return nullptr;
}

} // namespace

varav_wstring PSSql92Generator::GenerateIntervalLiteral(PSIntervalLiteralParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const IntervalQualifier* qualifier = FindIntervalQualifier(in_node->GetLiteralType());
    if (nullptr == qualifier)
    {
        PS_THROW_INVALID_OPERATION("GenerateIntervalLiteral");
    }
    const varav_wstring leading =
        NumberConverter::ConvertUInt32ToWString(in_node->GetLeadingFieldPrecision());
    const varav_wstring fraction =
        NumberConverter::ConvertUInt32ToWString(in_node->GetFractionalSecondsPrecision());

    // The value is stored without its apostrophes: inner ones are doubled, so that the value
    // cannot end the literal early.
    varav_wstring value(in_node->ToString());
    value.Replace(PS_SINGLEQUOTE_STR, PS_TWO_SINGLEQUOTE_STR);
    varav_wstring text("INTERVAL '");
    AddWord(text, value);
    AddWord(text, PS_SINGLEQUOTE_STR);
    AddWord(text, PS_SPACE_STR);

    AddWord(text, *qualifier->m_leading);
    AddWord(text, PS_LPAREN_STR);
    AddWord(text, leading);
    if ((nullptr == qualifier->m_trailing) && qualifier->m_hasFraction)
    {
        AddWordWithSpace(text, PS_COMMA_STR);
        AddWord(text, fraction);
    }
    AddWord(text, PS_RPAREN_STR);
    if (nullptr != qualifier->m_trailing)
    {
        AddWord(text, PS_SPACE_STR);
        AddWordWithSpace(text, PS_TO_STR);
        AddWord(text, *qualifier->m_trailing);
        if (qualifier->m_hasFraction)
        {
            AddWord(text, PS_LPAREN_STR);
            AddWord(text, fraction);
            AddWord(text, PS_RPAREN_STR);
        }
    }
    return text;
}

} // namespace SQLEngine
} // namespace Varav
