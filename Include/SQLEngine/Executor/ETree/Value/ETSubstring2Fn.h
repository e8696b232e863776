// SUBSTRING(string, start): the string from the character at start (1 the first) to its end.
// The narrow instance (StringT std::string) serves narrow character data, the wide one
// (varav_wstring) wide data; positions and lengths are characters (UTF-16 code units) in both,
// and a narrow single-byte encoding is read by its bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSUBSTRING2FN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSUBSTRING2FN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

template <class StringT> class ETSubstring2Fn : public ETBinaryFnT<unsigned char, int>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETSubstring2Fn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                   Support::AutoPtr<ETValueList> in_arguments);

    ~ETSubstring2Fn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETSubstring2Fn<std::string>;
extern template class ETSubstring2Fn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
