// ASCII(string): the code of the string's first character as a 32-bit integer; NULL for an
// empty string.
// The narrow instance (StringT std::string) serves narrow character data, the wide one
// (varav_wstring) wide data; positions and lengths are characters (UTF-16 code units) in both,
// and a narrow single-byte encoding is read by its bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETASCIIFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETASCIIFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

template <class StringT> class ETAsciiFn : public ETUnaryFnT<unsigned char>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETAsciiFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);

    ~ETAsciiFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETAsciiFn<std::string>;
extern template class ETAsciiFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
