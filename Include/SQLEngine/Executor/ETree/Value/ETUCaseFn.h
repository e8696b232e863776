// UCASE(string) and UPPER(string): the string in upper case.
// The narrow instance (StringT std::string) serves narrow character data, the wide one
// (varav_wstring) wide data; positions and lengths are characters (UTF-16 code units) in both,
// and a narrow single-byte encoding is read by its bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUCASEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUCASEFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

template <class StringT> class ETUCaseFn : public ETUnaryFnT<unsigned char>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETUCaseFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);

    ~ETUCaseFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    // Whether ASCII data may be mapped byte by byte (ICU's default locale when the node was made).
    bool m_isAsciiMappingPlain;
};

extern template class ETUCaseFn<std::string>;
extern template class ETUCaseFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
