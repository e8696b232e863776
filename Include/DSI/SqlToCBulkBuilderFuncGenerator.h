// The builders of the bulk converter table, one per pair of SQL type and C type. A character
// pair chooses at build time between copying and transcoding; every other pair makes the
// converter over its functor, filled from the type descriptions as the pair matrix lists.
#ifndef VARAV_DSI_SQLTOCBULKBUILDERFUNCGENERATOR_H
#define VARAV_DSI_SQLTOCBULKBUILDERFUNCGENERATOR_H

#include "DSI/SqlToCBulkBuilderFunc.h"
#include "DSI/SqlToCBulkPairMatrix.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/VazSqlToCDefaultBuilder.h"
#include "Support/varav_wstring.h"

#include <utility>

namespace Varav
{
namespace DSI
{
namespace Impl
{

template <bool Enabled, Support::ZOVType Source, Support::ZOVType Target, class FunctorMap, class WrapperMap,
          template <uint8_t> class IdentEncodingFunctor, class TranscodingFunctor>
class SqlToCBulkBuilderFuncGenerator
{
public:
    static_assert(Enabled, "only enabled builders are used");

    // Never returns null; the connection is not consulted.
    static Support::AutoPtr<Support::ISqlToCBulkConverter>
    Builder(IConnection&, const Support::SqlTypeMetadata& in_sql, const Support::SqlCTypeMetadata& in_c)
    {
        constexpr SqlToCBulkCell cell = GetSqlToCBulkCell(Source, Target);
        static_assert(BULK_EMPTY != cell.kind, "a builder exists only for a supported pair");
        if constexpr (BULK_CHARACTER == cell.kind)
        {
            return BuildCharacter(in_sql, in_c);
        }
        else
        {
            typedef typename FunctorMap::template Functor<Source, Target> Functor;
            return Support::AutoPtr<Support::ISqlToCBulkConverter>(
                new typename WrapperMap::template Converter<Functor>(MakeFunctor<Functor>(in_sql, in_c)));
        }
    }

private:
    // The functor's parameters are copied by name from the descriptions, exactly as the
    // single-value builder of the pair copies them, so both convert a value alike.
    template <class Functor>
    static Functor MakeFunctor(const Support::SqlTypeMetadata& in_sql, const Support::SqlCTypeMetadata& in_c)
    {
        using namespace Support::SqlToCParameterFill;
        Functor functor{};
        Fill_m_targetLength(functor, in_sql, in_c, Source, Target, 0);
        Fill_m_targetEncoding(functor, in_sql, in_c, Source, Target, 0);
        Fill_m_sourceEncoding(functor, in_sql, in_c, Source, Target, 0);
        Fill_m_sourcePrecision(functor, in_sql, in_c, Source, Target, 0);
        Fill_m_targetPrecision(functor, in_sql, in_c, Source, Target, 0);
        Fill_m_targetScale(functor, in_sql, in_c, Source, Target, 0);
        Fill_m_sourceLeadingPrecision(functor, in_sql, in_c, Source, Target, 0);
        Fill_m_targetLeadingPrecision(functor, in_sql, in_c, Source, Target, 0);
        return functor;
    }

    // Text already in the application's encoding is copied by code units of that encoding's
    // width; anything else is transcoded. Only the two encodings decide.
    static Support::AutoPtr<Support::ISqlToCBulkConverter>
    BuildCharacter(const Support::SqlTypeMetadata& in_sql, const Support::SqlCTypeMetadata& in_c)
    {
        typedef Support::AutoPtr<Support::ISqlToCBulkConverter> Result;
        if (in_sql.GetEncoding() != in_c.GetEncoding())
        {
            return Result(new typename WrapperMap::template Converter<TranscodingFunctor>(
                TranscodingFunctor(in_sql.GetEncoding(), in_c.GetEncoding())));
        }
        switch (Support::EncodingInfo::GetNumBytesInCodeUnit(in_sql.GetEncoding()))
        {
        case 1:
            return Result(new typename WrapperMap::template Converter<IdentEncodingFunctor<1>>(
                IdentEncodingFunctor<1>(in_sql, in_c)));
        case 2:
            return Result(new typename WrapperMap::template Converter<IdentEncodingFunctor<2>>(
                IdentEncodingFunctor<2>(in_sql, in_c)));
        default:
            return Result(new typename WrapperMap::template Converter<IdentEncodingFunctor<4>>(
                IdentEncodingFunctor<4>(in_sql, in_c)));
        }
    }
};

} // namespace Impl
} // namespace DSI
} // namespace Varav

#endif
