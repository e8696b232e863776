// Transcodes narrow character data into an SQL character value of another encoding: a narrow
// application text parameter, or a narrow SQL text value. The stream converter opened for the
// first value is kept for the next ones, so one converter serves one caller at a time.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOCHARCVT_H

#include "Support/AutoPtr.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class TText> class CharToCharCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    CharToCharCvt() {}

    virtual ~CharToCharCvt() {}

    // The target is sized for the worst case, filled, then cut to the bytes written; text that
    // does not fit is cut and the string-truncation warning returned. The target must be able
    // to grow (an attached buffer throws).
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;

    // The stream converter kept from the last value, if any (for tests of its reuse).
    const IWStreamConverter* GetCachedConverter() const { return m_streamConverter.Get(); }

    CharToCharCvt(const CharToCharCvt&) = delete;
    CharToCharCvt& operator=(const CharToCharCvt&) = delete;

private:
    AutoPtr<IWStreamConverter> m_streamConverter;
};

extern template class CharToCharCvt<unsigned char*>;

// The instance a converter table cell names: narrow text is handled as bytes.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CHAR_TO_CHAR, First, Second, Code>
{
    static CharToCharCvt<unsigned char*>* Create() { return new CharToCharCvt<unsigned char*>(); }
};

} // namespace Support
} // namespace Varav

#endif
