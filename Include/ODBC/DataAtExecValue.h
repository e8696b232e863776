// One parameter value that the application supplies at execution, in SQLPutData chunks: checks
// each chunk against what came before, converts it into the parameter's SQL type (character
// data transcoded a buffer at a time into the parameter's encoding) and hands the pieces to
// the data store, never more characters (of text) or bytes than the parameter's declared length
// allows.
#ifndef VARAV_ODBC_DATAATEXECVALUE_H
#define VARAV_ODBC_DATAATEXECVALUE_H

#include "Support/AutoPtr.h"
#include "Support/IWStreamConverter.h"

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
class SqlCTypeMetadata;
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC
{

class TextCharacterCounter;

class DataAtExecValue
{
public:
    // Receives each piece for the data store, which copies what it keeps; a default piece
    // stands for the parameter's default value and holds nothing.
    typedef std::function<void(Support::SqlData& io_piece, bool in_isDefault)> PieceSink;

    // The parameter's SQL description (its declared length limits the characters of text, the
    // bytes of binary data) and the C type the application bound; the set and parameter name the
    // diagnostics. The chunk size bounds each transcoded piece.
    DataAtExecValue(Support::SqlTypeMetadata& in_sqlMetadata, const Support::SqlCTypeMetadata& in_cMetadata,
                    uint32_t in_setNumber, uint16_t in_paramNumber, int32_t in_chunkSize,
                    Support::IWarningListener& in_diagnostics, PieceSink in_sink);
    ~DataAtExecValue();

    // One SQLPutData chunk. Refusals: HY019 for a second chunk of a type that is neither
    // character nor binary, HY020 for a chunk after NULL or the default value or a NULL,
    // default or null-pointer chunk after data, 07006 for a C type the parameter cannot take,
    // 22001 beyond the declared length. A refused chunk changes nothing.
    void PutData(const void* in_data, SQLLEN in_lengthOrIndicator);

    // Ends the value; called when the application moves on.
    void Finish();

    bool IsDataPut() const { return m_isDataPut; }

    // Whether values of the C type may be sent as parameters of the SQL type.
    static bool CanConvertCToSql(int16_t in_cType, int16_t in_sqlType);

    DataAtExecValue(const DataAtExecValue&) = delete;
    DataAtExecValue& operator=(const DataAtExecValue&) = delete;

private:
    void CheckPutDataErrors(const void* in_data, SQLLEN in_lengthOrIndicator);
    // Counts a piece against the declared length before it goes to the data store.
    void CountPiece(const void* in_bytes, int64_t in_length);
    void ResetWStreamTarget();
    void PushBytes(const unsigned char* in_bytes, int32_t in_length);
    [[noreturn]] void Throw(int in_state, const char* in_key) const;

    Support::SqlTypeMetadata& m_sqlMetadata;
    const Support::SqlCTypeMetadata& m_cMetadata;
    uint32_t m_setNumber;
    uint16_t m_paramNumber;
    int32_t m_chunkSize;
    Support::IWarningListener& m_diagnostics;
    PieceSink m_sink;
    bool m_isPiecewiseAllowed = false;
    bool m_isDataPut = false;
    bool m_isNullOrDefaultSent = false;
    uint64_t m_declaredLength = 0;
    // The characters of text with a declared length.
    std::unique_ptr<TextCharacterCounter> m_characters;
    int64_t m_bytesLeft = 0;
    Support::AutoPtr<Support::IWStreamConverter> m_streamConverter;
    std::vector<unsigned char> m_buffer;
};

} // namespace ODBC
} // namespace Varav

#endif
