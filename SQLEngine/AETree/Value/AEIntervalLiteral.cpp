/*
 * An interval literal kept as its text, its kind and a matching SQL interval type. One table ties
 * each kind to its SQL type and log text, and the constructor, logging, comparison and sizing all
 * look the kind up there. The constructor refuses empty text and unlisted kinds, then builds the
 * metadata from the two precisions; the text itself is not parsed here.
 */
#include "SQLEngine/AETree/Value/AEIntervalLiteral.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AEINTERVALLITERAL_SOURCE = "AETree/Value/AEIntervalLiteral";

// One row of the table: the parser's kind, the ODBC type code for the metadata and the wording for
// the log.
struct IntervalKindEntry
{
    PSLiteralType m_kind;
    int16_t m_sqlType;
    const char* m_logText;
};

// A new interval kind needs a row here; without one the constructor rejects it.
const IntervalKindEntry INTERVAL_KINDS[] = {
    {PS_LT_INTERVAL_YEAR, SQL_INTERVAL_YEAR, "Year Interval"},
    {PS_LT_INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL_YEAR_TO_MONTH, "Year-Month Interval"},
    {PS_LT_INTERVAL_MONTH, SQL_INTERVAL_MONTH, "Month Interval"},
    {PS_LT_INTERVAL_DAY, SQL_INTERVAL_DAY, "Day Interval"},
    {PS_LT_INTERVAL_DAY_TO_HOUR, SQL_INTERVAL_DAY_TO_HOUR, "Day-Hour Interval"},
    {PS_LT_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_MINUTE, "Day-Minute Interval"},
    {PS_LT_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_DAY_TO_SECOND, "Day-Second Interval"},
    {PS_LT_INTERVAL_HOUR, SQL_INTERVAL_HOUR, "Hour Interval"},
    {PS_LT_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_MINUTE, "Hour-Minute Interval"},
    {PS_LT_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND, "Hour-Second Interval"},
    {PS_LT_INTERVAL_MINUTE, SQL_INTERVAL_MINUTE, "Minute Interval"},
    {PS_LT_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND, "Minute-Second Interval"},
    {PS_LT_INTERVAL_SECOND, SQL_INTERVAL_SECOND, "Second Interval"},
};

// Returns a pointer into the static table, which callers must not free, or null for a kind that is
// not listed.
const IntervalKindEntry* FindIntervalKind(PSLiteralType in_kind)
{
    for (const IntervalKindEntry& entry : INTERVAL_KINDS)
    {
        if (entry.m_kind == in_kind)
        {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

AEIntervalLiteral::AEIntervalLiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value,
                                     uint32_t in_leadingPrecision, uint32_t in_fractionalPrecision)
    : m_literalType(in_literalType), m_value(in_value)
{
    if (m_value.IsNull() || (0 == m_value.GetLength()))
    {
        SETHROW_INVALID_ARG_IN(AEINTERVALLITERAL_SOURCE);
    }
    const IntervalKindEntry* kind = FindIntervalKind(m_literalType);
    if (nullptr == kind)
    {
        SETHROW_INVALID_ARG_IN(AEINTERVALLITERAL_SOURCE);
    }
    // Held by an AutoPtr until SetMetadata takes it, so an exception from the setters below does
    // not leak it.
    Support::AutoPtr<Support::SqlTypeMetadata> metadata =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(kind->m_sqlType, false);
    // For an interval type this field carries the leading precision. The fractional precision goes
    // into a signed 16-bit field and is limited first: 40000 becomes 32767, where a bare cast
    // would give -25536.
    metadata->SetLengthOrIntervalPrecision(in_leadingPrecision);
    // A precision past the field's range is refused by the metadata rather than cut short.
    metadata->SetPrecision(static_cast<int16_t>(std::min<uint32_t>(
        in_fractionalPrecision, static_cast<uint32_t>(std::numeric_limits<int16_t>::max()))));
    SetMetadata(std::move(metadata));
    // A literal takes the collation of what it meets.
    ColumnMetadata().m_collatingCoercibility = 0;
}

AEIntervalLiteral::AEIntervalLiteral(const AEIntervalLiteral& in_other)
    : AETerminalExprT<AEValueExpr>(in_other), m_literalType(in_other.m_literalType), m_value(in_other.m_value)
{
}

void AEIntervalLiteral::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitIntervalLiteral(this);
}

Support::varav_wstring AEIntervalLiteral::GetLogString() const
{
    const IntervalKindEntry* kind = FindIntervalKind(m_literalType);
    if (nullptr == kind)
    {
        SETHROW_INVALID_ARG_IN(AEINTERVALLITERAL_SOURCE);
    }
    // A day interval with the text 5 is logged as "AEIntervalLiteral: 5; Day Interval".
    return Support::varav_wstring("AEIntervalLiteral: ") + m_value + Support::varav_wstring("; ") +
           Support::varav_wstring(kind->m_logText);
}

bool AEIntervalLiteral::IsEqual(const AENode* in_other) const
{
    // The cast gives null both for a null argument and for a node of another class, so one test
    // covers the two.
    const AEIntervalLiteral* other = dynamic_cast<const AEIntervalLiteral*>(in_other);
    // The text is compared as written, so 1 and 01 differ although they mean the same interval.
    // The precisions are not compared.
    return (nullptr != other) && (nullptr != FindIntervalKind(m_literalType)) &&
           (m_literalType == other->m_literalType) && (m_value == other->m_value);
}

uint32_t AEIntervalLiteral::GetColumnSize()
{
    // The constructor lets no unlisted kind through, so this only guards against a kind that was
    // changed later.
    if (nullptr == FindIntervalKind(m_literalType))
    {
        SETHROW_INVALID_ARG_IN(AEINTERVALLITERAL_SOURCE);
    }
    return GetMetadata()->GetColumnSize(ColumnMetadata().m_columnLength);
}

} // namespace SQLEngine
} // namespace Varav
