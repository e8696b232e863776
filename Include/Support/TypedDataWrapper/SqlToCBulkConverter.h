// The bulk converter over one conversion functor: the functor is set when the converter is made
// and holds every setting of the pair. The row loops that run the functor over a segment's
// layouts do not exist yet, so converting refuses until they do.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBULKCONVERTER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBULKCONVERTER_H

#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"
#include "Support/varav_wstring.h"

#include <utility>
#include <vector>

namespace Varav
{
namespace Support
{

template <class Functor> class SqlToCBulkConverter : public ISqlToCBulkConverter, public Functor
{
public:
    explicit SqlToCBulkConverter(Functor&& in_functor) : Functor(std::move(in_functor)) {}

    virtual ~SqlToCBulkConverter() {}

    const Functor& GetFunctor() const { return *this; }

    // The row loops do not exist yet: refuses every segment.
    virtual int32_t Convert(const AbstractColumnSegment&, void*, int32_t, int32_t, int32_t*, int32_t,
                            IBulkConversionListener&) override
    {
        ThrowInvalidOperation(L"Convert", __LINE__);
    }

    // Segments of a producer's own layout (kinds from 0x8000 up) come here; no such layout is
    // known, so this always refuses.
    virtual int32_t ConvertCustom(const AbstractColumnSegment&, void*, int32_t, int32_t, int32_t*, int32_t,
                                  IBulkConversionListener&)
    {
        ThrowInvalidOperation(L"ConvertCustom", __LINE__);
    }

    SqlToCBulkConverter(const SqlToCBulkConverter&) = delete;
    SqlToCBulkConverter& operator=(const SqlToCBulkConverter&) = delete;

private:
    [[noreturn]] static void ThrowInvalidOperation(const wchar_t* in_operation, int in_line)
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(in_operation));
        params.push_back(varav_wstring(L"TypedDataWrapper/SqlToCBulkConverter"));
        params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
        throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
    }
};

} // namespace Support
} // namespace Varav

#endif
