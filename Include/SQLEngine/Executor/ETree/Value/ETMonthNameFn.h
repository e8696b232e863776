// MONTHNAME: the full month name of a timestamp. The name is the one strftime gives in the process's current
// time locale (English in the POSIX locale; the engine never changes the locale), delivered as text in the
// result's encoding, in windows when the caller asks for them.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMONTHNAMEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMONTHNAMEFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <ctime>

namespace Varav
{
namespace SQLEngine
{

class ETMonthNameFn final : public ETUnaryFnT<Support::ZOVTimestamp>
{
public:
    ETMonthNameFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                  Support::AutoPtr<ETValueList> in_arguments);
    ~ETMonthNameFn() override;

    Support::varav_wstring GetLogString() const override;

    // NULL for a NULL argument; otherwise the name from the request's offset, true while more
    // remains beyond its maximum size.
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    // Scratch for strftime: only the month field is ever set.
    struct tm m_localTime;
};

} // namespace SQLEngine
} // namespace Varav

#endif
