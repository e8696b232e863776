// The bulk converter over one conversion functor: the functor is set when the converter is made
// and holds every setting of the pair. The row loops that run the functor over a segment's
// layouts are not part of this build yet, so converting refuses until they are.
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

    virtual int32_t Convert(
        const AbstractColumnSegment& in_segment,
        void* io_target,
        int32_t in_targetLength,
        int32_t in_targetStride,
        int32_t* io_lengths,
        int32_t in_lengthStride,
        IBulkConversionListener& in_listener) override
    {
        return ConvertCustom(
            in_segment, io_target, in_targetLength, in_targetStride, io_lengths, in_lengthStride, in_listener);
    }

    // Segments of a producer's own layout (kinds from 0x8000 up) come here; no such layout is
    // known, so this always refuses.
    virtual int32_t ConvertCustom(
        const AbstractColumnSegment&, void*, int32_t, int32_t, int32_t*, int32_t, IBulkConversionListener&)
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(L"ConvertCustom"));
        params.push_back(varav_wstring(L"TypedDataWrapper/SqlToCBulkConverter"));
        params.push_back(NumberConverter::ConvertIntNativeToWString(__LINE__));
        throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
    }

    SqlToCBulkConverter(const SqlToCBulkConverter&) = delete;
    SqlToCBulkConverter& operator=(const SqlToCBulkConverter&) = delete;
};

} // namespace Support
} // namespace Varav

#endif
