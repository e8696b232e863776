// Builds the single-value converter of one pair over the pair's conversion routine: the
// parameters the routine declares are copied from the column's and the binding's metadata at
// build time, so later changes to either do not reach a converter already built.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_VAZSQLTOCDEFAULTBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_VAZSQLTOCDEFAULTBUILDER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/VazSqlToCConverter.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// The converter's target length: the fixed capacity of a fixed-size C type, otherwise the
// application buffer's octet length.
inline int32_t GetSqlToCTargetLength(const SqlCTypeMetadata& in_cMetadata)
{
    // A fixed-size type ignores the octet length in the metadata, so a binding that leaves it at 0
    // still gets the full capacity. For other types a 256-octet buffer gives 256. The octet length
    // is unsigned and the result signed, so lengths up to 2147483647 keep their value.
    return in_cMetadata.IsFixedLength() ? in_cMetadata.GetFixedCapacity()
                                        : static_cast<int32_t>(in_cMetadata.GetOctetLength());
}

// Wide text made by these sources is always in the driver manager's encoding, whatever the
// binding's metadata names.
constexpr bool UsesDriverManagerEncoding(ZOVType in_sourceType, ZOVType in_targetType)
{
    // The interval test relies on the thirteen interval codes being contiguous, 65 to 77; GUID is
    // 78 and has its own test. An INTERVAL_HOUR source (69) with a ZOV_C_WCHAR target gives true,
    // while the same source with ZOV_C_CHAR gives false and keeps the binding's encoding.
    return (ZOV_C_WCHAR == in_targetType) &&
           ((ZOV_SQL_BIT == in_sourceType) || (ZOV_SQL_BINARY == in_sourceType) ||
            (ZOV_SQL_VARBINARY == in_sourceType) || (ZOV_SQL_LONGVARBINARY == in_sourceType) ||
            (ZOV_SQL_GUID == in_sourceType) ||
            ((in_sourceType >= ZOV_SQL_INTERVAL_DAY) && (in_sourceType <= ZOV_SQL_INTERVAL_YEAR_TO_MONTH)));
}

namespace SqlToCParameterFill
{

// One setter pair per parameter: the first is chosen when the routine has the member.
#define VARAV_SQL_TO_C_PARAMETER(in_member, in_value)                                                        \
    template <typename in_F>                                                                                 \
    auto Fill_##in_member(in_F& io_functor, const SqlTypeMetadata& in_sqlMetadata,                           \
                          const SqlCTypeMetadata& in_cMetadata, ZOVType in_sourceType,                       \
                          ZOVType in_targetType, int) -> decltype(io_functor.in_member, void())              \
    {                                                                                                        \
        (void)in_sqlMetadata;                                                                                \
        (void)in_cMetadata;                                                                                  \
        (void)in_sourceType;                                                                                 \
        (void)in_targetType;                                                                                 \
        io_functor.in_member = in_value;                                                                     \
    }                                                                                                        \
    template <typename in_F>                                                                                 \
    void Fill_##in_member(in_F&, const SqlTypeMetadata&, const SqlCTypeMetadata&, ZOVType, ZOVType, long)    \
    {                                                                                                        \
    }

// The value expression is pasted into the first overload's body, so it may use that overload's
// parameter names. When the routine has no accessible member of this name, the decltype drops that
// overload and the empty one is called. A misspelled member is therefore not a compile error: the
// parameter just keeps its initial value.
VARAV_SQL_TO_C_PARAMETER(m_targetLength, GetSqlToCTargetLength(in_cMetadata))
VARAV_SQL_TO_C_PARAMETER(m_targetEncoding, UsesDriverManagerEncoding(in_sourceType, in_targetType)
                                               ? varav_wstring::s_driverManagerEncoding
                                               : in_cMetadata.GetEncoding())
VARAV_SQL_TO_C_PARAMETER(m_sourceEncoding, in_sqlMetadata.GetEncoding())
VARAV_SQL_TO_C_PARAMETER(m_sourcePrecision, in_sqlMetadata.GetPrecision())
VARAV_SQL_TO_C_PARAMETER(m_targetPrecision, in_cMetadata.GetPrecision())
VARAV_SQL_TO_C_PARAMETER(m_targetScale, in_cMetadata.GetScale())
VARAV_SQL_TO_C_PARAMETER(m_sourceLeadingPrecision, in_sqlMetadata.GetLengthOrIntervalPrecision())
VARAV_SQL_TO_C_PARAMETER(m_targetLeadingPrecision, in_cMetadata.GetLengthOrIntervalPrecision())

#undef VARAV_SQL_TO_C_PARAMETER

} // namespace SqlToCParameterFill

// Both type codes are template arguments, so the routine is fixed at compile time. Builder's
// signature does not mention them, which gives the builders of all pairs the same function pointer
// type.
template <ZOVType in_sourceType, ZOVType in_targetType> class VazSqlToCDefaultBuilder
{
public:
    // The converter derives from this type and moves it in, so it has to be a movable class that
    // is not final.
    typedef SqlToCFunctor<in_sourceType, in_targetType> Functor;

    // The caller owns the converter returned. For a GUID column bound to a 512-octet wide buffer,
    // a routine that declares both parameters gets target length 512 and the driver manager's
    // encoding.
    static AutoPtr<ISqlToCConverter> Builder(const SqlTypeMetadata& in_sqlMetadata,
                                             const SqlCTypeMetadata& in_cMetadata)
    {
        using namespace SqlToCParameterFill;
        // The empty braces give the members of a plain struct defined values, so a parameter that
        // none of the calls below fills is not left indeterminate.
        Functor functor{};
        // The literal 0 is an int, which makes the overload ending in int the better match
        // whenever it exists; the one ending in long needs a conversion. Each call writes only its
        // own member, so the calls may stand in any order.
        Fill_m_targetLength(functor, in_sqlMetadata, in_cMetadata, in_sourceType, in_targetType, 0);
        Fill_m_targetEncoding(functor, in_sqlMetadata, in_cMetadata, in_sourceType, in_targetType, 0);
        // An encoding the column never set arrives as ENC_UNSPECIFIED (-1); no default is
        // substituted here.
        Fill_m_sourceEncoding(functor, in_sqlMetadata, in_cMetadata, in_sourceType, in_targetType, 0);
        Fill_m_sourcePrecision(functor, in_sqlMetadata, in_cMetadata, in_sourceType, in_targetType, 0);
        Fill_m_targetPrecision(functor, in_sqlMetadata, in_cMetadata, in_sourceType, in_targetType, 0);
        Fill_m_targetScale(functor, in_sqlMetadata, in_cMetadata, in_sourceType, in_targetType, 0);
        Fill_m_sourceLeadingPrecision(functor, in_sqlMetadata, in_cMetadata, in_sourceType, in_targetType, 0);
        Fill_m_targetLeadingPrecision(functor, in_sqlMetadata, in_cMetadata, in_sourceType, in_targetType, 0);
        // The functor is moved from here, so all filling has to be done before this point. The
        // length is passed separately because a routine need not declare m_targetLength, while the
        // converter needs it as the starting length of each conversion.
        return AutoPtr<ISqlToCConverter>(
            new VazSqlToCConverter<Functor>(std::move(functor), GetSqlToCTargetLength(in_cMetadata)));
    }
};

} // namespace Support
} // namespace Varav

#endif
