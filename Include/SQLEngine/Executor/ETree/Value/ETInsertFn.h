// INSERT(string1, start, length, string2): string1 with the length characters from start (1 the
// first) replaced by string2.
// The narrow instance (StringT std::string) serves narrow character data, the wide one
// (varav_wstring) wide data; positions and lengths are characters (UTF-16 code units) in both,
// and a narrow single-byte encoding is read by its bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINSERTFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINSERTFN_H

#include "SQLEngine/Executor/ETree/Value/ETQuaternaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

template <class StringT> class ETInsertFn : public ETQuaternaryFnT<unsigned char, int, int, unsigned char>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETInsertFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
               Support::AutoPtr<ETValueList> in_arguments);

    ~ETInsertFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETInsertFn<std::string>;
extern template class ETInsertFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
