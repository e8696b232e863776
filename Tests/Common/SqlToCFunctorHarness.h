// Runs one SQL-to-C conversion routine with the parameters a case gives, so that case tables
// can hold routines of different pairs side by side (as plain function pointers). Parameters
// that a routine does not have are ignored.
#ifndef VARAV_TESTS_COMMON_SQLTOCFUNCTORHARNESS_H
#define VARAV_TESTS_COMMON_SQLTOCFUNCTORHARNESS_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Varav
{
namespace Tests
{

struct FunctorParams
{
    int32_t targetLength = 0;
    Support::EncodingType targetEncoding = Support::ENC_UTF16_LE;
    Support::EncodingType sourceEncoding = Support::ENC_UTF8;
    int16_t sourcePrecision = 0;
    int16_t targetPrecision = 0;
    int16_t targetScale = 0;
    uint32_t sourceLeadingPrecision = 0;
    uint32_t targetLeadingPrecision = 0;
};

#define VARAV_TEST_PARAM_SETTER(in_member, in_field)                                                         \
    template <typename in_F>                                                                                 \
    auto Set_##in_member(in_F& io_functor, const FunctorParams& in_params, int)                              \
        -> decltype(io_functor.in_member, void())                                                            \
    {                                                                                                        \
        io_functor.in_member = in_params.in_field;                                                           \
    }                                                                                                        \
    template <typename in_F> void Set_##in_member(in_F&, const FunctorParams&, long) {}

VARAV_TEST_PARAM_SETTER(m_targetLength, targetLength)
VARAV_TEST_PARAM_SETTER(m_targetEncoding, targetEncoding)
VARAV_TEST_PARAM_SETTER(m_sourceEncoding, sourceEncoding)
VARAV_TEST_PARAM_SETTER(m_sourcePrecision, sourcePrecision)
VARAV_TEST_PARAM_SETTER(m_targetPrecision, targetPrecision)
VARAV_TEST_PARAM_SETTER(m_targetScale, targetScale)
VARAV_TEST_PARAM_SETTER(m_sourceLeadingPrecision, sourceLeadingPrecision)
VARAV_TEST_PARAM_SETTER(m_targetLeadingPrecision, targetLeadingPrecision)

#undef VARAV_TEST_PARAM_SETTER

typedef void (*FunctorRoutine)(const FunctorParams&, const void*, int32_t, void*, int32_t&,
                               Support::IConversionListener&);

// The routine of the pair with the case's parameters. io_length is passed as it stands: set
// it to the capacity first, as the converter does.
template <Support::ZOVType in_source, Support::ZOVType in_target>
void RunFunctor(const FunctorParams& in_params, const void* in_src, int32_t in_srcLen, void* out_dst,
                int32_t& io_length, Support::IConversionListener& in_listener)
{
    Support::SqlToCFunctor<in_source, in_target> functor{};
    Set_m_targetLength(functor, in_params, 0);
    Set_m_targetEncoding(functor, in_params, 0);
    Set_m_sourceEncoding(functor, in_params, 0);
    Set_m_sourcePrecision(functor, in_params, 0);
    Set_m_targetPrecision(functor, in_params, 0);
    Set_m_targetScale(functor, in_params, 0);
    Set_m_sourceLeadingPrecision(functor, in_params, 0);
    Set_m_targetLeadingPrecision(functor, in_params, 0);
    functor(in_src, in_srcLen, out_dst, io_length, in_listener);
}

} // namespace Tests
} // namespace Varav

#endif
