// EXTRACT(field FROM source): one field of a timestamp or of an interval. One instance per source
// type: the timestamp and the nine interval layouts. Argument 1 is the field keyword, fixed when
// the node is built (m_extractType) and never read; argument 2 is the source. YEAR to MINUTE give
// a 32-bit integer, SECOND an exact numeric with the source's fractional digits; an interval's
// sign carries over to the field. A field the source does not hold is refused on the first
// non-NULL row (InvalidExtractType); a NULL source gives NULL.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETEXTRACTFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETEXTRACTFN_H

#include "SQLEngine/DSIExt/SEExtractType.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETExtractFn final : public ETBinaryFnT<unsigned char, T>
{
public:
    ETExtractFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                Support::AutoPtr<ETValueList> in_arguments, SEExtractType in_extractType);
    ~ETExtractFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

    SEExtractType GetExtractType() const { return m_extractType; }

private:
    SEExtractType m_extractType;
};

extern template class ETExtractFn<Support::ZOVTimestamp>;
extern template class ETExtractFn<Support::ZOVSingleFieldInterval>;
extern template class ETExtractFn<Support::ZOVYearMonthInterval>;
extern template class ETExtractFn<Support::ZOVDayHourInterval>;
extern template class ETExtractFn<Support::ZOVDayMinuteInterval>;
extern template class ETExtractFn<Support::ZOVDaySecondInterval>;
extern template class ETExtractFn<Support::ZOVHourMinuteInterval>;
extern template class ETExtractFn<Support::ZOVHourSecondInterval>;
extern template class ETExtractFn<Support::ZOVMinuteSecondInterval>;
extern template class ETExtractFn<Support::ZOVSecondInterval>;

} // namespace SQLEngine
} // namespace Varav

#endif
