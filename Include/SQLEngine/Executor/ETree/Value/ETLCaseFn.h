// LCASE(string) and LOWER(string): the string in lower case.
// The narrow instance (StringT std::string) serves narrow character data, the wide one
// (varav_wstring) wide data; positions and lengths are characters (UTF-16 code units) in both,
// and a narrow single-byte encoding is read by its bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLCASEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLCASEFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

template <class StringT> class ETLCaseFn : public ETUnaryFnT<unsigned char>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETLCaseFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);

    ~ETLCaseFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    // Whether ASCII data may be mapped byte by byte (ICU's default locale when the node was made).
    bool m_isAsciiMappingPlain;
};

extern template class ETLCaseFn<std::string>;
extern template class ETLCaseFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
