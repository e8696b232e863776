#include "SQLEngine/Executor/ETree/Value/ETConvert.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/EncodingInfo.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETConvertDetail
{

// CAST and the conversions placed around operands round or cut fractions (of numbers, of
// seconds, the time of a timestamp made a date) as SQL defines them: the value is the result, no
// data an application asked for is cut, and no warning is due. Posted, it would reach the fetch
// of whichever column was being read, even one whose value is NULL or came from another branch.
void DropFractionalTruncation(AutoPtr<ConversionResult>& io_result)
{
    if (!io_result.IsNull() && (CONV_FRACTIONAL_TRUNCATION == io_result->GetConversionState()))
    {
        io_result.Clear();
    }
}

// The number of bytes that the first in_count characters of the text take, or the text's whole
// length when it holds no more characters than that.
uint32_t BytesOfCharacters(const unsigned char* in_bytes, uint32_t in_length, EncodingType in_encoding,
                           uint32_t in_count)
{
    uint32_t position = 0;
    uint32_t characters = 0;
    switch (in_encoding)
    {
    case ENC_UTF8:
        while ((position < in_length) && (characters < in_count))
        {
            ++position;
            // Continuation bytes belong to the character before them.
            while ((position < in_length) && (0x80 == (in_bytes[position] & 0xC0)))
            {
                ++position;
            }
            ++characters;
        }
        return position;
    case ENC_UTF16_LE:
    case ENC_UTF16_BE:
    {
        const bool isLittle = (ENC_UTF16_LE == in_encoding);
        while ((position + 1 < in_length) && (characters < in_count))
        {
            const uint16_t unit =
                isLittle ? static_cast<uint16_t>(in_bytes[position] | (in_bytes[position + 1] << 8))
                         : static_cast<uint16_t>((in_bytes[position] << 8) | in_bytes[position + 1]);
            position += 2;
            // A high surrogate and the low one after it are one character.
            if ((0xD800 <= unit) && (unit <= 0xDBFF) && (position + 1 < in_length))
            {
                position += 2;
            }
            ++characters;
        }
        return (characters < in_count) ? in_length : position;
    }
    case ENC_UTF32_LE:
    case ENC_UTF32_BE:
    {
        const uint64_t bytes = static_cast<uint64_t>(in_count) * 4U;
        return (bytes < in_length) ? static_cast<uint32_t>(bytes) : in_length;
    }
    default:
        return (in_count < in_length) ? in_count : in_length;
    }
}

// A character value longer than its type's declared length is cut to that length, as a value of
// the type cannot hold more; the cut is reported as string data right truncation. The text of a
// value of another kind (a number, a datetime) is never cut: a shorter text would be another
// value, so it is refused with the string data right truncation error. The value is whole.
void CutToDeclaredLength(SqlData& io_target, uint32_t declared, bool in_isSourceText,
                         AutoPtr<ConversionResult>& io_result, bool& io_hasMore)
{
    const SqlTypeMetadata* type = io_target.GetMetadata();
    if (io_target.IsNull() || (nullptr == type) || !(type->IsCharacterType() || type->IsWideCharacterType()))
    {
        return;
    }
    if (!in_isSourceText && !io_result.IsNull() &&
        (CONV_STRING_TRUNCATION == io_result->GetConversionState()))
    {
        // The converter already cut the text to the type's length.
        throw SESqlErrorException(SESqlError(SE_ERR_RIGHT_DATA_TRUNCATION));
    }
    const uint32_t length = io_target.GetLength();
    const EncodingType encoding = type->GetEncoding();
    const bool hasWideUnits = (ENC_UTF16_LE == encoding) || (ENC_UTF16_BE == encoding) ||
                              (ENC_UTF32_LE == encoding) || (ENC_UTF32_BE == encoding);
    // A text of one byte per character, or in UTF-8, has at least as many bytes as characters.
    if ((0 == declared) || (!hasWideUnits && (length <= declared)))
    {
        return;
    }
    const uint32_t cut = BytesOfCharacters(static_cast<const unsigned char*>(io_target.GetBuffer()), length,
                                           encoding, declared);
    if (cut >= length)
    {
        return;
    }
    if (!in_isSourceText)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_RIGHT_DATA_TRUNCATION));
    }
    io_target.SetLength(cut);
    io_hasMore = false;
    if (io_result.IsNull())
    {
        io_result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    }
}

// A binary value longer than the length its CAST writes is cut to that many bytes, as a value of
// the type cannot hold more, and the cut is reported as string data right truncation, as a cut
// text's is; with in_pads (BINARY(n)) a shorter one is filled to n with zero bytes, as a value of
// the type always holds n bytes.
void FitBinaryToDeclaredLength(SqlData& io_target, uint32_t in_declared, bool in_pads,
                               AutoPtr<ConversionResult>& io_result, bool& io_hasMore)
{
    if (io_target.IsNull())
    {
        return;
    }
    const uint32_t length = io_target.GetLength();
    if (length > in_declared)
    {
        io_target.SetLength(in_declared);
        io_hasMore = false;
        if (io_result.IsNull())
        {
            io_result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
        }
        return;
    }
    if (!in_pads || (length == in_declared))
    {
        return;
    }
    io_target.SetLength(in_declared);
    if (io_target.GetLength() != in_declared)
    {
        // A value that cannot grow keeps what it holds.
        return;
    }
    std::memset(static_cast<unsigned char*>(io_target.GetBuffer()) + length, 0, in_declared - length);
}

// The number of characters of the text.
uint32_t CharactersOf(const unsigned char* in_bytes, uint32_t in_length, EncodingType in_encoding)
{
    uint32_t characters = 0;
    switch (in_encoding)
    {
    case ENC_UTF8:
        for (uint32_t position = 0; position < in_length; ++position)
        {
            // Continuation bytes belong to the character before them.
            if (0x80 != (in_bytes[position] & 0xC0))
            {
                ++characters;
            }
        }
        return characters;
    case ENC_UTF16_LE:
    case ENC_UTF16_BE:
    {
        const bool isLittle = (ENC_UTF16_LE == in_encoding);
        for (uint32_t position = 0; position + 1 < in_length; position += 2)
        {
            const uint16_t unit =
                isLittle ? static_cast<uint16_t>(in_bytes[position] | (in_bytes[position + 1] << 8))
                         : static_cast<uint16_t>((in_bytes[position] << 8) | in_bytes[position + 1]);
            // A low surrogate ends the character its high surrogate began.
            if ((unit < 0xDC00) || (0xDFFF < unit))
            {
                ++characters;
            }
        }
        return characters;
    }
    case ENC_UTF32_LE:
    case ENC_UTF32_BE:
        return in_length / 4U;
    default:
        return in_length;
    }
}

// A value of a fixed-length character type (CHAR(n), WCHAR(n), in_sqlType) shorter than its n
// characters (declared) is padded with blanks to them, as a value of the type always holds n
// characters.
void PadToDeclaredLength(SqlData& io_target, int16_t in_sqlType, uint32_t declared)
{
    const SqlTypeMetadata* type = io_target.GetMetadata();
    if (io_target.IsNull() || (nullptr == type) || ((SQL_CHAR != in_sqlType) && (SQL_WCHAR != in_sqlType)))
    {
        return;
    }
    const uint32_t length = io_target.GetLength();
    const EncodingType encoding = type->GetEncoding();
    const uint32_t characters =
        CharactersOf(static_cast<const unsigned char*>(io_target.GetBuffer()), length, encoding);
    if (characters >= declared)
    {
        return;
    }
    const uint32_t unit = EncodingInfo::GetNumBytesInCodeUnit(encoding);
    const uint64_t padded =
        static_cast<uint64_t>(length) + static_cast<uint64_t>(declared - characters) * unit;
    if (padded > UINT32_MAX)
    {
        return;
    }
    io_target.SetLength(static_cast<uint32_t>(padded));
    if (io_target.GetLength() != padded)
    {
        // A value that cannot grow keeps what it holds.
        return;
    }
    unsigned char* bytes = static_cast<unsigned char*>(io_target.GetBuffer());
    const bool isBigEndian = (ENC_UTF16_BE == encoding) || (ENC_UTF32_BE == encoding);
    for (uint32_t position = length; position < padded; position += unit)
    {
        std::memset(bytes + position, 0, unit);
        bytes[isBigEndian ? (position + unit - 1) : position] = ' ';
    }
}

// A text that is no date, time or timestamp (an empty text or a malformed escape among them) is
// an invalid character value for the cast, as every other malformed text is, never a value out
// of range.
void ReportTextThatIsNoDatetime(const SqlTypeMetadata& in_source, const SqlTypeMetadata& in_target,
                                AutoPtr<ConversionResult>& io_result)
{
    if (!io_result.IsNull() && in_source.IsAnyCharacterType() && in_target.IsDateTimeType() &&
        (CONV_NUMERIC_OUT_OF_RANGE == io_result->GetConversionState()) &&
        (CONV_OVERFLOW_INVALID == io_result->GetOverflowSpecifier()))
    {
        io_result = ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
}

} // namespace ETConvertDetail

ETConvert::TargetType::TargetType(const SqlTypeMetadata& in_type)
    : m_sqlType(in_type.GetSqlType()), m_isUnsigned(in_type.IsUnsigned()), m_zovType(in_type.GetZOVType()),
      m_length(in_type.GetLengthOrIntervalPrecision()), m_precision(in_type.GetPrecision()),
      m_scale(in_type.GetScale()), m_encoding(static_cast<int32_t>(in_type.GetEncoding()))
{
}

bool ETConvert::TargetType::operator==(const TargetType& in_other) const
{
    return (m_sqlType == in_other.m_sqlType) && (m_isUnsigned == in_other.m_isUnsigned) &&
           (m_zovType == in_other.m_zovType) && (m_length == in_other.m_length) &&
           (m_precision == in_other.m_precision) && (m_scale == in_other.m_scale) &&
           (m_encoding == in_other.m_encoding);
}

ETConvert::ETConvert(AutoPtr<ETValueExpr> in_operand, const SqlTypeMetadata& in_sourceType,
                     IWarningListener& in_listener)
    : ETUnaryValueExpr(SharedPtr<ETValueExpr>(in_operand.Detach())), m_listener(&in_listener), m_nextSlot(0),
      m_cachedLength(0), m_cachedListener(&in_listener), m_isCachedNull(true), m_isCacheFilled(false),
      m_cachedHasMore(false), m_cachedTarget(0), m_isConstant(false), m_takesDeclaredLength(false),
      m_declaredLength(0), m_paddedSqlType(0), m_binaryLength(0)
{
    Initialize(const_cast<SqlTypeMetadata*>(&in_sourceType));
}

ETConvert::ETConvert(SqlTypeMetadata* in_sourceType, SharedPtr<ETValueExpr> in_operand,
                     IWarningListener* in_listener)
    : ETUnaryValueExpr(std::move(in_operand)), m_listener(in_listener), m_nextSlot(0), m_cachedLength(0),
      m_cachedListener(in_listener), m_isCachedNull(true), m_isCacheFilled(false), m_cachedHasMore(false),
      m_cachedTarget(0), m_isConstant(false), m_takesDeclaredLength(false), m_declaredLength(0),
      m_paddedSqlType(0), m_binaryLength(0)
{
    if ((nullptr == in_sourceType) || (nullptr == in_listener))
    {
        SETHROW_INVALID_ARG();
    }
    Initialize(in_sourceType);
}

void ETConvert::Initialize(SqlTypeMetadata* in_sourceType)
{
    // A literal, or the negation of one, never changes.
    ETNode* constant = GetOperand();
    if (ET_NT_UNARY_ARITHMETIC == constant->GetNodeType())
    {
        constant = constant->GetChild(0);
    }
    m_isConstant = (nullptr != constant) && (ET_NT_LITERAL == constant->GetNodeType());
    m_operandRequest.CreateSqlData(in_sourceType, true);
    m_operandRequest.SetMaxSize(-1);
}

ETConvert::~ETConvert() {}

void ETConvert::SetDeclaredType(const SqlTypeMetadata& in_type, bool in_pads)
{
    m_takesDeclaredLength = true;
    m_declaredLength = in_type.IsAnyCharacterType() ? in_type.GetLengthOrIntervalPrecision() : 0;
    m_binaryLength = (in_pads && in_type.IsBinaryType()) ? in_type.GetLengthOrIntervalPrecision() : 0;
    m_paddedSqlType = in_pads ? in_type.GetSqlType() : 0;
}

void ETConvert::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitConvert(this);
}

varav_wstring ETConvert::GetLogString() const
{
    return varav_wstring("ETConvert");
}

size_t ETConvert::FindConverter(SqlData& io_source, SqlData& io_target)
{
    const TargetType type(*io_target.GetMetadata());
    for (size_t i = 0; i < m_targetTypes.size(); ++i)
    {
        if (m_targetTypes[i] == type)
        {
            return i;
        }
    }
    AutoPtr<ISqlToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(io_source, io_target, m_listener);
    if (m_targetTypes.size() >= MAX_CONVERTERS)
    {
        const size_t slot = m_nextSlot;
        m_nextSlot = (m_nextSlot + 1) % MAX_CONVERTERS;
        if (m_cachedTarget == slot)
        {
            // The constant's cached outcome was for the type leaving the slot.
            m_isCacheFilled = false;
        }
        AutoPtr<ISqlToSqlConverter> replaced(m_converters.ReleaseOwnership(slot));
        m_converters[slot] = converter.Detach();
        m_targetTypes[slot] = type;
        return slot;
    }
    m_targetTypes.reserve(m_targetTypes.size() + 1);
    m_converters.TakeOwnership(converter);
    m_targetTypes.push_back(type);
    return m_targetTypes.size() - 1;
}

bool ETConvert::Replay(ETDataRequest& io_request)
{
    // The warning belongs to the value, not to each piece of it.
    if (!m_cachedResult.IsNull() && (io_request.GetOffset() <= 0))
    {
        ConversionUtilities::CheckConversionResultUnsafe(*m_cachedListener, *m_cachedResult, 0, 0);
    }
    return ServeCache(io_request);
}

bool ETConvert::ServeCache(ETDataRequest& io_request)
{
    SqlData* target = io_request.GetSqlData();
    if (m_isCachedNull)
    {
        target->SetNull(true);
        return false;
    }
    if (ETValueWindow::HasPieces(*target->GetMetadata()))
    {
        return ETValueWindow::ServeBytes(m_cachedBytes.Get(), m_cachedLength, io_request);
    }
    target->SetNull(false);
    target->SetLength(m_cachedLength);
    if (0 != m_cachedLength)
    {
        std::memcpy(target->GetBuffer(), m_cachedBytes.Get(), m_cachedLength);
    }
    return m_cachedHasMore;
}

void ETConvert::FillCache(SqlData& in_target, AutoPtr<ConversionResult> in_result, bool in_hasMore)
{
    m_isCacheFilled = true;
    m_isCachedNull = true;
    m_cachedHasMore = false;
    m_cachedLength = 0;
    m_cachedBytes.Clear();
    m_cachedResult = std::move(in_result);
    if (!m_cachedResult.IsNull())
    {
        // An error stays cached with the value NULL: every later read throws it again.
        ConversionUtilities::CheckConversionResultUnsafe(*m_cachedListener, *m_cachedResult, 0, 0);
    }
    m_cachedHasMore = in_hasMore;
    m_isCachedNull = in_target.IsNull();
    if (!m_isCachedNull)
    {
        m_cachedLength = in_target.GetLength();
        m_cachedBytes.Reallocate(m_cachedLength);
        if (0 != m_cachedLength)
        {
            std::memcpy(m_cachedBytes.Get(), in_target.GetBuffer(), m_cachedLength);
        }
    }
}

bool ETConvert::RetrieveData(ETDataRequest& io_request)
{
    SqlData* target = io_request.GetSqlData();
    const SqlTypeMetadata& targetType = *target->GetMetadata();
    if (m_isConstant && m_isCacheFilled && (m_targetTypes[m_cachedTarget] == TargetType(targetType)))
    {
        return Replay(io_request);
    }
    // A later piece of a value converted whole on its first read.
    const bool isFirstPiece = (io_request.GetOffset() <= 0);
    if (!isFirstPiece && !m_isConstant && m_window.IsKept())
    {
        return m_window.Serve(io_request);
    }
    m_window.Clear();

    SqlData* source = m_operandRequest.GetSqlData();
    source->SetNull(false);
    source->SetLength(0);
    const SqlTypeMetadata& sourceType = *source->GetMetadata();
    const uint32_t declared =
        (0 != m_declaredLength) ? m_declaredLength : targetType.GetLengthOrIntervalPrecision();
    const bool cutsBinary = (0 != m_binaryLength) && targetType.IsBinaryType();
    const bool cuts =
        (m_takesDeclaredLength && targetType.IsAnyCharacterType() && (0 != declared)) || cutsBinary;
    // Pieces of the operand convert into the same pieces of the value only for a plain copy of
    // bytes; any other conversion works on the whole value, whose pieces are then kept.
    const bool isPieceWise = !m_isConstant && !cuts && ETValueWindow::IsPieceWise(sourceType, targetType);
    if (isPieceWise)
    {
        m_operandRequest.SetOffset(io_request.GetOffset());
        m_operandRequest.SetMaxSize(io_request.GetMaxSize());
    }
    else
    {
        m_operandRequest.SetOffset(0);
        m_operandRequest.SetMaxSize(-1);
    }
    bool hasMore = GetOperand()->RetrieveData(m_operandRequest);

    const size_t converter = FindConverter(*source, *target);
    AutoPtr<ConversionResult> result = m_converters[converter]->Convert(*source, *target);
    ETConvertDetail::DropFractionalTruncation(result);
    ETConvertDetail::ReportTextThatIsNoDatetime(sourceType, targetType, result);
    if (cutsBinary)
    {
        ETConvertDetail::FitBinaryToDeclaredLength(*target, m_binaryLength, SQL_BINARY == m_paddedSqlType,
                                                   result, hasMore);
    }
    else if (cuts)
    {
        ETConvertDetail::CutToDeclaredLength(*target, declared, sourceType.IsAnyCharacterType(), result,
                                             hasMore);
        ETConvertDetail::PadToDeclaredLength(*target, m_paddedSqlType, declared);
    }
    if (m_isConstant)
    {
        // A read in another type than the cached one converts the literal afresh and keeps
        // that outcome instead.
        m_cachedTarget = converter;
        FillCache(*target, std::move(result), hasMore);
        return ServeCache(io_request);
    }
    if (!result.IsNull())
    {
        ConversionUtilities::CheckConversionResultUnsafe(*m_listener, *result, 0, 0);
    }
    if (isPieceWise || !ETValueWindow::HasPieces(targetType) || target->IsNull())
    {
        return hasMore;
    }
    const int32_t maxSize = io_request.GetMaxSize();
    if (isFirstPiece && ((maxSize < 0) || (target->GetLength() <= static_cast<uint32_t>(maxSize))))
    {
        // The whole value in one piece.
        return false;
    }
    m_window.Keep(*target);
    return m_window.Serve(io_request);
}

} // namespace SQLEngine
} // namespace Varav
