// One parameter value that the application supplies at execution, in SQLPutData chunks: checks
// each chunk against what came before, converts it into the parameter's SQL type (text transcoded
// into the parameter's encoding, hexadecimal digits joined across chunks into bytes) and hands the
// value to the data store a buffer at a time, never more characters (of text) or bytes than the
// parameter's declared length allows. Text must be well formed in its C type's encoding; a
// character, code unit or digit that the last chunk leaves cut is refused when the value ends.
#ifndef VARAV_ODBC_DATAATEXECVALUE_H
#define VARAV_ODBC_DATAATEXECVALUE_H

#include "Support/AutoPtr.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

#include <sql.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Varav
{
namespace Support
{
class IWarningListener;
class SqlCData;
class SqlCTypeMetadata;
class SqlData;
class SqlTypeMetadata;
class WellFormedTextChecker;
} // namespace Support

namespace ODBC
{

class TextCharacterCounter;

class DataAtExecValue
{
public:
    // Receives each piece for the data store, which copies what it keeps and joins the pieces
    // of a value (they may cut a character or a code unit); a default piece stands for the
    // parameter's default value and holds nothing.
    typedef std::function<void(Support::SqlData& io_piece, bool in_isDefault)> PieceSink;

    // The parameter's SQL description (its declared length limits the characters of text, the
    // bytes of binary data) and the C type the application bound; the set and parameter name the
    // diagnostics. The chunk size bounds each piece of a character or binary value.
    DataAtExecValue(Support::SqlTypeMetadata& in_sqlMetadata, const Support::SqlCTypeMetadata& in_cMetadata,
                    uint32_t in_setNumber, uint16_t in_paramNumber, int32_t in_chunkSize,
                    Support::IWarningListener& in_diagnostics, PieceSink in_sink);
    ~DataAtExecValue();

    // One SQLPutData chunk. Refusals: HY019 for a second chunk of a type that is neither
    // character nor binary, HY020 for a chunk after NULL or the default value or a NULL,
    // default or null-pointer chunk after data, 07006 for a C type the parameter cannot take,
    // 22001 beyond the declared length, 22018 for text that is not well formed or a character
    // that is no hexadecimal digit. A refusal ends the value: the statement drops what it sent.
    void PutData(const void* in_data, SQLLEN in_lengthOrIndicator);

    // Ends the value, called when the application moves on: what the buffer holds goes to the
    // data store. 22018 for text that ends inside a character or code unit, or hexadecimal
    // digits that end without their pair.
    void Finish();

    bool IsDataPut() const { return m_isDataPut; }

    // Whether values of the C type may be sent as parameters of the SQL type.
    static bool CanConvertCToSql(int16_t in_cType, int16_t in_sqlType);

    DataAtExecValue(const DataAtExecValue&) = delete;
    DataAtExecValue& operator=(const DataAtExecValue&) = delete;

private:
    void CheckPutDataErrors(const void* in_data, SQLLEN in_lengthOrIndicator);
    // The byte length of a character or binary chunk, measured when NUL-terminated.
    SQLLEN MeasureChunk(const void* in_data, SQLLEN in_lengthOrIndicator) const;
    // Counts a piece against the declared length before it goes to the data store.
    void CountPiece(const void* in_bytes, int64_t in_length);
    // Text into text: checked, transcoded into the buffer.
    void TranscodeChunk(const unsigned char* in_data, SQLLEN in_length);
    // Hexadecimal text into binary data: the whole pairs of digits converted into the buffer.
    void PutHexChunk(const unsigned char* in_data, SQLLEN in_length);
    // Any other chunk through the C-to-SQL converter into m_piece (m_isValue false for the
    // default value).
    Support::SqlData& ConvertChunk(const void* in_data, SQLLEN in_lengthOrIndicator);
    void Append(const unsigned char* in_bytes, size_t in_length);
    void FlushBuffer();
    void PushBytes(const unsigned char* in_bytes, int32_t in_length);
    [[noreturn]] void Throw(int in_state, const char* in_key) const;

    Support::SqlTypeMetadata& m_sqlMetadata;
    const Support::SqlCTypeMetadata& m_cMetadata;
    // The C type the chunks are read as (a default one resolved).
    int16_t m_cType = 0;
    uint32_t m_setNumber;
    uint16_t m_paramNumber;
    int32_t m_chunkSize;
    Support::IWarningListener& m_diagnostics;
    PieceSink m_sink;
    bool m_isPiecewiseAllowed = false;
    bool m_isDataPut = false;
    bool m_isNullOrDefaultSent = false;
    // Whether the value goes through the buffer, and whether a piece of it went on already.
    bool m_isAppended = false;
    bool m_isPushed = false;
    uint64_t m_declaredLength = 0;
    // The characters of text with a declared length.
    std::unique_ptr<TextCharacterCounter> m_characters;
    int64_t m_bytesLeft = 0;
    Support::AutoPtr<Support::IWStreamConverter> m_streamConverter;
    std::unique_ptr<Support::WellFormedTextChecker> m_textChecker;
    // Hexadecimal text: the bytes of a code unit, 0 for any other value; the digit or the part
    // of a code unit that waits for the next chunk.
    size_t m_hexUnitSize = 0;
    std::vector<unsigned char> m_carried;
    // The converted bytes that wait for a full buffer or the end of the value.
    std::vector<unsigned char> m_buffer;
    size_t m_filled = 0;
    // The converter of ConvertChunk and what it converts from and into, kept from chunk to chunk.
    Support::AutoPtr<Support::SqlTypeMetadata> m_pieceMetadata;
    std::unique_ptr<Support::SqlCData> m_cData;
    Support::AutoPtr<Support::SqlData> m_piece;
    Support::AutoPtr<Support::ICToSqlConverter> m_converter;
    bool m_isValue = false;
};

} // namespace ODBC
} // namespace Varav

#endif
