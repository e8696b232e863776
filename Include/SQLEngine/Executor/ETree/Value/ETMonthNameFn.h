// MONTHNAME: the full month name of a timestamp. The name is the one strftime gives in the process's current
// time locale (English in the POSIX locale; the engine never changes the locale), delivered as text in the
// result's encoding, in windows when the caller asks for them.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMONTHNAMEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMONTHNAMEFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampNameFnT.h"

#include <ctime>

namespace Varav
{
namespace SQLEngine
{

class ETMonthNameFn final : public ETTimestampNameFnT<ETMonthNameFn>
{
public:
    ETMonthNameFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                  Support::AutoPtr<ETValueList> in_arguments);
    ~ETMonthNameFn() override;

    Support::varav_wstring GetLogString() const override;

    // The strftime format of the name.
    static constexpr const char* NAME_FORMAT = "%B";

    // Sets the month field of a zeroed broken-down time.
    static void Fill(const Support::ZOVTimestamp& in_value, struct tm& out_localTime);
};

} // namespace SQLEngine
} // namespace Varav

#endif
