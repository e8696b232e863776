// A column condition from comparisons: the column lies between two ends, each inclusive,
// exclusive or unbounded; never both unbounded.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNRANGECONDITION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNRANGECONDITION_H

#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"
#include "SQLEngine/DSIExt/DSIExtKeyBuffer.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtColumnRangeCondition : public DSIExtColumnCondition
{
public:
    // The type must outlive the condition. Two unbounded ends are refused (InvalidArgument).
    DSIExtColumnRangeCondition(const Support::SqlTypeMetadata& in_columnType,
                               DSIExtRangeEndpointType in_minimumType,
                               DSIExtRangeEndpointType in_maximumType);

    // Each bounded end gets an owning copy of the other's value.
    DSIExtColumnRangeCondition(const DSIExtColumnRangeCondition& in_other);

    const DSIExtColumnRangeCondition* GetAsColumnRange() const override { return this; }
    DSIExtColumnRangeCondition* GetAsColumnRange() override { return this; }

    Support::AutoPtr<DSIExtColumnCondition> Clone() const override;

    DSIExtRangeEndpointType GetMinimumType() const { return m_minimumType; }
    DSIExtRangeEndpointType GetMaximumType() const { return m_maximumType; }

    // Making an end unbounded while the other one is refused (InvalidArgument), unchanged.
    void SetMinimumType(DSIExtRangeEndpointType in_type);
    void SetMaximumType(DSIExtRangeEndpointType in_type);

    // An unbounded end is refused (InvalidOperation).
    DSIExtKeySegment GetMinimumSegment() const;
    DSIExtKeySegment GetMaximumSegment() const;
    void SetMinimumSegment(const DSIExtKeySegment& in_value, bool in_isOwning);
    void SetMaximumSegment(const DSIExtKeySegment& in_value, bool in_isOwning);

private:
    void SetSegment(Support::AutoPtr<DSIExtKeyBuffer>& io_buffer, const DSIExtKeySegment& in_value,
                    bool in_isOwning);

    const Support::SqlTypeMetadata* m_columnType;
    DSIExtRangeEndpointType m_minimumType;
    DSIExtRangeEndpointType m_maximumType;
    Support::AutoPtr<DSIExtKeyBuffer> m_minimumBuffer;
    Support::AutoPtr<DSIExtKeyBuffer> m_maximumBuffer;
};

} // namespace SQLEngine
} // namespace Varav

#endif
