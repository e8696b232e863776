// The table materializer's index choice: which indexes of a table qualify, in which order, which
// indexable predicate drives the seek on each index column, and which value conversions may
// lose information on the way to a key.
#include "SQLEngine/Materializer/ETTableMaterializer.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/DSIExtColumnPrefixCondition.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/DSIExtSimpleColumnCondition.h"
#include "SQLEngine/DSIExt/IIndexMetadata.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETConversionlessSeekConditionDataSource.h"
#include "SQLEngine/Executor/ETree/Value/ETConvertingSeekConditionDataSource.h"
#include "SQLEngine/Executor/ETree/ETTreeWalker.h"
#include "SQLEngine/Executor/ETree/Value/ETInSCG.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "SQLEngine/Executor/ETree/Value/ETRangeSCG.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionGenerator.h"
#include "SQLEngine/Executor/ETree/Value/ETWideningSeekConditionDataSource.h"
#include "SQLEngine/Indexes/AEEqualityPredicate.h"
#include "SQLEngine/Indexes/AEInIndexablePredicate.h"
#include "SQLEngine/Indexes/AEIndexablePredicate.h"
#include "SQLEngine/Indexes/AEPrefixPredicate.h"
#include "SQLEngine/Indexes/AERangePredicate.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <algorithm>
#include <map>
#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETTableMaterializerIndexes
{

// Handed to the SETHROW macros in this code as the location reported with an error.
const char* const PATH = "Materializer/ETTableMaterializer";

// Lower is preferred when several predicates could drive the same index column.
const std::map<int, int> PREDICATE_RANKS = {
    {AE_INDEXABLE_EQUALITY, 1}, {AE_INDEXABLE_IS_NULL, 2}, {AE_INDEXABLE_IN_LIST, 3},
    {AE_INDEXABLE_PREFIX, 4},   {AE_INDEXABLE_RANGE, 5},   {AE_INDEXABLE_IS_NOT_NULL, 6}};

// The kind of predicate an index column admits when the index supports the condition kind.
struct ConditionAdmits
{
    // What the index is asked about, through SupportsColumnCondition, for one column position.
    DSIExtColumnConditionType m_condition;
    // The bit added to the allowed mask when the index answers yes.
    IndexablePredicateType m_predicate;
};

// Equality and IS NULL have no row here: GetPredicateUsagePlanForIndex admits equality on every
// index column, and IS NULL by asking SupportsNullSeek.
const ConditionAdmits CONDITION_ADMITS[] = {{DSIEXT_COLUMN_RANGE, AE_INDEXABLE_RANGE},
                                            {DSIEXT_COLUMN_IN_SET, AE_INDEXABLE_IN_LIST},
                                            {DSIEXT_COLUMN_NOT_NULL, AE_INDEXABLE_IS_NOT_NULL},
                                            {DSIEXT_COLUMN_PREFIX, AE_INDEXABLE_PREFIX}};

// A predicate type missing from PREDICATE_RANKS gets 7, one behind the last listed rank, so it
// loses to each listed type instead of failing.
int Rank(const AEIndexablePredicate* in_predicate)
{
    std::map<int, int>::const_iterator found = PREDICATE_RANKS.find(in_predicate->GetPredicateType());
    return (PREDICATE_RANKS.end() == found) ? 7 : found->second;
}

// The narrowest DECIMAL that holds an exact numeric literal's value: its significant whole
// digits and its fraction without trailing zeros.
AutoPtr<SqlTypeMetadata> LiteralType(const varav_wstring& in_text)
{
    // Trace for "00120.500": the whole part counts 3 digits once the leading zeros are skipped,
    // the fraction shrinks from "500" to "5", and the result is DECIMAL(4,1).
    const std::string text = in_text.GetAsUTF8();
    const size_t point = text.find('.');
    // Without a decimal point, point is npos and substr takes the whole text, so an integer
    // literal needs no branch of its own.
    const std::string whole = text.substr(0, point);
    std::string fraction = (std::string::npos == point) ? std::string() : text.substr(point + 1);
    int16_t wholeDigits = 0;
    for (char digit : whole)
    {
        // Counting starts at the first digit that is not zero. A sign or any other character that
        // is not a digit is passed over, and a zero after the first counted digit does count, so
        // "-105" has 3.
        if (('0' <= digit) && (digit <= '9') && ((0 < wholeDigits) || ('0' != digit)))
        {
            ++wholeDigits;
        }
    }
    // Trailing zeros carry no value; keeping them would make 7.00 look as if it lost a fraction in
    // an integer key.
    while (!fraction.empty() && ('0' == fraction.back()))
    {
        fraction.pop_back();
    }
    const int16_t scale = static_cast<int16_t>(fraction.size());
    AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DECIMAL);
    // The precision is kept at 1 or more because "0.0" leaves neither whole digits nor a fraction.
    // "0.05" gives DECIMAL(2,2), which has no whole digits at all.
    type->SetPrecision(std::max<int16_t>(1, static_cast<int16_t>(wholeDigits + scale)));
    type->SetScale(scale);
    return type;
}

// Whether converting a value of the type to the column's type may lose information; a
// missing value counts as such.
bool IsNarrowingInto(AEValueExpr* in_value, SqlTypeMetadata* in_columnType)
{
    // Answering true here is the cautious side: callers then treat the seek as not proving the
    // predicate, or a range bound as one that may be lost.
    if ((nullptr == in_value) || (nullptr == in_columnType))
    {
        return true;
    }
    SqlTypeMetadata* valueType = in_value->GetMetadata();
    if (nullptr == valueType)
    {
        return true;
    }
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    const int16_t sqlType = valueType->GetSqlType();
    // Example: 40000 becomes DECIMAL(5,0), and 5 digits are within the 9 allowed for a signed
    // INTEGER key, so no loss is reported, although INTEGER UNSIGNED into INTEGER would be one.
    if ((AE_NT_LITERAL == in_value->GetNodeType()) && (types.IsExactNumericType(sqlType) || types.IsIntegerType(sqlType)))
    {
        // A literal's type is wider than its value (256 to 65535 are typed INTEGER UNSIGNED, which
        // as a type narrows into a signed INTEGER key): judge the digits it has. The value also
        // fits its own type, so either judgement saying no loss suffices.
        AutoPtr<SqlTypeMetadata> exact = LiteralType(static_cast<AELiteral*>(in_value)->GetLiteralValue());
        if (!ETTableMaterializer::IsNarrowingConversion(*exact, *in_columnType))
        {
            return false;
        }
    }
    // Literals also arrive here when their digits did not settle it. An unsigned integer key
    // refuses any DECIMAL source, so for such a key the literal's own type has to decide.
    return ETTableMaterializer::IsNarrowingConversion(*valueType, *in_columnType);
}

// The declared type of the column the predicate is about, or null when the relation has no
// description for it. IsNarrowingInto reads that null as a possible loss.
SqlTypeMetadata* ColumnType(const AEIndexablePredicate* in_predicate)
{
    const std::pair<AERelationalExpr*, uint16_t> column = in_predicate->GetIndexedColumn();
    DSI::IColumn* described = column.first->GetColumn(column.second);
    return (nullptr == described) ? nullptr : described->GetMetadata();
}

// Whether the newcomer drives the column better than the best so far.
bool Beats(AEIndexablePredicate* in_new, AEIndexablePredicate* in_best,
           const std::set<AEIndexablePredicate*>& in_excluded)
{
    // Exclusion outweighs everything below: an excluded equality loses to a range that is not
    // excluded. If both or neither are excluded, the rank decides.
    const bool newExcluded = 0 != in_excluded.count(in_new);
    const bool bestExcluded = 0 != in_excluded.count(in_best);
    if (newExcluded != bestExcluded)
    {
        return !newExcluded;
    }
    const int newRank = Rank(in_new);
    const int bestRank = Rank(in_best);
    if (newRank != bestRank)
    {
        return newRank < bestRank;
    }
    const bool newLess = in_new->IsLessSelectiveThanParentBoolExprs();
    if (newLess != in_best->IsLessSelectiveThanParentBoolExprs())
    {
        return newLess;
    }
    // Last resort for predicates equal in all other respects. std::less is a total order even over
    // unrelated pointers, so one of two distinct predicates wins whichever is met first in the
    // list.
    return std::less<AEIndexablePredicate*>()(in_new, in_best);
}

// Digits before the decimal point of an exact numeric type (negative scales add digits).
int32_t WholeDigits(const SqlTypeMetadata& in_type)
{
    // DECIMAL(10,2) has 8 whole digits; precision 5 with scale -3 also has 8. Comparing this
    // figure rather than the precision is what shows whether the whole part fits.
    return static_cast<int32_t>(in_type.GetPrecision()) - static_cast<int32_t>(in_type.GetScale());
}

bool IsSignedInteger(const SqlTypeMetadata& in_type)
{
    return SqlDataTypeUtilities::GetInstance().IsIntegerType(in_type.GetSqlType()) && !in_type.IsUnsigned();
}

// The rank of an integer type by width: BIT 0, TINYINT 1, SMALLINT 2, INTEGER 3, BIGINT 4;
// -1 for others.
int IntegerWidth(int16_t in_type)
{
    // The results double as indexes into the digit limit tables of IsNarrowingConversion, so a
    // change of numbering here must be made there too.
    switch (in_type)
    {
    case SQL_BIT:
        return 0;
    case SQL_TINYINT:
        return 1;
    case SQL_SMALLINT:
        return 2;
    case SQL_INTEGER:
        return 3;
    case SQL_BIGINT:
        return 4;
    default:
        return -1;
    }
}

// A DECIMAL key with at most this many whole digits may not hold every value of the integer
// type (signed or not).
int32_t IntegerDigits(int16_t in_type)
{
    // IsNarrowingConversion compares with <=, so the key needs one whole digit more than the
    // figure given. SMALLINT gives 5: DECIMAL(7,2), with 5 whole digits, is refused and
    // DECIMAL(8,2), with 6, is accepted.
    switch (in_type)
    {
    case SQL_BIT:
        return 1;
    case SQL_TINYINT:
        return 3;
    case SQL_SMALLINT:
        return 5;
    case SQL_INTEGER:
        return 10;
    case SQL_BIGINT:
        return 20;
    default:
        return 0;
    }
}

bool IsTimeWithFraction(int16_t in_type)
{
    // Both the ODBC 3 codes (SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP) and the ODBC 2 ones are accepted.
    // Dates stay out because they have no fractional seconds to compare.
    return (SQL_TYPE_TIME == in_type) || (SQL_TIME == in_type) || (SQL_TYPE_TIMESTAMP == in_type) ||
           (SQL_TIMESTAMP == in_type);
}

DSIExtRangeEndpointType EndpointType(const RangePredicateEndpoint* in_endpoint)
{
    // An absent bound becomes an unbounded end, matching the empty source that
    // CreateRangeEndDataSource returns for the same null endpoint.
    if (nullptr == in_endpoint)
    {
        return DSIEXT_ENDPOINT_UNBOUNDED;
    }
    return in_endpoint->m_isInclusive ? DSIEXT_ENDPOINT_INCLUSIVE : DSIEXT_ENDPOINT_EXCLUSIVE;
}

// Whether a range end may be dropped once its value is known: absent, or narrowing into the
// column's type (a value beyond the type's range). A widened end always has a key, at worst the
// type's lowest or highest one.
bool MayFallAway(const RangePredicateEndpoint* in_endpoint, SqlTypeMetadata* in_columnType)
{
    // For a predicate with only a minimum, the missing maximum counts as fallen away already, so a
    // narrowing minimum alone leaves the range without a bound it can rely on.
    return (nullptr == in_endpoint) ||
           (!in_endpoint->m_isWidened && IsNarrowingInto(in_endpoint->m_value, in_columnType));
}

// The type a widened comparison compares in: the comparison's own.
SqlTypeMetadata* CompareType(AEBooleanExpr* in_comparison)
{
    // A widened key cannot be worked out without knowing the type compared in, so a missing
    // comparison or missing metadata is an error here rather than a null passed on to the data
    // sources.
    SqlTypeMetadata* type = (nullptr == in_comparison) ? nullptr : in_comparison->GetMetadata();
    if (nullptr == type)
    {
        SETHROW_INVALID_ARG_IN(PATH);
    }
    return type;
}

} // namespace ETTableMaterializerIndexes


// Translates an index column into the table's column number, the form in which predicates name
// their columns. The match is by name and the first equal name wins. An index column that is not
// among the table's select columns raises an error, so there is no "not found" value to check for.
uint16_t ETTableMaterializer::FindIndexOfColumn(DSI::IColumn* in_indexColumn, DSIExtResultSet* in_table)
{
    varav_wstring wanted;
    in_indexColumn->GetName(wanted);
    DSI::IColumns* columns = in_table->GetSelectColumns();
    const uint16_t count = columns->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        varav_wstring name;
        columns->GetColumn(i)->GetName(name);
        if (name == wanted)
        {
            return i;
        }
    }
    SETHROW_INVALID_ARG_IN(ETTableMaterializerIndexes::PATH);
}

// Judges by the types alone, never by a value, and answers true when in doubt. The order of the
// rules matters: lengths, precisions and scales are compared before the test for equal types,
// since VARCHAR(50) into VARCHAR(20) has equal types and still loses text. The integer rules
// further down rely on the approximate sources having been turned away already.
bool ETTableMaterializer::IsNarrowingConversion(const SqlTypeMetadata& in_from, const SqlTypeMetadata& in_to)
{
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    const int16_t from = in_from.GetSqlType();
    const int16_t to = in_to.GetSqlType();
    const bool fromExact = types.IsExactNumericType(from);
    const bool toExact = types.IsExactNumericType(to);

    // Equal precision is not enough: DECIMAL(10,2) into DECIMAL(10,3) has 8 whole digits against 7
    // and narrows, while DECIMAL(10,2) into DECIMAL(11,3) fits in both parts.
    if (fromExact && toExact)
    {
        // Both the whole part and the fraction must fit.
        return (ETTableMaterializerIndexes::WholeDigits(in_from) > ETTableMaterializerIndexes::WholeDigits(in_to)) || (in_from.GetScale() > in_to.GetScale());
    }
    if (types.IsAnyCharacterType(from) && types.IsAnyCharacterType(to))
    {
        // A longer text would be cut to the key's length.
        return in_from.GetLengthOrIntervalPrecision() > in_to.GetLengthOrIntervalPrecision();
    }
    if (types.IsBinaryType(from) && types.IsBinaryType(to))
    {
        return in_from.GetLengthOrIntervalPrecision() > in_to.GetLengthOrIntervalPrecision();
    }
    // Only a loss returns from here. When the fraction fits, the rules below still run, because
    // the two types may differ.
    if (ETTableMaterializerIndexes::IsTimeWithFraction(from) && ETTableMaterializerIndexes::IsTimeWithFraction(to))
    {
        // Fractional seconds beyond the key's are lost.
        if (in_from.GetPrecision() > in_to.GetPrecision())
        {
            return true;
        }
    }
    if (types.IsIntervalType(from) && types.IsIntervalType(to))
    {
        if ((in_from.GetLengthOrIntervalPrecision() > in_to.GetLengthOrIntervalPrecision()) ||
            (in_from.GetPrecision() > in_to.GetPrecision()))
        {
            return true;
        }
    }
    // The sign is part of the test, because INTEGER and INTEGER UNSIGNED share a type code but not
    // a range; such a pair goes on to the width rules.
    if ((from == to) && (in_from.IsUnsigned() == in_to.IsUnsigned()))
    {
        return false;
    }
    // Placed after the equal type test, so DOUBLE into DOUBLE passes. Every other approximate
    // source counts as losing, even REAL into DOUBLE.
    if (types.IsApproximateNumericType(from))
    {
        return true;
    }

    const int fromWidth = ETTableMaterializerIndexes::IntegerWidth(from);
    const int toWidth = ETTableMaterializerIndexes::IntegerWidth(to);
    if (0 <= toWidth)
    {
        // A BIT source of the same signedness has returned already, and any other value may lie
        // outside 0 and 1.
        if (0 == toWidth)
        {
            return true;
        }
        if (types.IsIntervalType(from))
        {
            // Fractional seconds and long leading fields do not fit an integer key.
            static const uint32_t LEADING_LIMIT[] = {0, 2, 4, 9, 18};
            // The limits are the digit counts that always fit the signed type: 4 for SMALLINT, as
            // 9999 fits and 99999 does not. Unsigned keys are refused outright because an interval
            // may be negative.
            return in_to.IsUnsigned() || (0 < in_from.GetPrecision()) ||
                   (in_from.GetLengthOrIntervalPrecision() > LEADING_LIMIT[toWidth]);
        }
        if (fromExact)
        {
            // A fraction is lost, and the whole part must fit.
            static const int32_t DIGIT_LIMIT[] = {0, 2, 4, 9, 18};
            // DECIMAL(5,0) into SMALLINT narrows, since 5 digits exceed the limit of 4, and so
            // does DECIMAL(4,1), for its fraction. An unsigned key is refused whatever the digits,
            // as a decimal may be negative.
            return in_to.IsUnsigned() || (0 < in_from.GetScale()) || (ETTableMaterializerIndexes::WholeDigits(in_from) > DIGIT_LIMIT[toWidth]);
        }
        // Width does not help here: a negative value has no place in an unsigned key, so even
        // SMALLINT into BIGINT UNSIGNED is a loss.
        if (ETTableMaterializerIndexes::IsSignedInteger(in_from) && in_to.IsUnsigned())
        {
            return true;
        }
        // What remains without an integer width, character data for instance, offers no guarantee
        // of yielding an integer.
        if (fromWidth < 0)
        {
            return true;
        }
        // An unsigned source needs a wider signed target.
        const bool widerNeeded = in_from.IsUnsigned() && !in_to.IsUnsigned();
        // SMALLINT UNSIGNED reaches 65535, so it narrows into SMALLINT (2 >= 2) but not into
        // INTEGER (2 >= 3 fails). With equal signedness only a narrower key loses, as in INTEGER
        // into SMALLINT (3 > 2).
        return widerNeeded ? (fromWidth >= toWidth) && (0 != fromWidth) : (fromWidth > toWidth);
    }
    if (toExact)
    {
        // A negative scale stores only multiples of a power of ten: with scale -2 the value 150
        // cannot be kept. Exact sources were compared scale against scale above and do not get
        // here.
        if (in_to.GetScale() < 0)
        {
            return true;
        }
        if (types.IsIntervalType(from))
        {
            // Fractional seconds are refused whatever the key's scale. Otherwise the key needs as
            // many whole digits as the interval's leading field may have.
            return (0 < in_from.GetPrecision()) ||
                   (ETTableMaterializerIndexes::WholeDigits(in_to) < static_cast<int32_t>(in_from.GetLengthOrIntervalPrecision()));
        }
        if (fromWidth < 0)
        {
            return true;
        }
        // The comparison includes equality because IntegerDigits gives the largest digit count
        // that is still refused.
        return ETTableMaterializerIndexes::WholeDigits(in_to) <= ETTableMaterializerIndexes::IntegerDigits(from);
    }
    if (types.IsApproximateNumericType(to))
    {
        // Only integers whose every value a float or double holds exactly.
        const int widest = (SQL_REAL == to) ? 2 : 3;
        // A REAL has a 24 bit significand, enough for SMALLINT but not INTEGER: 16777217 would
        // become 16777216. The 53 bits of a double hold every INTEGER but not every BIGINT.
        // Decimals have no integer width and so count as losing.
        return (fromWidth < 0) || (fromWidth > widest);
    }
    return false;
}

// True when the seek alone proves the predicate: the predicate selects no more than the boolean
// expressions it came from, and no compared value may change on its way into the key. A
// DECIMAL(2,1) value against an INTEGER key fails this, as 2.5 has no such key.
bool ETTableMaterializer::IsEnforcedBySeek(const AEIndexablePredicate* in_predicate)
{
    if (in_predicate->IsLessSelectiveThanParentBoolExprs())
    {
        return false;
    }
    SqlTypeMetadata* columnType = ETTableMaterializerIndexes::ColumnType(in_predicate);
    switch (in_predicate->GetPredicateType())
    {
    case AE_INDEXABLE_EQUALITY:
        return !ETTableMaterializerIndexes::IsNarrowingInto(in_predicate->GetAsEqualityPredicate()->GetComparisonValue(), columnType);
    // One value that may lose information spoils the whole list, since the rows found for its key
    // need not equal the value.
    case AE_INDEXABLE_IN_LIST:
    {
        for (AEValueExpr* value : in_predicate->GetAsInPredicate()->GetComparisonValues())
        {
            if (ETTableMaterializerIndexes::IsNarrowingInto(value, columnType))
            {
                return false;
            }
        }
        return true;
    }
    case AE_INDEXABLE_RANGE:
    {
        // An absent bound has nothing to lose, so a range open at one end is judged by the other
        // end alone.
        const AERangePredicate* range = in_predicate->GetAsRangePredicate();
        if ((nullptr != range->GetMinimum()) && ETTableMaterializerIndexes::IsNarrowingInto(range->GetMinimum()->m_value, columnType))
        {
            return false;
        }
        return (nullptr == range->GetMaximum()) || !ETTableMaterializerIndexes::IsNarrowingInto(range->GetMaximum()->m_value, columnType);
    }
    // The remaining kinds have no compared value that this check would have to follow through a
    // conversion.
    default:
        return true;
    }
}

// Fills out_plan so that entry i drives index column i, walking the columns in key order. For an
// index on (a, b, c) with a = 1, b > 5 and c = 3, the plan is a = 1 and b > 5: the range ends it.
// Returns false with an empty plan when the index cannot be sought. The entries point into
// in_predicates, which must outlive the plan.
bool ETTableMaterializer::GetPredicateUsagePlanForIndex(AETable* in_table, const IUseableIndexMetadata* in_index,
                                                        const AutoVector<AEIndexablePredicate>& in_predicates,
                                                        const std::set<AEIndexablePredicate*>& in_excluded,
                                                        std::vector<AEIndexablePredicate*>& out_plan)
{
    out_plan.clear();
    const std::vector<DSIExtIndexColumn*>& indexColumns = in_index->GetIndexColumns();
    DSIExtResultSet* resultSet = in_table->GetTable().Get();
    // Held as the base type so that the pair built below has the same type as the one
    // GetIndexedColumn returns.
    AERelationalExpr* relation = in_table;
    for (uint16_t position = 0; position < indexColumns.size(); ++position)
    {
        const uint16_t tableColumn = FindIndexOfColumn(indexColumns[position], resultSet);
        // A mask of predicate type bits. Equality is the starting value, as it needs no special
        // support from the index.
        int allowed = AE_INDEXABLE_EQUALITY;
        if (in_index->SupportsNullSeek(position))
        {
            allowed |= AE_INDEXABLE_IS_NULL;
        }
        for (const ETTableMaterializerIndexes::ConditionAdmits& admits : ETTableMaterializerIndexes::CONDITION_ADMITS)
        {
            if (in_index->SupportsColumnCondition(admits.m_condition, position))
            {
                allowed |= admits.m_predicate;
            }
        }

        AEIndexablePredicate* best = nullptr;
        for (AEIndexablePredicate* predicate : in_predicates)
        {
            // A widened IN is sought as one range per value.
            const bool isRangeList = (AE_INDEXABLE_IN_LIST == predicate->GetPredicateType()) &&
                                     predicate->GetAsInPredicate()->IsWidened();
            // So an index that takes ranges but no IN lists can still serve a widened list, and
            // one that takes only IN lists cannot. Beats still ranks such a predicate as an IN
            // list, because Rank reads its own type.
            const int kind = isRangeList ? AE_INDEXABLE_RANGE : predicate->GetPredicateType();
            if ((0 == (allowed & kind)) ||
                (predicate->GetIndexedColumn() != std::make_pair(relation, tableColumn)))
            {
                continue;
            }
            // Example: a BIGINT parameter as the only bound on an INTEGER column. Its value may
            // lie beyond the column's range, and then no bound is left. A range with one bound
            // that is sure to stay passes this test.
            if ((AE_INDEXABLE_RANGE == predicate->GetPredicateType()) && (0 == (allowed & AE_INDEXABLE_IS_NOT_NULL)))
            {
                // A range whose every bound narrows may lose both, which leaves "not NULL", a
                // condition the index does not take.
                const AERangePredicate* range = predicate->GetAsRangePredicate();
                SqlTypeMetadata* columnType = ETTableMaterializerIndexes::ColumnType(predicate);
                if (ETTableMaterializerIndexes::MayFallAway(range->GetMinimum(), columnType) &&
                    ETTableMaterializerIndexes::MayFallAway(range->GetMaximum(), columnType))
                {
                    continue;
                }
            }
            // Excluded predicates are not skipped, only outranked, so one can still be chosen when
            // nothing else fits the column.
            if ((nullptr == best) || ETTableMaterializerIndexes::Beats(predicate, best, in_excluded))
            {
                best = predicate;
            }
        }

        if (nullptr == best)
        {
            // Columns before this one are already pinned, so the plan is kept if the index can
            // seek on a leading part of its key. A gap at the first column leaves nothing to seek
            // by, whatever the index supports.
            if ((0 < position) && in_index->SupportsPartialKeySeek())
            {
                return true;
            }
            out_plan.clear();
            return false;
        }
        out_plan.push_back(best);
        // Equality and IS NULL each pin the column to one key value, so the next column can narrow
        // the seek further. Any other kind leaves several key values open and must be the last
        // entry; CreateSeekConditionGenerator depends on this.
        if ((AE_INDEXABLE_EQUALITY != best->GetPredicateType()) && (AE_INDEXABLE_IS_NULL != best->GetPredicateType()))
        {
            return true;
        }
    }
    return true;
}

// An index qualifies if a seek can be planned on it or, when in_coveringSuffices is set, if it
// holds every column needed from the table. Filters that can be evaluated from the index columns
// alone are attached to each candidate.
std::vector<ProspectiveIndexUsageInfo> ETTableMaterializer::GetUsableIndexes(
    AETable* in_table, bool in_coveringSuffices, const std::vector<AEBooleanExpr*>& in_filters,
    const AutoVector<AEIndexablePredicate>& in_predicates)
{
    std::vector<ProspectiveIndexUsageInfo> candidates;
    DSIExtResultSet* resultSet = in_table->GetTable().Get();
    IIndexMetadataList* indexes = resultSet->GetIndexes();
    if (nullptr == indexes)
    {
        return candidates;
    }

    // The columns of the table each filter reads, or none for a filter that reads another
    // relation's rows (a sub-query), which an index cannot evaluate alone.
    std::vector<std::set<uint16_t>> filterColumns(in_filters.size());
    std::vector<bool> filterUsable(in_filters.size(), true);
    for (size_t i = 0; i < in_filters.size(); ++i)
    {
        // The table check comes first; the walk below can only withdraw the permission, never
        // grant it.
        filterUsable[i] = IsUsableAtTable(in_filters[i], in_table);
        for (AETreeWalker walker(in_filters[i]); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (node->IsRelationalExpr() || (AE_NT_VALUE_SUB_QUERY == node->GetNodeType()) ||
                (AE_NT_PROXY_COLUMN == node->GetNodeType()))
            {
                filterUsable[i] = false;
            }
            else if (AE_NT_COLUMN == node->GetNodeType())
            {
                AEColumn* column = static_cast<AEColumn*>(node);
                // Only columns of this table are recorded. A column of another relation adds
                // nothing here, so whether such a filter is usable rests on IsUsableAtTable.
                if (column->GetNamedRelationalExpr() == in_table)
                {
                    filterColumns[i].insert(column->GetColumnNum());
                }
            }
        }
    }

    DSI::IColumns* columns = resultSet->GetSelectColumns();
    const uint16_t columnCount = columns->GetColumnCount();
    const std::set<AEIndexablePredicate*> noExclusions;
    const uint32_t indexCount = indexes->GetIndexCount();
    for (uint32_t position = 0; position < indexCount; ++position)
    {
        IIndexMetadata* metadata = indexes->GetIndexMetadata(position);
        if ((nullptr == metadata) || !metadata->IsUseable())
        {
            continue;
        }
        const IUseableIndexMetadata* index = metadata->GetAsUseableIndexMetadata();
        // An index that cannot take part in the statement's update or delete is dropped before any
        // planning is done for it.
        if ((in_table->IsUpdate() && (0 == index->GetUpdateSupport())) ||
            (in_table->IsDelete() && (0 == index->GetDeleteSupport())))
        {
            continue;
        }

        const std::set<uint16_t>& covered = index->GetCoveredColumns();
        bool isCovering = true;
        bool isSkipped = false;
        for (uint16_t column = 0; column < columnCount; ++column)
        {
            // One needed column outside the index settles both questions: the index is not
            // covering, and it is of use only if it can look up the rest of the row in the table.
            if (resultSet->GetDataNeeded(column) && (0 == covered.count(column)))
            {
                isCovering = false;
                isSkipped = !index->SupportsTableLookup();
                break;
            }
        }
        if (isSkipped)
        {
            continue;
        }

        std::vector<AEIndexablePredicate*> plan;
        // The set of exclusions is empty, so at this stage predicates compete on rank and the
        // tie-breaks alone.
        const bool isUsable = GetPredicateUsagePlanForIndex(in_table, index, in_predicates, noExclusions, plan);
        if (!isUsable && !(isCovering && in_coveringSuffices))
        {
            continue;
        }

        std::vector<AEBooleanExpr*> screening;
        for (size_t i = 0; i < in_filters.size(); ++i)
        {
            // A filter that reads no column of this table is left out as well; with an empty
            // column set, the test below would otherwise call it covered.
            if (!filterUsable[i] || filterColumns[i].empty())
            {
                continue;
            }
            bool allCovered = true;
            for (uint16_t column : filterColumns[i])
            {
                // With columns 0 and 2 covered, a filter on both is kept, while one on 0 and 1 is
                // not, since column 1 is not in the index.
                allCovered = allCovered && (0 != covered.count(column));
            }
            if (allCovered)
            {
                screening.push_back(in_filters[i]);
            }
        }

        // A plan has at most one entry per index column. The candidate stores the plan's length as
        // a count of key columns, so a longer plan would describe columns the index does not have.
        if (index->GetIndexColumns().size() < plan.size())
        {
            SETHROW_INVALID_ARG_IN(ETTableMaterializerIndexes::PATH);
        }
        // A covering index that cannot be sought has an empty plan, so its key column count is 0.
        candidates.push_back(
            ProspectiveIndexUsageInfo(index, static_cast<uint16_t>(plan.size()), screening, isCovering));
    }
    // The preference between candidates lies in the comparison operator of
    // ProspectiveIndexUsageInfo; callers receive the list in that order.
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// Builds the source of one key value that needs no widening: the value is materialized, given a
// conversion if its type differs from the column's, and hooked up so that changes reach it.
AutoPtr<ETSeekConditionDataSource> ETTableMaterializer::CreateSeekConditionDataSource(AERelationalExpr* in_table,
                                                                                     uint16_t in_column,
                                                                                     AEValueExpr* in_value,
                                                                                     ETMaterializer* in_materializer)
{
    SharedPtr<ETValueExpr> value(in_materializer->MaterializeValueExpr(in_value));
    DSIExtExecutorContext* executorContext = in_materializer->GetExecutorContext();
    SqlTypeMetadata* columnType = in_table->GetColumn(in_column)->GetMetadata();
    SqlTypeMetadata* valueType = in_value->GetMetadata();
    const bool isEmptyStringNull =
        IsPropertyOn(executorContext->GetDataEngineContext(), DSIEXT_DE_EMPTY_STRING_IS_NULL);

    AutoPtr<ETSeekConditionDataSource> source;
    // With equal metadata the value can serve as the key directly. Any difference, even in length
    // or precision alone if the comparison sees it, goes through the converting source, which also
    // gets the warning listener.
    if (ETMaterializerUtils::IsMetadataEqual(*columnType, *valueType))
    {
        source = new ETConversionlessSeekConditionDataSource(value, valueType, isEmptyStringNull);
    }
    else
    {
        source = new ETConvertingSeekConditionDataSource(value, in_value, columnType,
                                                         executorContext->GetWarningListener(), isEmptyStringNull);
    }
    ListenForSeekValue(source.Get(), value.Get(), in_value, in_table);
    return source;
}

// Builds the lower source, the upper source or both for one value. A null output pointer means
// that end is not wanted, which is how CreateRangeEndDataSource asks for a single end.
void ETTableMaterializer::CreateWideningSeekConditionDataSources(
    AERelationalExpr* in_table, uint16_t in_column, AEValueExpr* in_value, SqlTypeMetadata* in_compareType,
    bool in_isInclusive, ETMaterializer* in_materializer, AutoPtr<ETSeekConditionDataSource>* out_lower,
    AutoPtr<ETSeekConditionDataSource>* out_upper)
{
    // One copy of the value serves both ends: a sub-query is read once.
    SharedPtr<ETValueExpr> value(in_materializer->MaterializeValueExpr(in_value));
    SqlTypeMetadata* columnType = in_table->GetColumn(in_column)->GetMetadata();
    IWarningListener* listener = in_materializer->GetExecutorContext()->GetWarningListener();
    AutoPtr<ETSeekConditionDataSource>* ends[] = {out_lower, out_upper};
    // The first slot is the lower end, and 0 == i tells the source so; the order of the array and
    // that flag must stay in step.
    for (int i = 0; i < 2; ++i)
    {
        if (nullptr == ends[i])
        {
            continue;
        }
        *ends[i] = new ETWideningSeekConditionDataSource(value, in_value, columnType, in_compareType, 0 == i,
                                                         in_isInclusive, listener);
        // Each end is registered separately. Both read the same value, but each has to be told
        // when that value changes.
        ListenForSeekValue(ends[i]->Get(), value.Get(), in_value, in_table);
    }
}

// Connects a source with what its value depends on, using both trees: dependencies come from the
// AE expression, while parameters are found by walking the materialized one. It therefore has to
// run after the value has been materialized, and on the very copy the source reads.
void ETTableMaterializer::ListenForSeekValue(ETSeekConditionDataSource* io_source, ETValueExpr* in_built,
                                             AEValueExpr* in_value, AERelationalExpr* in_table)
{
    io_source->RegisterDependencies(in_value, in_table);
    // A new value of a parameter the key reads (the statement executed again over the same
    // tree) makes the key read again.
    for (ETTreeWalker walker(in_built); walker.HasMore();)
    {
        ETNode* node = walker.GetNext();
        if (ET_NT_PARAMETER == node->GetNodeType())
        {
            static_cast<ETParameter*>(node)->RegisterCacheInvalidationListener(io_source);
        }
    }
}

// An absent bound gives an empty pointer, an ordinary one a plain key source, and a widened one a
// source for the wanted side only.
AutoPtr<ETSeekConditionDataSource>
ETTableMaterializer::CreateRangeEndDataSource(AERelationalExpr* in_table, uint16_t in_column,
                                              const RangePredicateEndpoint* in_end, bool in_isLower,
                                              ETMaterializer* in_materializer)
{
    AutoPtr<ETSeekConditionDataSource> source;
    if (nullptr == in_end)
    {
        return source;
    }
    if (!in_end->m_isWidened)
    {
        return CreateSeekConditionDataSource(in_table, in_column, in_end->m_value, in_materializer);
    }
    // Exactly one of the two output pointers is set, so only the requested end is created.
    CreateWideningSeekConditionDataSources(in_table, in_column, in_end->m_value,
                                           ETTableMaterializerIndexes::CompareType(in_end->m_comparison),
                                           in_end->m_isInclusive, in_materializer,
                                           in_isLower ? &source : nullptr, in_isLower ? nullptr : &source);
    return source;
}

// Turns a plan into the object that produces seek conditions. Equality and IS NULL entries add to
// sources; any other kind uses what has been gathered and returns at once. For a = 1, b IS NULL
// and c > 5, sources holds a value and a null, and the range on c closes the key. Entries after
// such a predicate would be ignored, so the plan must come in the order
// GetPredicateUsagePlanForIndex builds.
AutoPtr<ETSeekConditionGenerator> ETTableMaterializer::CreateSeekConditionGenerator(
    AERelationalExpr* in_table, const IUseableIndexMetadata* in_index, const std::vector<AEIndexablePredicate*>& in_plan,
    ETMaterializer* in_materializer)
{
    // Without a single predicate there is no key to seek by. The plan of an index chosen only
    // because it is covering must not be passed in.
    if (in_plan.empty())
    {
        SETHROW_INVALID_ARG_IN(ETTableMaterializerIndexes::PATH);
    }
    AutoVector<ETSeekConditionDataSource> sources;
    sources.reserve(in_plan.size());
    for (AEIndexablePredicate* predicate : in_plan)
    {
        const uint16_t column = predicate->GetIndexedColumn().second;
        switch (predicate->GetPredicateType())
        {
        case AE_INDEXABLE_EQUALITY:
            // Detach gives up the AutoPtr's hold, as the AutoVector takes ownership of the raw
            // pointer.
            sources.push_back(CreateSeekConditionDataSource(
                                  in_table, column, predicate->GetAsEqualityPredicate()->GetComparisonValue(),
                                  in_materializer)
                                  .Detach());
            break;
        case AE_INDEXABLE_IS_NULL:
            // The null entry stands for a NULL key. It keeps the positions in step with the index
            // columns, so it must not be left out.
            sources.push_back(nullptr);
            break;
        case AE_INDEXABLE_RANGE:
        {
            const AERangePredicate* range = predicate->GetAsRangePredicate();
            const RangePredicateEndpoint* minimum = range->GetMinimum();
            const RangePredicateEndpoint* maximum = range->GetMaximum();
            AutoPtr<ETSeekConditionDataSource> lower;
            AutoPtr<ETSeekConditionDataSource> upper;
            // Two ends that share one comparison come from a single equality. Building them
            // together materializes its value once; the branch below would do so once for each
            // end.
            if ((nullptr != minimum) && (nullptr != maximum) &&
                (minimum->m_comparison == maximum->m_comparison) && minimum->m_isWidened)
            {
                // Both ends of the keys a widened equality may accept, around its one value.
                CreateWideningSeekConditionDataSources(
                    in_table, column, minimum->m_value,
                    ETTableMaterializerIndexes::CompareType(minimum->m_comparison), true, in_materializer,
                    &lower, &upper);
            }
            else
            {
                lower = CreateRangeEndDataSource(in_table, column, minimum, true, in_materializer);
                upper = CreateRangeEndDataSource(in_table, column, maximum, false, in_materializer);
            }
            // The range is the last condition of the key, so the sources gathered for the columns
            // before it go in alongside.
            return AutoPtr<ETSeekConditionGenerator>(
                new ETRangeSCG(in_index, sources, ETTableMaterializerIndexes::EndpointType(minimum), lower,
                               ETTableMaterializerIndexes::EndpointType(maximum), upper));
        }
        case AE_INDEXABLE_IS_NOT_NULL:
            return AutoPtr<ETSeekConditionGenerator>(new ETSeekConditionGenerator(
                in_index, sources,
                AutoPtr<DSIExtColumnCondition>(new DSIExtSimpleColumnCondition(DSIEXT_COLUMN_NOT_NULL))));
        case AE_INDEXABLE_IN_LIST:
        {
            const AEInIndexablePredicate* in = predicate->GetAsInPredicate();
            DSIExtCustomBehaviorProvider* provider =
                in_materializer->GetExecutorContext()->GetDataEngineContext()->GetCustomBehaviorProvider();
            if (in->IsWidened())
            {
                // One range per value, around the keys that may equal it.
                SqlTypeMetadata* compareType =
                    ETTableMaterializerIndexes::CompareType(in->GetParentBooleanExprs().front());
                AutoVector<ETSeekConditionDataSource> lowers;
                AutoVector<ETSeekConditionDataSource> uppers;
                for (AEValueExpr* value : in->GetComparisonValues())
                {
                    AutoPtr<ETSeekConditionDataSource> lower;
                    AutoPtr<ETSeekConditionDataSource> upper;
                    CreateWideningSeekConditionDataSources(in_table, column, value, compareType, true,
                                                           in_materializer, &lower, &upper);
                    // The two vectors run in parallel: entry i of each belongs to the same value,
                    // so both must grow in the same pass.
                    lowers.push_back(lower.Detach());
                    uppers.push_back(upper.Detach());
                }
                return AutoPtr<ETSeekConditionGenerator>(
                    new ETRangeSCG(in_index, sources, DSIEXT_ENDPOINT_EXCLUSIVE, lowers,
                                   DSIEXT_ENDPOINT_EXCLUSIVE, uppers, provider));
            }
            // Each value gets its own key source and so its own conversion to the column's type;
            // one list may mix types that need converting with types that do not.
            AutoVector<ETSeekConditionDataSource> inSources;
            for (AEValueExpr* value : predicate->GetAsInPredicate()->GetComparisonValues())
            {
                inSources.push_back(CreateSeekConditionDataSource(in_table, column, value, in_materializer).Detach());
            }
            return AutoPtr<ETSeekConditionGenerator>(new ETInSCG(in_index, sources, inSources, provider));
        }
        case AE_INDEXABLE_PREFIX:
            // The prefix is passed on as part of the condition itself, with no data source, so no
            // conversion to the column's type is set up here.
            return AutoPtr<ETSeekConditionGenerator>(new ETSeekConditionGenerator(
                in_index, sources,
                AutoPtr<DSIExtColumnCondition>(
                    new DSIExtColumnPrefixCondition(predicate->GetAsPrefixPredicate()->GetPrefix()))));
        default:
            SETHROW_INVALID_OPR_IN("CreateSeekConditionGenerator", ETTableMaterializerIndexes::PATH);
        }
    }
    // Reached when the plan holds only equality and IS NULL entries. Every planned column is
    // pinned, so the empty pointer says that no further column condition follows.
    return AutoPtr<ETSeekConditionGenerator>(
        new ETSeekConditionGenerator(in_index, sources, AutoPtr<DSIExtColumnCondition>()));
}

} // namespace SQLEngine
} // namespace Varav
