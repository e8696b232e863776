// Transcodes wide character data into an SQL character value of another encoding: a wide
// application text parameter, or a wide SQL text value. The stream converter opened for the
// first value is kept for the next ones, so one converter serves one caller at a time.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_WCHARTOWCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_WCHARTOWCHARCVT_H

#include "Support/AutoPtr.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class TText> class WCharToWCharCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    WCharToWCharCvt() {}

    virtual ~WCharToWCharCvt() {}

    // The source is in the encoding its metadata names, the target in its own. The target is
    // sized for the worst case, filled, then cut to the bytes written; text that does not fit
    // is cut and the string-truncation warning returned.
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;

    // The stream converter kept from the last value, if any (for tests of its reuse).
    const IWStreamConverter* GetCachedConverter() const { return m_streamConverter.Get(); }

    WCharToWCharCvt(const WCharToWCharCvt&) = delete;
    WCharToWCharCvt& operator=(const WCharToWCharCvt&) = delete;

private:
    AutoPtr<IWStreamConverter> m_streamConverter;
};

extern template class WCharToWCharCvt<wchar_t*>;

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_WCHAR_TO_WCHAR, First, Second, Code>
{
    static WCharToWCharCvt<wchar_t*>* Create() { return new WCharToWCharCvt<wchar_t*>(); }
};

} // namespace Support
} // namespace Varav

#endif
