/*
 * Takes one parameter value that the application sends at execution time, converts it to the
 * parameter's SQL type and hands it to a sink. PutData checks each piece and picks its path: text
 * is transcoded, hexadecimal text becomes bytes, other character or binary pieces go through a
 * converter, and a value that cannot come in pieces, or is NULL or a default, reaches the sink at
 * once. The first three paths collect in m_buffer, which is passed on whenever it is full. Finish
 * must follow the last piece, as it checks for an incomplete ending and sends what the buffer
 * still holds.
 */
#include "ODBC/DataAtExecValue.h"

#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ParamValueConverter.h"
#include "ODBC/TextCharacterCounter.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/WellFormedTextChecker.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/WideStringConverter.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Varav
{
namespace ODBC
{

namespace
{

// Serves both as the byte budget of a parameter without a declared length and as the cap on one
// chunk. It is 2147483647, so a chunk length that passes the cap also fits the int parameters it
// is cast to.
constexpr int64_t NO_LIMIT = std::numeric_limits<int32_t>::max();

} // namespace

// SQL_C_DEFAULT is accepted for any SQL type, since the constructor then derives the C type from
// the parameter itself. Otherwise both codes must be known and a converter must be registered for
// the pair.
bool DataAtExecValue::CanConvertCToSql(int16_t in_cType, int16_t in_sqlType)
{
    if (SQL_C_DEFAULT == in_cType)
    {
        return true;
    }
    const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
    const Support::ZOVType sqlZov = info.GetZOVTypeForSqlCode(in_sqlType);
    const Support::ZOVType cZov = info.GetZOVTypeForCCode(in_cType);
    if ((Support::ZOV_SQL_NOTYPE == sqlZov) || (Support::ZOV_SQL_NOTYPE == cZov))
    {
        return false;
    }
    return nullptr != Support::SqlConverterFactory::GetInstance().GetCToSqlBuilder(cZov, sqlZov);
}

// Settles once, from the two types, which path PutData will take: a stream converter for character
// data going to text, a nonzero m_hexUnitSize for character data going to binary, and neither for
// the rest. It also sets the limits that CountPiece enforces. A chunk size of zero or less is
// replaced by 65532.
DataAtExecValue::DataAtExecValue(Support::SqlTypeMetadata& in_sqlMetadata,
                                 const Support::SqlCTypeMetadata& in_cMetadata, uint32_t in_setNumber,
                                 uint16_t in_paramNumber, int32_t in_chunkSize,
                                 Support::IWarningListener& in_diagnostics, PieceSink in_sink)
    : m_sqlMetadata(in_sqlMetadata), m_cMetadata(in_cMetadata), m_setNumber(in_setNumber),
      m_paramNumber(in_paramNumber), m_chunkSize((in_chunkSize > 0) ? in_chunkSize : 65532),
      m_diagnostics(in_diagnostics), m_sink(std::move(in_sink))
{
    const int16_t boundType = m_cMetadata.GetCType();
    const bool isText = m_sqlMetadata.IsAnyCharacterType();
    const bool isLong = isText || m_sqlMetadata.IsBinaryType();
    const bool isCLong =
        (SQL_C_CHAR == boundType) || (SQL_C_WCHAR == boundType) || (SQL_C_BINARY == boundType);
    // Both sides matter: an integer C type bound to a text parameter still has to arrive in one
    // call.
    m_isPiecewiseAllowed = isLong && (isCLong || (SQL_C_DEFAULT == boundType));
    // The C type the value is read as: a default one is the parameter's own, as for a value bound
    // whole.
    m_cType = boundType;
    if (SQL_C_DEFAULT == boundType)
    {
        const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
        m_cType = info.GetSqlTypeForZOVType(info.GetCDefaultType(m_sqlMetadata.GetZOVType()));
    }
    const bool isCText = (SQL_C_CHAR == m_cType) || (SQL_C_WCHAR == m_cType);
    const Support::EncodingType encoding = m_sqlMetadata.GetEncoding();
    const Support::EncodingType source = (SQL_C_WCHAR == m_cType)
                                             ? Support::varav_wstring::s_driverManagerEncoding
                                             : Support::varav_wstring::s_appCharEncoding;
    if (isText && isCText)
    {
        Support::WideStreamConverterFactory factory;
        m_streamConverter = factory.MakeNewWStreamConverter(source, encoding, false);
        m_textChecker.reset(new Support::WellFormedTextChecker(source));
    }
    else if (m_sqlMetadata.IsBinaryType() && isCText)
    {
        // The size of one digit in bytes, needed because a piece may end inside a wide digit;
        // PutHexChunk takes two such units per byte.
        m_hexUnitSize = static_cast<size_t>(Support::EncodingInfo::GetNumBytesInCodeUnit(source));
    }
    if (isLong)
    {
        // A declared length counts the characters of text, which may take several bytes each,
        // and the bytes of binary data.
        m_declaredLength = m_sqlMetadata.GetLengthOrIntervalPrecision();
        if (isText && (0 != m_declaredLength))
        {
            m_characters.reset(new TextCharacterCounter(encoding));
        }
        // For text this is only an upper bound in bytes; the exact limit is the character count
        // kept by m_characters. For binary data the declared length is itself the limit.
        const uint64_t capacity =
            isText ? TextCharacterCounter::GetMaxBytes(encoding, m_declaredLength) : m_declaredLength;
        m_bytesLeft = (0 == m_declaredLength) ? NO_LIMIT : static_cast<int64_t>(capacity);
    }
}

DataAtExecValue::~DataAtExecValue() {}

// Adds the parameter set and parameter number, so that the diagnostic points to the value that
// failed.
void DataAtExecValue::Throw(int in_state, const char* in_key) const
{
    throw Support::ErrorException(static_cast<Support::DiagState>(in_state), ODBC_COMPONENT_ID,
                                  Support::varav_wstring(in_key), static_cast<int>(m_setNumber),
                                  m_paramNumber);
}

// Rejects a call that does not fit the earlier ones or the types, before any data is touched.
// m_isDataPut is set at the end of a successful PutData, so the sequence rules apply from the
// second successful piece on.
void DataAtExecValue::CheckPutDataErrors(const void* in_data, SQLLEN in_lengthOrIndicator)
{
    if (m_isDataPut)
    {
        if (!m_isPiecewiseAllowed)
        {
            Throw(Support::DIAG_NON_CHAR_BINARY_DATA_IN_PIECES, "SendNonCharBinaryConcatData");
        }
        // NULL and the default are whole values: nothing can follow them, and they cannot follow
        // data.
        if (m_isNullOrDefaultSent || (SQL_DEFAULT_PARAM == in_lengthOrIndicator) ||
            (SQL_NULL_DATA == in_lengthOrIndicator) || (nullptr == in_data))
        {
            Throw(Support::DIAG_CONCAT_NULL_VALUE, "SendConcatDataForDefaultOrNullParam");
        }
    }
    if (!CanConvertCToSql(m_cMetadata.GetCType(), m_sqlMetadata.GetSqlType()))
    {
        Throw(Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "DataConvNotSupported");
    }
}

// Charges converted bytes against the declared length and throws once it is exceeded. With a
// binary parameter of length 10, a piece of 6 leaves 4, and a next piece of 5 gives -1 and is
// refused. Types that are neither character nor binary are not counted.
void DataAtExecValue::CountPiece(const void* in_bytes, int64_t in_length)
{
    if (!Support::SqlDataTypeUtilities::GetInstance().IsCharacterOrBinaryType(m_sqlMetadata.GetSqlType()))
    {
        return;
    }
    m_bytesLeft -= in_length;
    if (m_bytesLeft < 0)
    {
        Throw(Support::DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr");
    }
    if (nullptr != m_characters)
    {
        m_characters->Add(static_cast<const unsigned char*>(in_bytes), static_cast<size_t>(in_length));
        // The byte budget alone is too generous for text: with a declared length of 3, "abcd" may
        // fit the bytes allowed, but its count of 4 is over the limit.
        if (m_characters->GetCount() > m_declaredLength)
        {
            Throw(Support::DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr");
        }
    }
}

// Resolves the length or indicator into the number of bytes that the transcoding and hexadecimal
// paths step through.
SQLLEN DataAtExecValue::MeasureChunk(const void* in_data, SQLLEN in_lengthOrIndicator) const
{
    SQLLEN length = in_lengthOrIndicator;
    length = ParamValueConverter::GetLengthOfSourceData(in_data, &length, static_cast<int32_t>(m_setNumber),
                                                        m_paramNumber);
    if (SQL_NTS == length)
    {
        // A terminated string is measured by the resolved C type, because a byte-wise search would
        // stop at the first zero byte inside a wide character.
        length = (SQL_C_WCHAR == m_cType)
                     ? Support::WideStringConverter::MeasureNulTerminated(
                           in_data, Support::varav_wstring::s_driverManagerEncoding)
                     : static_cast<SQLLEN>(std::strlen(static_cast<const char*>(in_data)));
    }
    // A chunk over 2 GiB is more than any parameter takes.
    if (length > NO_LIMIT)
    {
        Throw(Support::DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr");
    }
    return length;
}

// Wraps the bytes in a fresh SqlData of the parameter's type and gives it to the sink. The length
// is set before the buffer is asked for, as the copy needs that much room.
void DataAtExecValue::PushBytes(const unsigned char* in_bytes, int32_t in_length)
{
    Support::AutoPtr<Support::SqlData> piece =
        Support::SqlDataFactory::GetInstance().CreateNewSqlData(&m_sqlMetadata);
    piece->SetLength(static_cast<uint32_t>(in_length));
    // An empty value arrives here with a buffer that may never have been allocated, and memcpy
    // must not be given a null pointer.
    if (0 != in_length)
    {
        std::memcpy(piece->GetBuffer(), in_bytes, static_cast<size_t>(in_length));
    }
    m_sink(*piece, false);
    m_isPushed = true;
}

// Also used with m_filled at 0, by Finish, to send an empty piece.
void DataAtExecValue::FlushBuffer()
{
    PushBytes(m_buffer.data(), static_cast<int32_t>(m_filled));
    m_filled = 0;
}

// Copies bytes into the buffer and flushes it each time it fills up. With a chunk size of 65532, a
// piece of 100000 bytes sends one full buffer and leaves 34468 bytes for later pieces or Finish.
void DataAtExecValue::Append(const unsigned char* in_bytes, size_t in_length)
{
    // Set even for a length of 0, so that Finish knows a value was given and sends an empty piece
    // for it.
    m_isAppended = true;
    while (0 != in_length)
    {
        if (m_buffer.empty())
        {
            m_buffer.resize(static_cast<size_t>(m_chunkSize));
        }
        const size_t count = std::min(in_length, m_buffer.size() - m_filled);
        std::memcpy(m_buffer.data() + m_filled, in_bytes, count);
        m_filled += count;
        in_bytes += count;
        in_length -= count;
        if (m_buffer.size() == m_filled)
        {
            FlushBuffer();
        }
    }
}

// Converts one chunk of text straight into m_buffer, flushing as it fills, until the converter has
// nothing left for this chunk. The text checker sees the bytes first, so malformed text is refused
// before it is converted.
void DataAtExecValue::TranscodeChunk(const unsigned char* in_data, SQLLEN in_length)
{
    if (!m_textChecker->Add(in_data, static_cast<size_t>(in_length)))
    {
        Throw(Support::DIAG_INVALID_CHAR_VAL_FOR_CAST, "ParamTextNotWellFormed");
    }
    m_isAppended = true;
    m_streamConverter->SetSource(in_data, static_cast<int>(in_length));
    // Each chunk goes on as far as it converts into the buffer, so that a value longer than
    // its declared length is refused at the chunk that makes it so.
    for (;;)
    {
        if (m_buffer.empty())
        {
            m_buffer.resize(static_cast<size_t>(m_chunkSize));
        }
        // The target is limited by the free buffer space and by the budget: with 532 bytes free
        // and 200 left in the budget, the converter gets 200 and cannot write past the declared
        // length.
        const int64_t room = std::min<int64_t>(static_cast<int64_t>(m_buffer.size() - m_filled), m_bytesLeft);
        m_streamConverter->SetTarget(m_buffer.data() + m_filled, static_cast<int>(room));
        const int written = m_streamConverter->Convert(true);
        if (written < 0)
        {
            throw ODBCInternalException(Support::varav_wstring("InvalidConvResult"));
        }
        // Counted before m_filled moves on, so the converted text still starts at that offset, and
        // text over the limit throws before it becomes part of the buffer.
        CountPiece(m_buffer.data() + m_filled, written);
        m_filled += static_cast<size_t>(written);
        if (m_buffer.size() == m_filled)
        {
            FlushBuffer();
        }
        if (!m_streamConverter->HasTargetDataLeft())
        {
            return;
        }
        // The converter still has output but the budget is used up, so the value is too long.
        // Without this test the loop would go on with a target of zero bytes.
        if (0 == m_bytesLeft)
        {
            Throw(Support::DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr");
        }
    }
}

// Converts a piece with a converter that is built on the first call and reused afterwards. The
// returned reference is to m_piece, so its content lasts only until the next call and the object
// itself until Finish. m_isValue keeps the conversion's result for PutData.
Support::SqlData& DataAtExecValue::ConvertChunk(const void* in_data, SQLLEN in_lengthOrIndicator)
{
    if (m_converter.IsNull())
    {
        // A piece of a long value is converted whole and then counted against the declared
        // length, which a converter would otherwise cut it to.
        m_pieceMetadata = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            m_sqlMetadata.GetSqlType(), m_sqlMetadata.IsUnsigned());
        *m_pieceMetadata = m_sqlMetadata;
        if (m_isPiecewiseAllowed)
        {
            // Changed on the copy only; m_sqlMetadata keeps the declared length that was used to
            // set the limits.
            m_pieceMetadata->SetLengthOrIntervalPrecision(0);
        }
        m_cData.reset(new Support::SqlCData(m_cMetadata.GetCType()));
        Support::SqlCTypeMetadata& cMetadata = *m_cData->GetMetadata();
        cMetadata.SetLengthOrIntervalPrecision(m_cMetadata.GetLengthOrIntervalPrecision());
        cMetadata.SetPrecision(m_cMetadata.GetPrecision());
        cMetadata.SetScale(m_cMetadata.GetScale());
        m_piece = Support::SqlDataFactory::GetInstance().CreateNewSqlData(m_pieceMetadata.Get());
        m_converter = Support::SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(*m_cData, *m_piece,
                                                                                           &m_diagnostics);
    }
    m_cData->SetDataPointer(const_cast<void*>(in_data));
    // The piece is reused, so a NULL state from an earlier conversion must not carry over.
    m_piece->SetNull(false);
    const SQLLEN lengthOrIndicator = in_lengthOrIndicator;
    m_isValue = ParamValueConverter::ConvertInputParamValue(&lengthOrIndicator, &lengthOrIndicator, *m_cData,
                                                            static_cast<int32_t>(m_setNumber), m_paramNumber,
                                                            *m_piece, m_diagnostics, *m_converter);
    return *m_piece;
}

// Joins the carried rest with the new piece, converts the whole digit pairs and carries what
// remains. With one-byte digits, the pieces "4A5" and "B" give the byte 4A and carry "5", then
// give 5B and carry nothing.
void DataAtExecValue::PutHexChunk(const unsigned char* in_data, SQLLEN in_length)
{
    // Two digits make a byte, and a wide digit may come in two pieces: what does not make whole
    // bytes waits for the next piece.
    const unsigned char* text = in_data;
    size_t length = static_cast<size_t>(in_length);
    if (!m_carried.empty())
    {
        m_carried.insert(m_carried.end(), in_data, in_data + length);
        text = m_carried.data();
        length = m_carried.size();
    }
    const size_t pair = 2 * m_hexUnitSize;
    // Rounds down to complete pairs: with two-byte digits a pair is 4 bytes, so of 10 bytes 8 are
    // converted and 2 wait.
    const size_t whole = length - (length % pair);
    Support::SqlData& piece = ConvertChunk(text, static_cast<SQLLEN>(whole));
    CountPiece(piece.GetBuffer(), piece.GetLength());
    Append(static_cast<const unsigned char*>(piece.GetBuffer()), piece.GetLength());
    // text may point into m_carried itself, so the rest is copied to a new vector before m_carried
    // is replaced.
    std::vector<unsigned char> rest(text + whole, text + length);
    m_carried.swap(rest);
}

// Accepts one piece of the value. Pieces that may be continued are buffered, while a complete
// value goes to the sink directly and leaves m_isAppended unset, so that Finish sends nothing more
// for it.
void DataAtExecValue::PutData(const void* in_data, SQLLEN in_lengthOrIndicator)
{
    CheckPutDataErrors(in_data, in_lengthOrIndicator);
    const bool isData = (SQL_NULL_DATA != in_lengthOrIndicator) &&
                        (SQL_DEFAULT_PARAM != in_lengthOrIndicator) && (nullptr != in_data);
    if (isData && m_isPiecewiseAllowed)
    {
        const unsigned char* const bytes = static_cast<const unsigned char*>(in_data);
        if (!m_streamConverter.IsNull())
        {
            TranscodeChunk(bytes, MeasureChunk(in_data, in_lengthOrIndicator));
        }
        else if (0 != m_hexUnitSize)
        {
            PutHexChunk(bytes, MeasureChunk(in_data, in_lengthOrIndicator));
        }
        else
        {
            Support::SqlData& piece = ConvertChunk(in_data, in_lengthOrIndicator);
            // Counted before it is appended, so a piece over the declared length does not reach
            // the buffer.
            CountPiece(piece.GetBuffer(), piece.GetLength());
            Append(static_cast<const unsigned char*>(piece.GetBuffer()), piece.GetLength());
        }
        m_isDataPut = true;
        return;
    }

    // A value of one piece (a number, a date, NULL, the default) goes on as it is.
    Support::SqlData& piece = ConvertChunk(in_data, in_lengthOrIndicator);
    // Without a value, or with NULL, the piece has no content to hold against the declared length.
    if (m_isValue && !piece.IsNull())
    {
        CountPiece(piece.GetBuffer(), piece.GetLength());
    }
    m_sink(piece, !m_isValue);
    m_isPushed = true;
    if ((SQL_NULL_DATA == in_lengthOrIndicator) || (SQL_DEFAULT_PARAM == in_lengthOrIndicator))
    {
        m_isNullOrDefaultSent = true;
    }
    m_isDataPut = true;
}

// Closes the value: refuses an incomplete ending, sends the remaining bytes and releases the
// working objects. No piece may be put afterwards, because PutData picks its path by the stream
// converter, which is gone by then.
void DataAtExecValue::Finish()
{
    if (m_isAppended)
    {
        // A character, code unit or hexadecimal digit cut off at the end is no part of a value.
        if (((nullptr != m_textChecker) && !m_textChecker->Finish()))
        {
            Throw(Support::DIAG_INVALID_CHAR_VAL_FOR_CAST, "ParamTextNotWellFormed");
        }
        if (!m_carried.empty())
        {
            Throw(Support::DIAG_INVALID_CHAR_VAL_FOR_CAST, "InvalidCharValForCast");
        }
        // An empty value goes on as one empty piece: the value is there.
        if ((0 != m_filled) || !m_isPushed)
        {
            // Reached with bytes left over or with nothing sent so far. A value that filled the
            // last buffer exactly was already flushed, and no empty piece follows it.
            FlushBuffer();
        }
    }
    m_streamConverter = Support::AutoPtr<Support::IWStreamConverter>();
    m_textChecker.reset();
    // The converter was created on m_piece, so it is released before the piece.
    m_converter = Support::AutoPtr<Support::ICToSqlConverter>();
    m_piece = Support::AutoPtr<Support::SqlData>();
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity
    // for as long as this object lives.
    std::vector<unsigned char>().swap(m_buffer);
    std::vector<unsigned char>().swap(m_carried);
}

} // namespace ODBC
} // namespace Varav
