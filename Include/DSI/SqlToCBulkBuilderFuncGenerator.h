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
#include "Support/varav_wstring.h"

#include <utility>

namespace Varav
{
namespace DSI
{
namespace Impl
{

// One value of a functor, read from the descriptions with the width the functor keeps.
template <FunctorValue Value>
auto ReadFunctorValue(const Support::SqlTypeMetadata& in_sql, const Support::SqlCTypeMetadata& in_c)
{
    if constexpr (FV_TARGET_CAPACITY == Value)
    {
        return in_c.IsFixedLength() ? in_c.GetFixedCapacity() : static_cast<int32_t>(in_c.GetOctetLength());
    }
    else if constexpr (FV_TARGET_ENCODING == Value)
    {
        return in_c.GetEncoding();
    }
    else if constexpr (FV_SOURCE_ENCODING == Value)
    {
        return in_sql.GetEncoding();
    }
    else if constexpr (FV_DRIVER_MANAGER_ENCODING == Value)
    {
        return Support::varav_wstring::s_driverManagerEncoding;
    }
    else if constexpr (FV_SOURCE_LEADING_PRECISION == Value)
    {
        return in_sql.GetLengthOrIntervalPrecision();
    }
    else if constexpr (FV_TARGET_LEADING_PRECISION == Value)
    {
        return in_c.GetLengthOrIntervalPrecision();
    }
    else if constexpr (FV_SOURCE_PRECISION == Value)
    {
        return in_sql.GetPrecision();
    }
    else if constexpr (FV_TARGET_PRECISION == Value)
    {
        return in_c.GetPrecision();
    }
    else
    {
        static_assert(FV_TARGET_SCALE == Value, "every functor value is read");
        return in_c.GetScale();
    }
}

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
                new typename WrapperMap::template Converter<Functor>(
                    MakeFunctor<Functor>(in_sql, in_c, std::make_index_sequence<cell.count>())));
        }
    }

private:
    template <class Functor, size_t... Index>
    static Functor MakeFunctor([[maybe_unused]] const Support::SqlTypeMetadata& in_sql,
                               [[maybe_unused]] const Support::SqlCTypeMetadata& in_c,
                               std::index_sequence<Index...>)
    {
        [[maybe_unused]] constexpr SqlToCBulkCell cell = GetSqlToCBulkCell(Source, Target);
        return Functor{ReadFunctorValue<cell.values[Index]>(in_sql, in_c)...};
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
