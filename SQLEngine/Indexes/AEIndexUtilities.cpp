/*
 * Turns the conjuncts of a filter into predicates with which an index on one relation can seek.
 * ExtractIndexablePredicates sends each conjunct, by its node type, to a helper that appends a
 * predicate or passes over what it cannot use. Inequalities take a longer way: lower and upper
 * bounds wait in two maps until an opposite bound on the same column joins them, or until the loop
 * ends and they leave as one-sided ranges. Comparisons and IN lists also depend on the type rules
 * here, which ask whether the keys keep their order in the comparison's type.
 */
#include "SQLEngine/Indexes/AEIndexUtilities.h"

#include "DSI/DSIBinaryCollation.h"
#include "DSI/ICollation.h"
#include "SQLEngine/AEManipulator/AETreeSearcher.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Indexes/AEEqualityPredicate.h"
#include "SQLEngine/Indexes/AEInIndexablePredicate.h"
#include "SQLEngine/Indexes/AEPrefixPredicate.h"
#include "SQLEngine/Indexes/AERangePredicate.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cfloat>
#include <map>
#include <set>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kIndexUtilitiesPath[] = "Indexes/AEIndexUtilities";

// A column of the relation: (relation, column number).
typedef std::pair<AERelationalExpr*, uint16_t> IndexUtilitiesKey;
// Holds at most one waiting bound for a column. A column is never in the lower and the upper map
// at once, because the second side to arrive takes the first one out.
typedef std::map<IndexUtilitiesKey, RangePredicateEndpoint> IndexUtilitiesBounds;

// The interval types an interval value may be converted to for a seek: those of its own family
// whose last field is the same as or finer than its own.
struct IndexUtilitiesIntervalRule
{
    int16_t m_source;
    // Places left over are 0, which the lookup skips. The longest list, that of SQL_INTERVAL_DAY,
    // fills all ten.
    int16_t m_targets[10];
};

// A DAY TO HOUR value may become MINUTE but not DAY, which would drop its hours. Year-month and
// day-time intervals never mix.
const IndexUtilitiesIntervalRule kIndexUtilitiesIntervalRules[] = {
    {SQL_INTERVAL_YEAR, {SQL_INTERVAL_YEAR, SQL_INTERVAL_MONTH, SQL_INTERVAL_YEAR_TO_MONTH}},
    {SQL_INTERVAL_MONTH, {SQL_INTERVAL_MONTH, SQL_INTERVAL_YEAR_TO_MONTH}},
    {SQL_INTERVAL_YEAR_TO_MONTH, {SQL_INTERVAL_MONTH, SQL_INTERVAL_YEAR_TO_MONTH}},
    {SQL_INTERVAL_DAY,
     {SQL_INTERVAL_DAY, SQL_INTERVAL_HOUR, SQL_INTERVAL_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_HOUR,
      SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR_TO_MINUTE,
      SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND}},
    {SQL_INTERVAL_HOUR,
     {SQL_INTERVAL_HOUR, SQL_INTERVAL_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_HOUR,
      SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR_TO_MINUTE,
      SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND}},
    {SQL_INTERVAL_DAY_TO_HOUR,
     {SQL_INTERVAL_HOUR, SQL_INTERVAL_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_HOUR,
      SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR_TO_MINUTE,
      SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND}},
    {SQL_INTERVAL_MINUTE,
     {SQL_INTERVAL_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND,
      SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND}},
    {SQL_INTERVAL_DAY_TO_MINUTE,
     {SQL_INTERVAL_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND,
      SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND}},
    {SQL_INTERVAL_HOUR_TO_MINUTE,
     {SQL_INTERVAL_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND,
      SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND}},
    {SQL_INTERVAL_SECOND,
     {SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND,
      SQL_INTERVAL_MINUTE_TO_SECOND}},
    {SQL_INTERVAL_DAY_TO_SECOND,
     {SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND,
      SQL_INTERVAL_MINUTE_TO_SECOND}},
    {SQL_INTERVAL_HOUR_TO_SECOND,
     {SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND,
      SQL_INTERVAL_MINUTE_TO_SECOND}},
    {SQL_INTERVAL_MINUTE_TO_SECOND,
     {SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND,
      SQL_INTERVAL_MINUTE_TO_SECOND}},
};

// The family a type compares within: numbers, text, binary values, dates and times, intervals;
// any other type is a family of its own, its type code (the families lie beyond every code).
constexpr int32_t INDEX_FAMILY_NUMBER = 1 << 16;
constexpr int32_t INDEX_FAMILY_TEXT = INDEX_FAMILY_NUMBER + 1;
constexpr int32_t INDEX_FAMILY_BINARY = INDEX_FAMILY_NUMBER + 2;
constexpr int32_t INDEX_FAMILY_DATETIME = INDEX_FAMILY_NUMBER + 3;
constexpr int32_t INDEX_FAMILY_INTERVAL = INDEX_FAMILY_NUMBER + 4;

// Two types can be compared in key order only if this gives the same number for both. A type code
// has 16 bits, so it cannot collide with a family, which starts at 65536.
int32_t IndexUtilitiesFamilyOf(int16_t in_type)
{
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    if (types.IsNumericType(in_type) || (SQL_BIT == in_type))
    {
        return INDEX_FAMILY_NUMBER;
    }
    if (types.IsAnyCharacterType(in_type))
    {
        return INDEX_FAMILY_TEXT;
    }
    if (types.IsBinaryType(in_type))
    {
        return INDEX_FAMILY_BINARY;
    }
    if (types.IsDatetimeType(in_type))
    {
        return INDEX_FAMILY_DATETIME;
    }
    return types.IsIntervalType(in_type) ? INDEX_FAMILY_INTERVAL : in_type;
}

// Whether every number of the key's type has a value of its own in the compare type, in the
// same order. A REAL keeps every number of 6 significant digits apart, a FLOAT or DOUBLE every
// one of 15 (integers up to INTEGER, DECIMAL(15)); a DOUBLE compared as a REAL does not.
bool IndexUtilitiesNumbersKeptBy(const SqlTypeMetadata& in_key, const SqlTypeMetadata& in_compare)
{
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    const int16_t key = in_key.GetSqlType();
    const int16_t compare = in_compare.GetSqlType();
    const bool isKeyApproximate = types.IsApproximateNumericType(key);
    if (types.IsApproximateNumericType(compare))
    {
        // A REAL key fits any approximate type; a wider key fits only one that is not REAL.
        if (isKeyApproximate)
        {
            return (SQL_REAL == key) || (SQL_REAL != compare);
        }
        // FLT_DIG is 6 and DBL_DIG 15, so a DECIMAL(15) key keeps its values apart as a DOUBLE,
        // while a key of 19 digits does not.
        return in_key.GetPrecision() <= ((SQL_REAL == compare) ? FLT_DIG : DBL_DIG);
    }
    if (isKeyApproximate)
    {
        return false;
    }
    // A DECIMAL(10,2) key fits DECIMAL(12,4), with 8 whole digits against 8 and scale 2 against 4.
    // It does not fit DECIMAL(12,6), which leaves only 6 whole digits.
    if (types.IsExactNumericType(compare))
    {
        // The whole digits and the fraction must both fit.
        return (in_key.GetPrecision() - in_key.GetScale() <=
                in_compare.GetPrecision() - in_compare.GetScale()) &&
               (in_key.GetScale() <= in_compare.GetScale());
    }
    // An integer type would cut a decimal key's fraction, and an unsigned one has no place for a
    // signed key's negative values.
    if (types.IsExactNumericType(key) || (in_compare.IsUnsigned() && !in_key.IsUnsigned()))
    {
        return false;
    }
    // Integers (and BIT) into an integer type at least as wide.
    return (in_key.GetPrecision() < in_compare.GetPrecision()) ||
           ((in_key.GetPrecision() == in_compare.GetPrecision()) &&
            (in_key.IsUnsigned() == in_compare.IsUnsigned()));
}

// How a comparison of a key with a value may be sought: as the value converted into the key's
// type, as a range a little wider than the comparison's, or not at all.
enum IndexUtilitiesSeek
{
    INDEX_SEEK_KEPT,
    // Different keys may become one value in the comparison's type: 16777216 and 16777217 are the
    // same REAL. The seek must therefore reach past the converted value to find them all.
    INDEX_SEEK_WIDENED,
    INDEX_SEEK_NONE
};

bool IndexUtilitiesIsNumber(const SqlTypeMetadata& in_type)
{
    return in_type.IsIntegerType() || in_type.IsExactNumericType() || in_type.IsApproximateNumericType();
}

// The seek of a key compared in in_compare's type (none without a type) with a value of
// in_value's type. A widened seek converts the value into the comparison's type as the
// comparison does: only a number, whose conversion fails nowhere the comparison's would not.
IndexUtilitiesSeek IndexUtilitiesSeekOf(const SqlTypeMetadata& in_key, const SqlTypeMetadata* in_compare,
                                        const SqlTypeMetadata& in_value)
{
    if (nullptr == in_compare)
    {
        return INDEX_SEEK_NONE;
    }
    if (AEIndexUtilities::IsKeyOrderKeptBy(in_key, *in_compare))
    {
        return INDEX_SEEK_KEPT;
    }
    return (AEIndexUtilities::IsKeyOrderOnlyKeptBy(in_key, *in_compare) && IndexUtilitiesIsNumber(in_value))
               ? INDEX_SEEK_WIDENED
               : INDEX_SEEK_NONE;
}

// The column number when the value is a column (or proxy column) of the relation, else
// SE_INVALID_COLUMN_NUMBER.
uint16_t ExtractColumnReferenceIndex(const AERelationalExpr* in_relation, AENode* in_value)
{
    // Callers may pass the result of IndexUtilitiesFirst unchecked, as a null value simply counts
    // as no column.
    if (nullptr == in_value)
    {
        return SE_INVALID_COLUMN_NUMBER;
    }
    if (AE_NT_COLUMN == in_value->GetNodeType())
    {
        AEColumn* column = static_cast<AEColumn*>(in_value);
        const AERelationalExpr* relation = column->GetNamedRelationalExpr();
        return (relation == in_relation) ? column->GetColumnNum() : SE_INVALID_COLUMN_NUMBER;
    }
    if (AE_NT_PROXY_COLUMN == in_value->GetNodeType())
    {
        AEProxyColumn* proxy = static_cast<AEProxyColumn*>(in_value);
        return (proxy->GetRelationalExpr() == in_relation) ? proxy->GetColumnNumber()
                                                           : SE_INVALID_COLUMN_NUMBER;
    }
    return SE_INVALID_COLUMN_NUMBER;
}

AEValueExpr* IndexUtilitiesFirst(AEValueList* in_list)
{
    return ((nullptr == in_list) || (0 == in_list->GetChildCount())) ? nullptr : in_list->GetElement(0);
}

// Handles column op value and value op column alike. An equality gives a predicate at once, while
// an inequality gives one only when its opposite bound is already waiting, and otherwise waits
// itself. Leaving without a predicate is no error; it means the comparison cannot drive a seek.
void ProcessComparison(AERelationalExpr* in_relation, AEComparison* in_comparison,
                       IndexUtilitiesBounds& io_lower, IndexUtilitiesBounds& io_upper,
                       AutoVector<AEIndexablePredicate>& io_predicates)
{
    SEComparisonType op = in_comparison->GetComparisonOp();
    // The keys that differ from a value lie on both sides of it, which no single range covers.
    if (SE_COMP_NOT_EQUAL == op)
    {
        return;
    }
    AEValueExpr* left = IndexUtilitiesFirst(in_comparison->GetLeftOperand());
    AEValueExpr* right = IndexUtilitiesFirst(in_comparison->GetRightOperand());
    if ((nullptr == left) || (nullptr == right))
    {
        return;
    }
    const bool leftRefers = AETreeSearcher::IsRelationReferencedInSubTree(in_relation, left);
    const bool rightRefers = AETreeSearcher::IsRelationReferencedInSubTree(in_relation, right);
    // Exactly one side may refer to the relation. In a = b + 1 over one relation, the value would
    // change with the very row being sought; with no reference at all there is no key.
    if (leftRefers == rightRefers)
    {
        return;
    }
    // The side that refers to the relation must be the bare column: a + 1 = 5 gives nothing, since
    // the index holds a and not a + 1.
    const uint16_t column = ExtractColumnReferenceIndex(in_relation, leftRefers ? left : right);
    if (SE_INVALID_COLUMN_NUMBER == column)
    {
        return;
    }
    AEValueExpr* value = leftRefers ? right : left;
    SqlTypeMetadata* valueType = value->GetMetadata();
    SqlTypeMetadata* columnType = in_relation->GetColumn(column)->GetMetadata();
    // The value is the source and the column the target, because a seek brings the value to the
    // key's type.
    if ((nullptr == valueType) || (nullptr == columnType) ||
        !AEIndexUtilities::IsSupportedConversionForIndexing(*valueType, *columnType))
    {
        return;
    }
    const IndexUtilitiesSeek seek =
        IndexUtilitiesSeekOf(*columnType, in_comparison->GetMetadata(), *valueType);
    if (INDEX_SEEK_NONE == seek)
    {
        return;
    }
    const bool isWidened = (INDEX_SEEK_WIDENED == seek);
    // One lookup of the converted value could miss other keys that the comparison's type rounds to
    // the same number, so a widened equality becomes a range with both ends inclusive.
    if ((SE_COMP_EQUAL == op) && isWidened)
    {
        // The keys equal to the value lie between two bounds, both from the one comparison.
        const RangePredicateEndpoint bound(in_comparison, value, true, true);
        io_predicates.push_back(new AERangePredicate(in_relation, column, &bound, &bound));
        return;
    }
    if (SE_COMP_EQUAL == op)
    {
        io_predicates.push_back(new AEEqualityPredicate(in_comparison, in_relation, column, value));
        return;
    }
    // This also keeps op inside the six entries of kMirror, which is indexed by the operator's
    // number. A change to the order of the enum needs the same change there.
    if ((op < SE_COMP_EQUAL) || (op > SE_COMP_LE))
    {
        SETHROW_INVALID_OPR_IN("ProcessComparison", kIndexUtilitiesPath);
    }
    if (!leftRefers)
    {
        // value op column: turn it round to column op' value.
        static const SEComparisonType kMirror[] = {SE_COMP_EQUAL, SE_COMP_NOT_EQUAL, SE_COMP_LT,
                                                   SE_COMP_LE,    SE_COMP_GT,        SE_COMP_GE};
        // 5 > a becomes a < 5, and 5 >= a becomes a <= 5. This must come before the endpoint and
        // isLower are worked out, as both read op.
        op = kMirror[op];
    }
    const RangePredicateEndpoint endpoint(in_comparison, value, (SE_COMP_GE == op) || (SE_COMP_LE == op),
                                          isWidened);
    const IndexUtilitiesKey key(in_relation, column);
    const bool isLower = (SE_COMP_GT == op) || (SE_COMP_GE == op);
    // Partners is the map of the opposite side, where a match completes a range; waiting is the
    // map of this bound's own side.
    IndexUtilitiesBounds& partners = isLower ? io_upper : io_lower;
    IndexUtilitiesBounds& waiting = isLower ? io_lower : io_upper;
    IndexUtilitiesBounds::iterator partner = partners.find(key);
    // For a > 1 AND a < 5 AND a < 9, the first two pair up here. The third finds no lower bound
    // left, waits, and later leaves as a range of its own.
    if (partners.end() != partner)
    {
        // Copied, since the erase destroys the map's element and the new range is still to be
        // built from it.
        const RangePredicateEndpoint stored = partner->second;
        partners.erase(partner);
        io_predicates.push_back(isLower ? new AERangePredicate(in_relation, column, &endpoint, &stored)
                                        : new AERangePredicate(in_relation, column, &stored, &endpoint));
        return;
    }
    // An earlier bound on the same side stays; this one gives nothing.
    waiting.insert(IndexUtilitiesBounds::value_type(key, endpoint));
}

void ProcessInPredicate(AERelationalExpr* in_relation, AEInPredicate* in_predicate,
                        AutoVector<AEIndexablePredicate>& io_predicates)
{
    const uint16_t column =
        ExtractColumnReferenceIndex(in_relation, IndexUtilitiesFirst(in_predicate->GetLeftOperand()));
    AENode* values = in_predicate->GetRightOperand();
    // The list must be made of values that do not depend on the relation's own row; a right
    // operand of another node type, such as a subquery, gives no predicate.
    if ((SE_INVALID_COLUMN_NUMBER == column) || (nullptr == values) ||
        (AE_NT_VALUE_LIST != values->GetNodeType()) ||
        AETreeSearcher::IsRelationReferencedInSubTree(in_relation, values))
    {
        return;
    }
    SqlTypeMetadata* columnType = in_relation->GetColumn(column)->GetMetadata();
    if (nullptr == columnType)
    {
        return;
    }
    // The list's values share the IN's comparison type; a widened seek needs every one a number.
    IndexUtilitiesSeek seek = INDEX_SEEK_KEPT;
    for (uint32_t i = 0; i < values->GetChildCount(); ++i)
    {
        AENode* item = values->GetChild(i);
        SqlTypeMetadata* itemType = (nullptr == item) ? nullptr : item->GetAsValueExpr()->GetMetadata();
        seek = (nullptr == itemType)
                   ? INDEX_SEEK_NONE
                   : IndexUtilitiesSeekOf(*columnType, in_predicate->GetMetadata(), *itemType);
        // KEPT depends only on the key's and the comparison's types, so the first item settles it
        // for the list. WIDENED also depends on the item's type, so the loop goes on, and a single
        // NONE rules out the whole list.
        if (INDEX_SEEK_WIDENED != seek)
        {
            break;
        }
    }
    if (INDEX_SEEK_NONE == seek)
    {
        return;
    }
    io_predicates.push_back(
        new AEInIndexablePredicate(in_predicate, in_relation, column, INDEX_SEEK_WIDENED == seek));
}

// The text of a character-string literal, or false.
bool IndexUtilitiesCharLiteral(AEValueExpr* in_value, std::u16string& out_text)
{
    // The output text is left untouched whenever this returns false.
    if ((nullptr == in_value) || (AE_NT_LITERAL != in_value->GetNodeType()))
    {
        return false;
    }
    AELiteral* literal = static_cast<AELiteral*>(in_value);
    if (PS_LT_CHAR_STR != literal->GetLiteralType())
    {
        return false;
    }
    const varav_wstring& text = literal->GetLiteralValue();
    out_text.clear();
    for (int i = 0; i < text.GetLength(); ++i)
    {
        out_text.push_back(static_cast<char16_t>(text.CodeUnitAt(i)));
    }
    return true;
}

// Whether values of the column are equal exactly when their bytes are (the binary collation orders
// them by code point), as a prefix seek takes them to be. Under a collation that ignores case or
// folds Unicode forms, 'ab%' also matches "AB...", which a seek on the bytes "ab" would miss.
bool IndexUtilitiesIsByteWise(AERelationalExpr* in_relation, uint16_t in_column)
{
    SharedPtr<DSI::ICollation> collation = in_relation->GetColumn(in_column)->GetCollation();
    // A column without a collation counts as compared by its bytes.
    return collation.IsNull() || collation->IsEqual(DSI::DSIBinaryCollation());
}

// Takes the literal text before the first wildcard as a prefix to seek. 'ab%' gives "ab" and is
// exact; 'ab%c' gives "ab" and 'a_c%' gives "a", neither exact, because the prefix alone does not
// say all that the pattern demands.
void ProcessLike(AERelationalExpr* in_relation, AELikePredicate* in_like,
                 AutoVector<AEIndexablePredicate>& io_predicates)
{
    const uint16_t column = ExtractColumnReferenceIndex(in_relation, in_like->GetLeftOperand());
    if (SE_INVALID_COLUMN_NUMBER == column)
    {
        return;
    }
    std::u16string pattern;
    // The prefix is worked out here and now, so the pattern must be a literal. One without any
    // percent sign is left alone.
    if (!IndexUtilitiesCharLiteral(in_like->GetRightOperand(), pattern) ||
        (std::u16string::npos == pattern.find(u'%')))
    {
        return;
    }
    // Positions taken literally: those right after an escape that precedes '%', '_' or the escape
    // itself, as the LIKE matcher reads the pattern.
    std::set<size_t> escaped;
    if (in_like->HasEscapeCharacter())
    {
        std::u16string escape;
        if (!IndexUtilitiesCharLiteral(in_like->GetEscapeCharacter(), escape))
        {
            return;
        }
        // Only the first code unit serves as the escape below, so the text is checked before that
        // unit is read.
        AELikePredicate::CheckEscapeText(
            static_cast<AELiteral*>(in_like->GetEscapeCharacter())->GetLiteralValue());
        const char16_t escapeChar = escape[0];
        // Stepping by 2 skips the escaped unit, so that it cannot act as an escape itself. With
        // '!' as the escape, '!!%' marks only position 1, and the percent sign stays a wildcard.
        // An escape at the very end has nothing to mark.
        for (size_t i = pattern.find(escapeChar); (std::u16string::npos != i) && (i + 1 < pattern.size());
             i = pattern.find(escapeChar, i + 2))
        {
            const char16_t next = pattern[i + 1];
            // Before any other character the escape is ordinary text: 'a!b%' keeps the prefix
            // "a!b".
            if ((u'%' == next) || (u'_' == next) || (escapeChar == next))
            {
                escaped.insert(i + 1);
            }
        }
    }
    size_t percent = std::u16string::npos;
    size_t underscore = std::u16string::npos;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        if (0 != escaped.count(i))
        {
            continue;
        }
        if ((u'%' == pattern[i]) && (std::u16string::npos == percent))
        {
            percent = i;
        }
        if ((u'_' == pattern[i]) && (std::u16string::npos == underscore))
        {
            underscore = i;
        }
    }
    // Every percent sign was escaped, as in 'a!%', so the pattern has no open end.
    if (std::u16string::npos == percent)
    {
        return;
    }
    size_t cut = percent;
    bool isExact = false;
    // An underscore anywhere rules out an exact prefix, even one after the percent sign, since it
    // demands a character that the prefix does not tell of.
    if (std::u16string::npos != underscore)
    {
        cut = (underscore < percent) ? underscore : percent;
    }
    else
    {
        // Exact when nothing but percent signs follows the first one: 'ab%%' is, 'ab%c' is not.
        isExact = (std::u16string::npos == pattern.find_first_not_of(u'%', percent));
    }
    std::u16string prefix;
    for (size_t k = 0; k < cut; ++k)
    {
        // An escaped position k + 1 means that k holds the escape, which is left out. With '!',
        // the pattern '10!%%' marks position 3, is cut at 4 and gives "10%".
        if (0 == escaped.count(k + 1))
        {
            prefix.push_back(pattern[k]);
        }
    }
    if (prefix.empty())
    {
        // A pattern of percent signs alone matches every text but NULL, so it becomes IS NOT NULL.
        // Others without a prefix, such as '%a' or '_%', narrow nothing.
        if (isExact)
        {
            io_predicates.push_back(
                new AEIndexablePredicate(AE_INDEXABLE_IS_NOT_NULL, in_like, in_relation, column));
        }
        return;
    }
    // Asked only now, because the IS NOT NULL case above holds under any collation.
    if (!IndexUtilitiesIsByteWise(in_relation, column))
    {
        return;
    }
    // The code units as UTF-16LE bytes, so that surrogate pairs stay whole.
    std::string bytes;
    for (char16_t unit : prefix)
    {
        // The low byte goes first: 'a', U+0061, becomes 0x61 0x00.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
    }
    const varav_wstring text(reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<int>(bytes.size()), ENC_UTF16_LE);
    io_predicates.push_back(new AEPrefixPredicate(in_like, in_relation, column, text, isExact));
}

// Returns a new predicate that the caller must take over, or null when the operand is not a column
// of the relation. The conjunct is passed apart from the null test because for IS NOT NULL it is
// the NOT node around the test.
AEIndexablePredicate* ProcessNullPredicate(AERelationalExpr* in_relation, AEBooleanExpr* in_conjunct,
                                           AENullPredicate* in_null, bool in_isNull)
{
    const uint16_t column =
        ExtractColumnReferenceIndex(in_relation, IndexUtilitiesFirst(in_null->GetOperand()));
    if (SE_INVALID_COLUMN_NUMBER == column)
    {
        return nullptr;
    }
    return new AEIndexablePredicate(in_isNull ? AE_INDEXABLE_IS_NULL : AE_INDEXABLE_IS_NOT_NULL, in_conjunct,
                                    in_relation, column);
}

} // namespace

// Appends to io_predicates and leaves what is already there. The result does not follow the order
// of the conjuncts: a paired range appears where its second bound was met, and one-sided ranges
// come last. A null relation or conjunct raises an error.
void AEIndexUtilities::ExtractIndexablePredicates(AERelationalExpr* in_relation,
                                                  const std::vector<AEBooleanExpr*>& in_conjuncts,
                                                  AutoVector<AEIndexablePredicate>& io_predicates)
{
    if (nullptr == in_relation)
    {
        SETHROW_INVALID_ARG_IN(kIndexUtilitiesPath);
    }
    IndexUtilitiesBounds lower;
    IndexUtilitiesBounds upper;
    for (AEBooleanExpr* conjunct : in_conjuncts)
    {
        if (nullptr == conjunct)
        {
            SETHROW_INVALID_ARG_IN(kIndexUtilitiesPath);
        }
        switch (conjunct->GetNodeType())
        {
        case AE_NT_COMPARISON:
            ProcessComparison(in_relation, static_cast<AEComparison*>(conjunct), lower, upper, io_predicates);
            break;
        case AE_NT_IN_PREDICATE:
            ProcessInPredicate(in_relation, static_cast<AEInPredicate*>(conjunct), io_predicates);
            break;
        case AE_NT_LIKE_PREDICATE:
            ProcessLike(in_relation, static_cast<AELikePredicate*>(conjunct), io_predicates);
            break;
        case AE_NT_NULL_PREDICATE:
        {
            AEIndexablePredicate* made =
                ProcessNullPredicate(in_relation, conjunct, static_cast<AENullPredicate*>(conjunct), true);
            if (nullptr != made)
            {
                io_predicates.push_back(made);
            }
            break;
        }
        case AE_NT_NOT:
        {
            AEBooleanExpr* operand = static_cast<AENot*>(conjunct)->GetOperand();
            // Only a NOT directly around a null test is used; a negated comparison, LIKE or IN
            // gives nothing.
            if ((nullptr != operand) && (AE_NT_NULL_PREDICATE == operand->GetNodeType()))
            {
                AEIndexablePredicate* made = ProcessNullPredicate(
                    in_relation, conjunct, static_cast<AENullPredicate*>(operand), false);
                if (nullptr != made)
                {
                    io_predicates.push_back(made);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // What still waits found no opposite bound, so each leaves as a range open on the other side,
    // lower bounds before upper ones.
    for (const IndexUtilitiesBounds::value_type& bound : lower)
    {
        // ProcessComparison pairs opposite bounds as they meet, so a column left in both maps
        // means that its bookkeeping has broken.
        if (0 != upper.count(bound.first))
        {
            SETHROW_INVALID_OPR_IN("ExtractIndexablePredicates", kIndexUtilitiesPath);
        }
        io_predicates.push_back(
            new AERangePredicate(bound.first.first, bound.first.second, &bound.second, nullptr));
    }
    for (const IndexUtilitiesBounds::value_type& bound : upper)
    {
        io_predicates.push_back(
            new AERangePredicate(bound.first.first, bound.first.second, nullptr, &bound.second));
    }
}

bool AEIndexUtilities::IsSupportedConversionForIndexing(const SqlTypeMetadata& in_source,
                                                        const SqlTypeMetadata& in_target)
{
    if (0 != in_target.GetUserDataType())
    {
        return false;
    }
    const int16_t source = in_source.GetSqlType();
    const int16_t target = in_target.GetSqlType();
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    // A number cannot be sought among text keys: '5' and '05' are equal to 5 as numbers, but they
    // are different keys in different places.
    if (!types.IsAnyCharacterType(source) && types.IsAnyCharacterType(target))
    {
        return false;
    }
    // Turning a timestamp into a date or a time drops half of it, so a value at 10:00 would find
    // the key of the whole day.
    if ((SQL_TIMESTAMP == source) || (SQL_TYPE_TIMESTAMP == source))
    {
        return (SQL_DATE != target) && (SQL_TYPE_DATE != target) && (SQL_TIME != target) &&
               (SQL_TYPE_TIME != target);
    }
    for (const IndexUtilitiesIntervalRule& rule : kIndexUtilitiesIntervalRules)
    {
        if (rule.m_source == source)
        {
            for (int16_t allowed : rule.m_targets)
            {
                if ((0 != allowed) && (allowed == target))
                {
                    return true;
                }
            }
            // The row for the source is final: a target it does not list is refused, types other
            // than intervals included.
            return false;
        }
    }
    // This speaks only for the conversion of the value. Whether the keys' order survives the
    // comparison is a separate question, which IndexUtilitiesSeekOf answers.
    return true;
}

bool AEIndexUtilities::IsKeyOrderKeptBy(const SqlTypeMetadata& in_key, const SqlTypeMetadata& in_compare)
{
    const int32_t family = IndexUtilitiesFamilyOf(in_key.GetSqlType());
    if (family != IndexUtilitiesFamilyOf(in_compare.GetSqlType()))
    {
        return false;
    }
    // Outside the numbers, sharing a family is enough; numbers must also fit by digits, scale and
    // sign.
    return (INDEX_FAMILY_NUMBER != family) || IndexUtilitiesNumbersKeptBy(in_key, in_compare);
}

// True where rounding to an approximate type may merge neighbouring keys but never swaps them, as
// with a key of 19 digits compared as a DOUBLE. It excludes IsKeyOrderKeptBy, so at most one of
// the two holds for a pair of types.
bool AEIndexUtilities::IsKeyOrderOnlyKeptBy(const SqlTypeMetadata& in_key, const SqlTypeMetadata& in_compare)
{
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    return (INDEX_FAMILY_NUMBER == IndexUtilitiesFamilyOf(in_key.GetSqlType())) &&
           types.IsApproximateNumericType(in_compare.GetSqlType()) &&
           !IndexUtilitiesNumbersKeptBy(in_key, in_compare);
}

} // namespace SQLEngine
} // namespace Varav
