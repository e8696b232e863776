/*
 * Models an interval data type, such as DAY TO SECOND, with its leading and fractional precision.
 * A table indexed by the kind supplies the type code and the words of the SQL text. Both
 * constructors render that text once through UpdateString, so later changes to the kind or a
 * precision would need another call. A kind outside the table still constructs, with only
 * "INTERVAL " as its text, but GetSqlType throws for it.
 */
#include "SQLEngine/Parser/PSIntervalDataTypeParseNode.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

struct IntervalTypeInfo
{
    // Handed out unchanged by GetSqlType. Rows follow the enum and not this code: 101 is followed
    // by 107.
    int16_t m_sqlType;
    const char* m_leadingField;
    // " TO MONTH" and so on; " TO SECOND" takes the fractional precision after it.
    const char* m_end;
    // True only for the ranges that end in SECOND. SECOND alone has false here because
    // UpdateString puts its fraction inside the first parentheses.
    bool m_endTakesFraction;
};

// Indexed by PSIntervalDataType.
const IntervalTypeInfo INTERVAL_TYPES[] = {
    {101, "YEAR", "", false},          {107, "YEAR", " TO MONTH", false}, {102, "MONTH", "", false},
    {103, "DAY", "", false},           {108, "DAY", " TO HOUR", false},   {109, "DAY", " TO MINUTE", false},
    {110, "DAY", " TO SECOND", true},  {104, "HOUR", "", false},          {111, "HOUR", " TO MINUTE", false},
    {112, "HOUR", " TO SECOND", true}, {105, "MINUTE", "", false},        {113, "MINUTE", " TO SECOND", true},
    {106, "SECOND", "", false},
};

// The upper bound comes from the table's size: with 13 rows, indexes 0 to 12 are found and 13
// gives null. Callers must test for null. Reordering rows without the enum would silently give a
// kind another type's data.
const IntervalTypeInfo* FindInfo(PSIntervalDataType in_kind)
{
    const int index = static_cast<int>(in_kind);
    if ((index < 0) || (index >= static_cast<int>(sizeof(INTERVAL_TYPES) / sizeof(INTERVAL_TYPES[0]))))
    {
        return nullptr;
    }
    return &INTERVAL_TYPES[index];
}

} // namespace

PSIntervalDataTypeParseNode::PSIntervalDataTypeParseNode(PSIntervalDataType in_kind,
                                                         uint32_t in_leadingPrecision,
                                                         uint32_t in_fractionalPrecision)
    : m_kind(in_kind), m_leadingPrecision(in_leadingPrecision), m_fractionalPrecision(in_fractionalPrecision)
{
    UpdateString();
}

PSIntervalDataTypeParseNode::PSIntervalDataTypeParseNode(const PSIntervalDataTypeParseNode& in_other)
    : PSParseNode(in_other), m_kind(in_other.m_kind), m_leadingPrecision(in_other.m_leadingPrecision),
      m_fractionalPrecision(in_other.m_fractionalPrecision)
{
    // Renders the text again from the members copied above, so it matches them whatever the base
    // class copied.
    UpdateString();
}

PSIntervalDataTypeParseNode::~PSIntervalDataTypeParseNode() {}

void PSIntervalDataTypeParseNode::AcceptVisitor(IParseTreeVisitor& in_visitor)
{
    in_visitor.VisitIntervalDataTypeParseNode(this);
}

varav_wstring PSIntervalDataTypeParseNode::GetLogString() const
{
    varav_wstring text(PS_DT_INTERVAL_DATATYPE_STR);
    text += varav_wstring(": ");
    text += ToString();
    text += varav_wstring("; ");
    return text;
}

PSParseNode* PSIntervalDataTypeParseNode::Clone() const
{
    return new PSIntervalDataTypeParseNode(*this);
}

int16_t PSIntervalDataTypeParseNode::GetSqlType() const
{
    const IntervalTypeInfo* info = FindInfo(m_kind);
    if (nullptr == info)
    {
        SETHROW_INVALID_ARG();
    }
    return info->m_sqlType;
}

// Reads the kind and both precisions, so the constructors call it from their bodies, after those
// members are set.
void PSIntervalDataTypeParseNode::UpdateString()
{
    const IntervalTypeInfo* info = FindInfo(m_kind);
    std::string text("INTERVAL ");
    if (nullptr != info)
    {
        // SECOND alone writes both precisions, SECOND(p, f): a server reads SECOND(f) as a
        // leading precision, which would name another type.
        text += info->m_leadingField;
        text += "(" + std::to_string(m_leadingPrecision);
        // With precisions 2 and 6, SECOND becomes "INTERVAL SECOND(2, 6)", while DAY TO SECOND
        // becomes "INTERVAL DAY(2) TO SECOND(6)" through the branch further down. YEAR with 4
        // gives "INTERVAL YEAR(4)" and ignores the fraction.
        if (PS_IDT_SECOND == m_kind)
        {
            text += ", " + std::to_string(m_fractionalPrecision);
        }
        text += ")";
        text += info->m_end;
        if (info->m_endTakesFraction)
        {
            text += "(" + std::to_string(m_fractionalPrecision) + ")";
        }
    }
    SetString(varav_wstring(text));
}

} // namespace SQLEngine
} // namespace Varav
