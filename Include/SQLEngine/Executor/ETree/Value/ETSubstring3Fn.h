// SUBSTRING(string, start, length): at most length characters of the string from the character
// at start (1 the first).
// The narrow instance (StringT std::string) serves narrow character data, the wide one
// (varav_wstring) wide data; positions and lengths are characters (UTF-16 code units) in both,
// and a narrow single-byte encoding is read by its bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSUBSTRING3FN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSUBSTRING3FN_H

#include "SQLEngine/Executor/ETree/Value/ETTernaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

template <class StringT> class ETSubstring3Fn : public ETTernaryFnT<unsigned char, int, int>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETSubstring3Fn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                   Support::AutoPtr<ETValueList> in_arguments);

    ~ETSubstring3Fn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETSubstring3Fn<std::string>;
extern template class ETSubstring3Fn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
