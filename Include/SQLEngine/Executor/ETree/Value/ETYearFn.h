// YEAR: the year of a timestamp (negative years included).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETYEARFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETYEARFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampPartFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETYearFn final : public ETTimestampPartFnT<ETYearFn>
{
public:
    ETYearFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
             Support::AutoPtr<ETValueList> in_arguments);
    ~ETYearFn() override;

    Support::varav_wstring GetLogString() const override;

    // The result for a non-NULL timestamp.
    static int32_t Compute(const Support::ZOVTimestamp& in_value);
};

} // namespace SQLEngine
} // namespace Varav

#endif
