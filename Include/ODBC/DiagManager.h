// The diagnostics area of one ODBC handle (environment, connection, statement or descriptor):
// the header and the records that SQLGetDiagRec and SQLGetDiagField read. The handle's function
// frame clears it at the start of every call and posts what the call meets; lower layers post
// their warnings through the IWarningListener interface. Records are sorted into the order
// applications read them only when they are read, and reused from call to call.
#ifndef VARAV_ODBC_DIAGMANAGER_H
#define VARAV_ODBC_DIAGMANAGER_H

#include "ODBC/DiagHeader.h"
#include "Support/DiagState.h"
#include "Support/EncodingType.h"
#include "Support/IMessageSource.h"
#include "Support/IWarningListener.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/SQLState.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Varav
{
namespace ODBC
{

class DataWarningOrError;
class DiagRecord;

class DiagManager : public Support::IWarningListener
{
public:
    // A null source is allowed: texts are then the message keys, native codes -1. The ODBC
    // version starts at 3.80, the locale at the driver's setting.
    explicit DiagManager(const Support::SharedPtr<Support::IMessageSource>& in_messageSource,
                         const Support::varav_wstring& in_serverName = Support::varav_wstring(""),
                         const Support::varav_wstring& in_connectionName = Support::varav_wstring(""));
    ~DiagManager() override;

    DiagManager(const DiagManager&) = delete;
    DiagManager& operator=(const DiagManager&) = delete;

    std::string GetLocale() override;
    void SetLocale(const std::string& in_locale) override;

    // Errors: a DiagState outside the error states (15..106) is recorded as HY000.
    void PostError(Support::DiagState in_stateKey, int in_componentId, const Support::varav_wstring& in_msgKey,
                   const std::vector<Support::varav_wstring>& in_msgParams, int in_rowNum, int in_colNum) override;
    void PostError(Support::DiagState in_stateKey, int in_componentId, const Support::varav_wstring& in_msgKey,
                   int in_rowNum, int in_colNum) override;
    void PostError(const Support::SQLState& in_sqlState, int in_componentId, const Support::varav_wstring& in_msgKey,
                   const std::vector<Support::varav_wstring>& in_msgParams, int in_rowNum, int in_colNum) override;
    void PostError(const Support::SQLState& in_sqlState, int in_componentId, const Support::varav_wstring& in_msgKey,
                   int in_rowNum, int in_colNum) override;
    void PostError(Support::ErrorException& in_exception) override;

    void PostPreformattedError(Support::DiagState in_stateKey, int in_nativeError, const Support::varav_wstring& in_text,
                               int in_rowNum, int in_colNum) override;
    void PostPreformattedError(const Support::SQLState& in_sqlState, int in_nativeError,
                               const Support::varav_wstring& in_text, int in_rowNum, int in_colNum) override;
    void PostPreformattedWarning(Support::DiagState in_stateKey, int in_nativeError,
                                 const Support::varav_wstring& in_text, int in_rowNum, int in_colNum) override;
    void PostPreformattedWarning(const Support::SQLState& in_sqlState, int in_nativeError,
                                 const Support::varav_wstring& in_text, int in_rowNum, int in_colNum) override;

    // Warnings: a DiagState of an error state ranks as a plain warning but keeps its SQLSTATE.
    void PostWarning(Support::DiagState in_stateKey, int in_componentId, const Support::varav_wstring& in_msgKey,
                     int in_rowNum, int in_colNum) override;
    void PostWarning(const Support::SQLState& in_sqlState, int in_componentId, const Support::varav_wstring& in_msgKey,
                     int in_rowNum, int in_colNum) override;
    void PostWarning(Support::DiagState in_stateKey, int in_componentId, const Support::varav_wstring& in_msgKey,
                     const std::vector<Support::varav_wstring>& in_msgParams, int in_rowNum, int in_colNum) override;
    void PostWarning(const Support::SQLState& in_sqlState, int in_componentId, const Support::varav_wstring& in_msgKey,
                     const std::vector<Support::varav_wstring>& in_msgParams, int in_rowNum, int in_colNum) override;
    void PostWarning(Support::ErrorException& in_exception, Support::DiagState in_stateKey) override;
    void PostWarning(Support::ErrorException& in_exception, const Support::SQLState& in_sqlState) override;

    // A warning or an error record on the exception's row and column.
    void PostDataWarningOrError(DataWarningOrError& in_exception);

    // Empties the diagnostics area; called first by every ODBC function on the handle. After
    // a call that posted nothing it leaves the header as the owner wrote it.
    void Clear();

    // The records of a cancelled asynchronous call, kept out of sight until the call is made
    // again. SetAside moves the records present into the held area (dropping them when an area
    // is held already: they belong to calls that have returned) and sends what in_worker posts,
    // clears or asks from now on to the held area; a default id sends nothing there.
    // DivertWorker sends a worker that starts later there too; EndDiversion stops sending;
    // TakeBackHeld clears the records in sight and puts the held ones in their place. The
    // header stays as the owner writes it throughout.
    void SetAside(std::thread::id in_worker);
    void DivertWorker(std::thread::id in_worker);
    void EndDiversion();
    void TakeBackHeld();
    bool IsHoldingRecords();

    // Written by the owner (row counts); read through SQLGetDiagField.
    DiagHeader& GetHeader() { return m_header; }

    bool HasErrorPosted();
    bool HasWarningPosted();

    // What the function frame returns: SQL_SUCCESS becomes SQL_SUCCESS_WITH_INFO when a
    // warning was posted since the last Clear; every other code passes unchanged.
    SQLRETURN AdjustReturnCode(SQLRETURN in_returnCode);

    SQLINTEGER GetNumberOfRecords();

    // 2 (SQL_OV_ODBC2), 3 (SQL_OV_ODBC3) or 380 (SQL_OV_ODBC3_80); anything else throws
    // ErrorException HY024 "InvalidAttrVal". An ODBC 2 application reads 2.x SQLSTATEs.
    void SetODBCVersion(SQLUINTEGER in_version);
    SQLUINTEGER GetODBCVersion() const { return m_odbcVersion; }
    bool IsAtLeastODBCVersion(SQLUINTEGER in_version) const;

    // Whether a record carries this 3.x SQLSTATE (compared in 2.x form for an ODBC 2 application).
    bool HasRecordWithODBC3xState(const Support::SQLState& in_state);

    // SQLGetDiagRec with text in an encoding: the SQLSTATE buffer holds 6 code units, the
    // message buffer in_bufferLength code units; lengths are reported in code units. Record
    // number below 1 or a negative buffer length: SQL_ERROR; past the last record:
    // SQL_NO_DATA; nothing is written in those cases. A cut message gives
    // SQL_SUCCESS_WITH_INFO. Reading never changes the records and never posts.
    SQLRETURN GetDiagRec(Support::EncodingType in_encoding, SQLSMALLINT in_recNumber, void* out_sqlState,
                         SQLINTEGER* out_nativeError, void* out_messageText, SQLSMALLINT in_bufferLength,
                         SQLSMALLINT* out_textLength);

    // SQLGetDiagField with text in an encoding; in_bufferLength and the reported length of a
    // string field count bytes. Header fields ignore the record number; record fields check it
    // as GetDiagRec does. An unknown identifier, or a negative length for a string field:
    // SQL_ERROR.
    SQLRETURN GetDiagField(Support::EncodingType in_encoding, SQLSMALLINT in_recNumber, SQLSMALLINT in_diagIdentifier,
                           SQLPOINTER out_diagInfo, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength);

    // The wide forms: text in the driver manager's wide encoding.
    SQLRETURN SQLGetDiagRecW(SQLSMALLINT in_recNumber, SQLWCHAR* out_sqlState, SQLINTEGER* out_nativeError,
                             SQLWCHAR* out_messageText, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_textLength);
    SQLRETURN SQLGetDiagFieldW(SQLSMALLINT in_recNumber, SQLSMALLINT in_diagIdentifier, SQLPOINTER out_diagInfo,
                               SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength);

    // The narrow forms: text in the application's encoding, cut on a character boundary.
    SQLRETURN SQLGetDiagRec(SQLSMALLINT in_recNumber, SQLCHAR* out_sqlState, SQLINTEGER* out_nativeError,
                            SQLCHAR* out_messageText, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_textLength);
    SQLRETURN SQLGetDiagField(SQLSMALLINT in_recNumber, SQLSMALLINT in_diagIdentifier, SQLPOINTER out_diagInfo,
                              SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength);

    // Whether a diagnostic identifier names a text field (SQLSTATE, message, origins, names,
    // dynamic function).
    static bool IsStringField(SQLSMALLINT in_diagIdentifier);

private:
    // Takes a record from the pool (or a new one) and appends it to the list the calling thread
    // posts to; lock held.
    DiagRecord* TakeRecord();
    // Whether the calling thread's posts go to the held area; lock held.
    bool IsDiverted() const { return m_divertedWorker == std::this_thread::get_id(); }
    // Returns the records of a list to the pool; lock held.
    void ReturnToPool(std::vector<std::unique_ptr<DiagRecord>>& io_records);

    void DoPostError(Support::DiagState in_stateKey, const Support::SQLState& in_sqlState, int in_nativeError,
                     const Support::varav_wstring& in_text, int in_rowNum, int in_colNum);
    void DoPostWarning(Support::DiagState in_stateKey, const Support::SQLState& in_sqlState, int in_nativeError,
                       const Support::varav_wstring& in_text, int in_rowNum, int in_colNum);

    // The SQLSTATE of a DiagState for this handle's ODBC version.
    Support::SQLState StateFor(Support::DiagState in_stateKey) const;

    // Text and native code of a key; lock held.
    void LoadMessage(const Support::varav_wstring& in_msgKey, int in_componentId,
                     const std::vector<Support::varav_wstring>* in_msgParams, Support::varav_wstring& out_text,
                     int& out_nativeError);

    // Sorts the records into reading order when a post came after the last read; lock held.
    void SortIfNeeded();

    // Writes one header or record field; throws ErrorException for an unknown identifier or a
    // negative length for a text field. Returns true when a text was cut. Lock held.
    bool GetField(Support::EncodingType in_encoding, SQLSMALLINT in_recNumber, SQLSMALLINT in_diagIdentifier,
                  SQLPOINTER out_diagInfo, SQLLEN in_bufferLength, bool in_isLengthInBytes,
                  SQLSMALLINT* out_stringLength);

    bool IsHeaderField(SQLSMALLINT in_diagIdentifier) const;

    DiagHeader m_header;
    Support::varav_wstring m_serverName;
    Support::varav_wstring m_connectionName;
    Support::varav_wstring m_truncationText;
    // The text of the record an allocation that failed leaves, loaded before it is needed:
    // loading a text then may take the memory that ran out.
    Support::varav_wstring m_outOfMemoryText;
    int m_outOfMemoryNativeError = -1;
    Support::SQLState m_truncationState;
    std::string m_locale;
    Support::CriticalSection m_lock;
    std::vector<std::unique_ptr<DiagRecord>> m_pool;
    std::vector<std::unique_ptr<DiagRecord>> m_records;
    Support::SharedPtr<Support::IMessageSource> m_messageSource;
    int m_truncationNativeError;
    bool m_hasError;
    bool m_hasWarning;
    bool m_isSorted;
    // The held area of a cancelled asynchronous call and the worker whose posts go there.
    std::vector<std::unique_ptr<DiagRecord>> m_heldRecords;
    std::thread::id m_divertedWorker;
    bool m_isHolding;
    bool m_heldHasError;
    bool m_heldHasWarning;
    // Read by posts from workers while the environment may set it: atomic, not locked.
    std::atomic<SQLUINTEGER> m_odbcVersion;
};

} // namespace ODBC
} // namespace Varav

#endif
