/*
 * Implements the parse-tree node for an interval literal, keeping its text, its kind and two
 * precisions exactly as the creator passed them. The kind is translated into a readable label by
 * IntervalName, which only the log output uses. Visiting and cloning work on the node as a whole.
 */
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"

#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

// Returns string literals, which live as long as the program, so nobody frees the result.
// PSLiteralType is also used for ordinary literals; a kind without a case here yields an empty
// label instead of an error, so logging does not fail on it.
const char* IntervalName(PSLiteralType in_kind)
{
    switch (in_kind)
    {
    case PS_LT_INTERVAL_YEAR:
        return "Year Interval";
    case PS_LT_INTERVAL_YEAR_TO_MONTH:
        return "Year-Month Interval";
    case PS_LT_INTERVAL_MONTH:
        return "Month Interval";
    case PS_LT_INTERVAL_DAY:
        return "Day Interval";
    case PS_LT_INTERVAL_DAY_TO_HOUR:
        return "Day-Hour Interval";
    case PS_LT_INTERVAL_DAY_TO_MINUTE:
        return "Day-Minute Interval";
    case PS_LT_INTERVAL_DAY_TO_SECOND:
        return "Day-Second Interval";
    case PS_LT_INTERVAL_HOUR:
        return "Hour Interval";
    case PS_LT_INTERVAL_HOUR_TO_MINUTE:
        return "Hour-Minute Interval";
    case PS_LT_INTERVAL_HOUR_TO_SECOND:
        return "Hour-Second Interval";
    case PS_LT_INTERVAL_MINUTE:
        return "Minute Interval";
    case PS_LT_INTERVAL_MINUTE_TO_SECOND:
        return "Minute-Second Interval";
    case PS_LT_INTERVAL_SECOND:
        return "Second Interval";
    default:
        return "";
    }
}

} // namespace

PSIntervalLiteralParseNode::PSIntervalLiteralParseNode(PSLiteralType in_kind, const varav_wstring& in_text,
                                                       uint32_t in_leadingPrecision,
                                                       uint32_t in_fractionalPrecision)
    : m_kind(in_kind), m_leadingPrecision(in_leadingPrecision), m_fractionalPrecision(in_fractionalPrecision)
{
    m_text = in_text;
}

PSIntervalLiteralParseNode::~PSIntervalLiteralParseNode() {}

void PSIntervalLiteralParseNode::AcceptVisitor(IParseTreeVisitor& in_visitor)
{
    in_visitor.VisitIntervalLiteralParseNode(this);
}

// For PS_LT_INTERVAL_YEAR_TO_MONTH the result is "PS_DT_INTERVAL_LITERAL: ", the literal's text,
// then "; Year-Month Interval". The precisions are not logged. With an empty label the line simply
// ends after "; ".
varav_wstring PSIntervalLiteralParseNode::GetLogString() const
{
    varav_wstring text(PS_DT_INTERVAL_LITERAL_STR);
    text += varav_wstring(": ");
    text += ToString();
    text += varav_wstring("; ");
    text += varav_wstring(IntervalName(m_kind));
    return text;
}

PSParseNode* PSIntervalLiteralParseNode::Clone() const
{
    return new PSIntervalLiteralParseNode(*this);
}

} // namespace SQLEngine
} // namespace Varav
