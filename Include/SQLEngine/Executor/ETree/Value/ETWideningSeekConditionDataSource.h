// One end of a range sought for a key compared in a type that keeps the keys' order but takes
// several of them for one value (a BIGINT compared as a DOUBLE, an INTEGER or a DOUBLE as a
// REAL). The end's key is one the comparison does not accept and beyond which it accepts no key:
// the value converted into the comparison's type and taken into the key's type, checked there by
// converting the key back as the comparison converts keys, or else a key a little further out.
// The range holds every key the comparison accepts and perhaps a few others at its ends, which
// the comparison, kept above the seek, drops.
//
// The status tells the range how to take the key: a lower end's key rounded down (an upper end's
// rounded up) is excluded; where no key lies beyond the accepted ones (a value beyond the key
// type's range, or one the comparison's type cannot hold), the key is the type's lowest (highest)
// one, rounded up (down), and included. A lower end above the range (an upper end below it) finds
// no key accepted; NaN is not comparable; NULL gives a null key.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETWIDENINGSEEKCONDITIONDATASOURCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETWIDENINGSEEKCONDITIONDATASOURCE_H

#include "SQLEngine/Executor/ETree/Value/ETSeekConditionDataSource.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace DSI
{
class IColumn;
} // namespace DSI

namespace Support
{
class ISqlToSqlConverter;
class IWarningListener;
class SqlData;
} // namespace Support

namespace SQLEngine
{

class ETWideningSeekConditionDataSource : public ETSeekConditionDataSource
{
public:
    // The value expression; the column that describes the value (its type); the index column's
    // type (the key type, a number, copied); the comparison's type (REAL, FLOAT or DOUBLE,
    // copied); whether the end is the range's lower one; whether the comparison accepts a key
    // equal to the value (>=, <= and =); and the listener of conversion warnings, which must
    // outlive the source. A null column, type or listener, a key that is no number or a
    // comparison type that is not approximate, is refused (InvalidArgument).
    ETWideningSeekConditionDataSource(Support::SharedPtr<ETValueExpr> in_valueExpr, DSI::IColumn* in_column,
                                      Support::SqlTypeMetadata* in_keyType,
                                      Support::SqlTypeMetadata* in_compareType, bool in_isLower,
                                      bool in_isInclusive, Support::IWarningListener* in_listener);

    ~ETWideningSeekConditionDataSource() override;

    bool UpdateData(ETSeekConditionDataConversionStatus& out_status) override;

private:
    // Where a value of the comparison's type lies when taken into the key's type.
    enum Placement
    {
        // A key; whether the comparison accepts it is yet to be seen.
        PLACED_KEY,
        // Beyond every key on the end's outer side: the end falls away.
        PLACED_OUTSIDE,
        // Beyond every key on the inner side, or not convertible: a candidate passed over.
        PLACED_NOWHERE
    };

    // The value of a buffer of the comparison's type; a number of the key's type written into the
    // key buffer.
    double ReadCompared(const Support::SqlData& in_data) const;
    void WriteCompared(Support::SqlData& io_data, double in_value) const;

    // Whether the comparison accepts a key that converts to in_compared, on this end's side.
    bool IsAccepted(double in_compared) const;

    // Takes a candidate of the comparison's type into the key buffer.
    Placement PlaceCandidate(double in_candidate);

    // A key converted into the comparison's type; false when it does not convert.
    bool CompareKey(Support::SqlData& in_key, double& out_compared);

    // The next candidate after in_candidate, further out by at least in_gap (which grows), in the
    // comparison type's precision; an infinity when there is none.
    double StepOut(double in_candidate, double& io_gap) const;

    // Sets up the key type's lowest and highest keys, and their values in the comparison's type
    // where they convert.
    void PrepareExtremes();

    Support::SqlTypeMetadata m_keyType;
    Support::SqlTypeMetadata m_compareType;
    bool m_isLower;
    bool m_isInclusive;
    // The distance between neighbouring keys (0 for an approximate key type).
    double m_keyStep;
    bool m_hasComparedExtremes;
    double m_lowestCompared;
    double m_highestCompared;
    Support::IWarningListener* m_listener;

    Support::AutoPtr<Support::SqlData> m_compared;
    Support::AutoPtr<Support::SqlData> m_candidate;
    Support::AutoPtr<Support::SqlData> m_key;
    Support::AutoPtr<Support::SqlData> m_keyCompared;
    // The key type's lowest and highest keys.
    Support::AutoPtr<Support::SqlData> m_extremes[2];
    Support::AutoPtr<Support::ISqlToSqlConverter> m_valueToCompare;
    Support::AutoPtr<Support::ISqlToSqlConverter> m_candidateToKey;
    Support::AutoPtr<Support::ISqlToSqlConverter> m_keyToCompare;
};

} // namespace SQLEngine
} // namespace Varav

#endif
