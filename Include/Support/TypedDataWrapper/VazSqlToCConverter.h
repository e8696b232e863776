// The single-value SQL-to-C converter: runs one conversion routine (the functor F of its pair)
// on one SqlData and one application buffer, and hands the last outcome the routine posted
// back to the caller, who decides between warning and error. The functor is a private base so
// that a routine without parameters costs no storage and is called directly.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_VAZSQLTOCCONVERTER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_VAZSQLTOCCONVERTER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstdint>
#include <utility>

template <class F> class VazSqlToCConverter : public Varav::Support::ISqlToCConverter, private F
{
public:
    // in_targetLength: the C type's fixed capacity when it has one, else the buffer's octet
    // length. A caller builds a new converter when either changes.
    VazSqlToCConverter(F&& in_functor, int32_t in_targetLength)
        : F(std::move(in_functor)), m_targetLength(in_targetLength)
    {
    }

    virtual ~VazSqlToCConverter() {}

    // A NULL value only marks the target NULL: its length and buffer keep what they held.
    // Without a buffer the routine reports the length alone.
    virtual Varav::Support::AutoPtr<Varav::Support::ConversionResult>
    Convert(Varav::Support::SqlData& in_source, Varav::Support::SqlCData& io_target) override
    {
        if (in_source.IsNull())
        {
            io_target.SetNull(true);
            return Varav::Support::AutoPtr<Varav::Support::ConversionResult>();
        }
        io_target.SetNull(false);
        void* const target = io_target.IsBufferPresent() ? io_target.GetBuffer() : nullptr;
        int32_t length = m_targetLength;
        const int32_t sourceLength = static_cast<int32_t>(in_source.GetLength());
        Varav::Support::SingleRowConversionListener listener;
        const void* const source = in_source.GetBuffer();
        F::operator()(source, sourceLength, target, length, listener);
        io_target.SetConvertedLength(length);
        return Varav::Support::AutoPtr<Varav::Support::ConversionResult>(listener.TakeResult());
    }

    int32_t GetTargetLength() const { return m_targetLength; }

    // The routine with its parameters, for inspection.
    const F& GetFunctor() const { return *this; }

    VazSqlToCConverter(const VazSqlToCConverter&) = delete;
    VazSqlToCConverter& operator=(const VazSqlToCConverter&) = delete;

private:
    const int32_t m_targetLength;
};

#endif
