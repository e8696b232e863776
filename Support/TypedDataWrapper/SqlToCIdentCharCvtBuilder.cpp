/*
 * Builds the converter that delivers a text column as C text. The encoding expected by the target
 * is compared with the column's: equal encodings get a plain copy chosen by code unit size,
 * different ones a transcoder. Either functor is wrapped in a VazSqlToCConverter together with the
 * target length from the C metadata.
 */
#include "Support/TypedDataWrapper/SqlToCIdentCharCvtBuilder.h"

#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/CharToCharIdentEncCvtFunctor.h"
#include "Support/TypedDataWrapper/CharToFromWCharCvtFunctor.h"
#include "Support/TypedDataWrapper/VazSqlToCDefaultBuilder.h"

#include <sqlext.h>

namespace Varav
{
namespace Support
{

namespace
{

// The unit size is a template argument, so the caller's switch has to map the run-time size to an
// instance.
template <uint8_t in_codeUnitSize>
AutoPtr<ISqlToCConverter> MakePlainCopy(const SqlTypeMetadata& in_sqlMetadata,
                                        const SqlCTypeMetadata& in_cMetadata)
{
    typedef CharToCharIdentEncCvtFunctor<in_codeUnitSize> Functor;
    return AutoPtr<ISqlToCConverter>(new VazSqlToCConverter<Functor>(Functor(in_sqlMetadata, in_cMetadata),
                                                                     GetSqlToCTargetLength(in_cMetadata)));
}

} // namespace

AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(const SqlTypeMetadata& in_sqlMetadata,
                                                    const SqlCTypeMetadata& in_cMetadata)
{
    // SQL_C_DEFAULT follows the column: a wide column makes a wide target, a narrow one a narrow
    // target.
    const bool isWideTarget = in_cMetadata.IsWideCharacterType() ||
                              ((SQL_C_DEFAULT == in_cMetadata.GetCType()) && in_sqlMetadata.IsWideType());
    const EncodingType expected =
        isWideTarget ? varav_wstring::s_driverManagerEncoding : varav_wstring::s_appCharEncoding;

    // For example, a UTF-8 column read as SQL_C_CHAR is copied in 1-byte units when the
    // application encoding is UTF-8 too.
    if (in_sqlMetadata.GetEncoding() == expected)
    {
        switch (EncodingInfo::GetNumBytesInCodeUnit(expected))
        {
        case 1:
            return MakePlainCopy<1>(in_sqlMetadata, in_cMetadata);
        case 2:
            return MakePlainCopy<2>(in_sqlMetadata, in_cMetadata);
        default:
            return MakePlainCopy<4>(in_sqlMetadata, in_cMetadata);
        }
    }

    // SQL_C_DEFAULT on a narrow column carries the driver manager's encoding in its metadata;
    // the column is delivered as narrow text, so the application's encoding is the target.
    const EncodingType targetEncoding =
        (SQL_C_DEFAULT == in_cMetadata.GetCType() && !isWideTarget) ? expected : in_cMetadata.GetEncoding();
    return AutoPtr<ISqlToCConverter>(new VazSqlToCConverter<CharToFromWCharCvtFunctor>(
        CharToFromWCharCvtFunctor(in_sqlMetadata.GetEncoding(), targetEncoding),
        GetSqlToCTargetLength(in_cMetadata)));
}

} // namespace Support
} // namespace Varav
