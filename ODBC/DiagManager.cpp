/*
 * Collects the errors and warnings of a handle and reads them back through the ODBC diagnostic
 * calls. A post first settles the SQLSTATE, native code and text, then fills a DiagRecord taken
 * from a pool and sets the error or warning flag. Reading by number sorts the records when needed,
 * picks one and writes the field in the caller's encoding. A second, held set keeps the records
 * put aside by SetAside until TakeBackHeld, and IsDiverted() decides which set posting, clearing
 * and counting use. Methods call each other with m_lock already held, so that lock must be
 * re-entrant.
 */
#include "ODBC/DiagManager.h"

#include "ODBC/DataWarningOrError.h"
#include "ODBC/DiagRecord.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/StateUtilities.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

namespace
{

// The one key whose text every handle keeps loaded: string truncation is the commonest warning.
const wchar_t* const TRUNCATION_WARNING_KEY = L"StrRightTruncWarn";
// The record of an allocation that failed.
const wchar_t* const OUT_OF_MEMORY_KEY = L"MemAllocErr";

// A text of the message source, with its native error code.
struct LoadedMessage
{
    Support::SharedPtr<Support::IMessageSource> m_source;
    varav_wstring m_text;
    // Stays -1 when there is no message source to give a code.
    int m_nativeError;
};

// The out-of-memory text of the source in the locale, loaded once per source and locale: reading
// the message file costs what a handle's making should not pay each time. The source is held, so
// that no other takes its address.
LoadedMessage OutOfMemoryMessage(const Support::SharedPtr<Support::IMessageSource>& in_source,
                                 const std::string& in_locale)
{
    // Shared by all managers of the process, hence a lock of its own beside each manager's m_lock.
    // It is held while the message loads and is not re-entrant, so a message source must not come
    // back here from LoadMessage.
    static std::mutex lock;
    static std::map<std::pair<const Support::IMessageSource*, std::string>, LoadedMessage> loaded;
    std::lock_guard<std::mutex> guard(lock);
    // A null source is a valid key too: it gets one entry for each locale, whose text is the
    // message key itself.
    const std::pair<const Support::IMessageSource*, std::string> key(in_source.Get(), in_locale);
    std::map<std::pair<const Support::IMessageSource*, std::string>, LoadedMessage>::iterator found =
        loaded.find(key);
    if (loaded.end() == found)
    {
        LoadedMessage message{in_source, varav_wstring(), -1};
        if (nullptr == in_source.Get())
        {
            message.m_text = varav_wstring(OUT_OF_MEMORY_KEY);
        }
        else
        {
            in_source->LoadMessage(in_locale, varav_wstring(OUT_OF_MEMORY_KEY), ODBC_COMPONENT_ID,
                                   message.m_text, message.m_nativeError);
        }
        // Inserted only once the load has returned. If the load throws, nothing is remembered and
        // the next call tries again.
        found = loaded.insert(std::make_pair(key, message)).first;
    }
    // Returned as a copy, made while the lock is still held, so the caller may swap the text out
    // without emptying the shared entry.
    return found->second;
}

// The numeric order of the states carries meaning: from this one up to the last they are errors,
// and those below are not. A new state must be placed on the proper side.
const int FIRST_ERROR_STATE = DIAG_WRONG_NUM_PARAMS;
const int LAST_STATE = NUM_DIAG_STATES - 1;

// The driver's locale setting; the default one before the settings are read (a handle made
// while the driver starts, or by a test).
std::string DriverLocale()
{
    return (nullptr != VaravSettingReader::s_instance) ? VaravSettingReader::GetDriverLocale() : "en-US";
}

bool IsErrorState(int in_stateKey)
{
    return (FIRST_ERROR_STATE <= in_stateKey) && (in_stateKey <= LAST_STATE);
}

// Wider than IsErrorState, since it also admits the states below the first error. It is the range
// check for lookups by state.
bool IsKnownState(int in_stateKey)
{
    return (0 <= in_stateKey) && (in_stateKey <= LAST_STATE);
}

// Writes a fixed-size value to the application's buffer and does nothing for a null pointer. T
// sets how many bytes are written, so it must be the type ODBC defines for the field; a wider one
// would overrun the caller's variable.
template <class T> void Store(SQLPOINTER out_value, T in_value)
{
    if (nullptr != out_value)
    {
        *static_cast<T*>(out_value) = in_value;
    }
}

} // namespace

DiagManager::DiagManager(const SharedPtr<IMessageSource>& in_messageSource, const varav_wstring& in_serverName,
                         const varav_wstring& in_connectionName)
    : m_serverName(in_serverName), m_connectionName(in_connectionName),
      m_truncationState(DIAG_STR_RIGHT_TRUNC_WARNING), m_locale(DriverLocale()),
      m_messageSource(in_messageSource), m_truncationNativeError(-1), m_hasError(false), m_hasWarning(false),
      m_isSorted(false), m_isHolding(false), m_heldHasError(false), m_heldHasWarning(false),
      m_odbcVersion(SQL_OV_ODBC3_80)
{
    // Loads the two texts kept ready and sets m_outOfMemoryNativeError, which the initializer list
    // leaves out. The argument is m_locale itself, so the assignment inside is a harmless
    // self-assignment.
    SetLocale(m_locale);
}

DiagManager::~DiagManager() {}

// Returns a copy, because a reference could be read while another thread is in SetLocale.
std::string DiagManager::GetLocale()
{
    CriticalSectionGuard guard(m_lock);
    return m_locale;
}

// Changes the language of later messages and reloads the truncation and out-of-memory texts, so
// that posting those needs no message lookup. Records already posted are not touched.
void DiagManager::SetLocale(const std::string& in_locale)
{
    CriticalSectionGuard guard(m_lock);
    m_locale = in_locale;
    varav_wstring text;
    int nativeError = -1;
    if (nullptr != m_messageSource.Get())
    {
        m_messageSource->LoadMessage(m_locale, varav_wstring(TRUNCATION_WARNING_KEY), ODBC_COMPONENT_ID, text,
                                     nativeError);
    }
    else
    {
        // Without a source the key serves as the text, as it does in LoadMessage.
        text = varav_wstring(TRUNCATION_WARNING_KEY);
    }
    m_truncationText.Swap(text);
    m_truncationNativeError = nativeError;
    // A private copy of the shared entry, so swapping its text into the member is harmless.
    LoadedMessage outOfMemory = OutOfMemoryMessage(m_messageSource, m_locale);
    m_outOfMemoryText.Swap(outOfMemory.m_text);
    m_outOfMemoryNativeError = outOfMemory.m_nativeError;
}

// This and the three overloads after it only wrap their arguments in an ErrorException; the
// overload that takes the exception does the work, so the choice of state and the out-of-memory
// handling live in one place.
void DiagManager::PostError(DiagState in_stateKey, int in_componentId, const varav_wstring& in_msgKey,
                            const std::vector<varav_wstring>& in_msgParams, int in_rowNum, int in_colNum)
{
    ErrorException error(in_stateKey, in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum);
    PostError(error);
}

void DiagManager::PostError(DiagState in_stateKey, int in_componentId, const varav_wstring& in_msgKey, int in_rowNum,
                            int in_colNum)
{
    ErrorException error(in_stateKey, in_componentId, in_msgKey, in_rowNum, in_colNum);
    PostError(error);
}

void DiagManager::PostError(const SQLState& in_sqlState, int in_componentId, const varav_wstring& in_msgKey,
                            const std::vector<varav_wstring>& in_msgParams, int in_rowNum, int in_colNum)
{
    ErrorException error(in_sqlState, in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum);
    PostError(error);
}

void DiagManager::PostError(const SQLState& in_sqlState, int in_componentId, const varav_wstring& in_msgKey,
                            int in_rowNum, int in_colNum)
{
    ErrorException error(in_sqlState, in_componentId, in_msgKey, in_rowNum, in_colNum);
    PostError(error);
}

// Every error that still needs its text looked up ends here. The exception's state, text, native
// code and position become one record, and the exception itself is not rethrown.
void DiagManager::PostError(ErrorException& in_exception)
{
    CriticalSectionGuard guard(m_lock);
    DiagState stateKey = in_exception.GetStateKey();
    // A warning state or a number outside the table cannot describe an error, so it becomes the
    // general error.
    if (!IsErrorState(stateKey))
    {
        stateKey = DIAG_GENERAL_ERROR;
    }
    // The record of an allocation that failed, and any record whose text or place cannot be had
    // for want of memory, is the out-of-memory record of the text loaded beforehand: an error
    // without its record would leave the application nothing to read.
    if ((DIAG_MEM_ALLOC_ERR == stateKey) && (ODBC_COMPONENT_ID == in_exception.GetComponentId()) &&
        !in_exception.HasCustomState())
    {
        // Uses the text and code loaded by SetLocale, so no message lookup is needed when memory
        // is already short.
        DoPostError(DIAG_MEM_ALLOC_ERR, StateFor(DIAG_MEM_ALLOC_ERR), m_outOfMemoryNativeError,
                    m_outOfMemoryText, in_exception.GetRowNumber(), in_exception.GetColumnNumber());
        return;
    }
    try
    {
        // Text, native code and state are all fetched before a record is taken, so a failed lookup
        // leaves no partly filled record behind.
        const varav_wstring text = in_exception.GetMessageText(m_messageSource, m_locale);
        const int nativeError = in_exception.GetNativeErrorCode(m_messageSource, m_locale);
        // A custom state is used as it stands; only states from the table go through StateFor and
        // its conversion for ODBC 2.
        const SQLState sqlState =
            in_exception.HasCustomState() ? in_exception.GetCustomState() : StateFor(stateKey);
        DoPostError(stateKey, sqlState, nativeError, text, in_exception.GetRowNumber(),
                    in_exception.GetColumnNumber());
    }
    catch (const std::bad_alloc&)
    {
        // Only the lack of memory is answered here; any other exception goes on to the caller. The
        // original row and column are kept, though state, code and text are replaced.
        DoPostError(DIAG_MEM_ALLOC_ERR, StateFor(DIAG_MEM_ALLOC_ERR), m_outOfMemoryNativeError,
                    m_outOfMemoryText, in_exception.GetRowNumber(), in_exception.GetColumnNumber());
    }
}

// For text that is already final: no message is looked up, and the native code is stored as given.
void DiagManager::PostPreformattedError(DiagState in_stateKey, int in_nativeError, const varav_wstring& in_text,
                                        int in_rowNum, int in_colNum)
{
    const DiagState stateKey = IsErrorState(in_stateKey) ? in_stateKey : DIAG_GENERAL_ERROR;
    CriticalSectionGuard guard(m_lock);
    DoPostError(stateKey, StateFor(stateKey), in_nativeError, in_text, in_rowNum, in_colNum);
}

void DiagManager::PostPreformattedError(const SQLState& in_sqlState, int in_nativeError, const varav_wstring& in_text,
                                        int in_rowNum, int in_colNum)
{
    CriticalSectionGuard guard(m_lock);
    // The state key gives the record its rank and subclass origin, while the application sees
    // in_sqlState.
    DoPostError(DIAG_GENERAL_ERROR, in_sqlState, in_nativeError, in_text, in_rowNum, in_colNum);
}

// The caller's state key is passed on even when it names an error. DoPostWarning then ranks the
// record as a general warning, but the SQLSTATE shown is still the one StateFor gives for the
// original key.
void DiagManager::PostPreformattedWarning(DiagState in_stateKey, int in_nativeError, const varav_wstring& in_text,
                                          int in_rowNum, int in_colNum)
{
    CriticalSectionGuard guard(m_lock);
    DoPostWarning(in_stateKey, StateFor(in_stateKey), in_nativeError, in_text, in_rowNum, in_colNum);
}

void DiagManager::PostPreformattedWarning(const SQLState& in_sqlState, int in_nativeError,
                                          const varav_wstring& in_text, int in_rowNum, int in_colNum)
{
    CriticalSectionGuard guard(m_lock);
    DoPostWarning(DIAG_GENERAL_WARNING, in_sqlState, in_nativeError, in_text, in_rowNum, in_colNum);
}

// Looks the text up and posts it under a single hold of the lock, so that the locale cannot change
// in between. The three overloads below follow the same path and differ only in a custom SQLSTATE
// or message parameters.
void DiagManager::PostWarning(DiagState in_stateKey, int in_componentId, const varav_wstring& in_msgKey,
                              int in_rowNum, int in_colNum)
{
    CriticalSectionGuard guard(m_lock);
    varav_wstring text;
    int nativeError = -1;
    LoadMessage(in_msgKey, in_componentId, nullptr, text, nativeError);
    DoPostWarning(in_stateKey, StateFor(in_stateKey), nativeError, text, in_rowNum, in_colNum);
}

void DiagManager::PostWarning(const SQLState& in_sqlState, int in_componentId, const varav_wstring& in_msgKey,
                              int in_rowNum, int in_colNum)
{
    CriticalSectionGuard guard(m_lock);
    varav_wstring text;
    int nativeError = -1;
    LoadMessage(in_msgKey, in_componentId, nullptr, text, nativeError);
    // A custom state has no key in the state table, so the record is filed under the general
    // warning.
    DoPostWarning(DIAG_GENERAL_WARNING, in_sqlState, nativeError, text, in_rowNum, in_colNum);
}

void DiagManager::PostWarning(DiagState in_stateKey, int in_componentId, const varav_wstring& in_msgKey,
                              const std::vector<varav_wstring>& in_msgParams, int in_rowNum, int in_colNum)
{
    CriticalSectionGuard guard(m_lock);
    varav_wstring text;
    int nativeError = -1;
    LoadMessage(in_msgKey, in_componentId, &in_msgParams, text, nativeError);
    DoPostWarning(in_stateKey, StateFor(in_stateKey), nativeError, text, in_rowNum, in_colNum);
}

void DiagManager::PostWarning(const SQLState& in_sqlState, int in_componentId, const varav_wstring& in_msgKey,
                              const std::vector<varav_wstring>& in_msgParams, int in_rowNum, int in_colNum)
{
    CriticalSectionGuard guard(m_lock);
    varav_wstring text;
    int nativeError = -1;
    LoadMessage(in_msgKey, in_componentId, &in_msgParams, text, nativeError);
    DoPostWarning(DIAG_GENERAL_WARNING, in_sqlState, nativeError, text, in_rowNum, in_colNum);
}

// Turns a caught exception into a warning under the caller's state; the exception's own state is
// not used.
void DiagManager::PostWarning(ErrorException& in_exception, DiagState in_stateKey)
{
    CriticalSectionGuard guard(m_lock);
    if (in_exception.HasPreformattedMessage())
    {
        // GetMessageKeyOrText holds finished text in this branch and a key in the other, so taking
        // the wrong branch would look a whole sentence up as a key. Row and column are passed as
        // -1, whatever the exception holds.
        PostPreformattedWarning(in_stateKey, in_exception.GetNativeErrorCode(m_messageSource, m_locale),
                                in_exception.GetMessageKeyOrText(), -1, -1);
    }
    else
    {
        PostWarning(in_stateKey, in_exception.GetComponentId(), in_exception.GetMessageKeyOrText(),
                    in_exception.GetMessageParams(), -1, -1);
    }
}

void DiagManager::PostWarning(ErrorException& in_exception, const SQLState& in_sqlState)
{
    CriticalSectionGuard guard(m_lock);
    if (in_exception.HasPreformattedMessage())
    {
        PostPreformattedWarning(in_sqlState, in_exception.GetNativeErrorCode(m_messageSource, m_locale),
                                in_exception.GetMessageKeyOrText(), -1, -1);
    }
    else
    {
        PostWarning(in_sqlState, in_exception.GetComponentId(), in_exception.GetMessageKeyOrText(),
                    in_exception.GetMessageParams(), -1, -1);
    }
}

// Keeps the row and column of the exception, unlike the PostWarning overloads that take an
// exception, so a problem in one cell can be traced to its place.
void DiagManager::PostDataWarningOrError(DataWarningOrError& in_exception)
{
    if (in_exception.IsError())
    {
        // Returns before the guard below is made; PostError takes the lock itself.
        PostError(in_exception);
        return;
    }
    CriticalSectionGuard guard(m_lock);
    if (in_exception.HasPreformattedMessage())
    {
        PostPreformattedWarning(in_exception.GetStateKey(), in_exception.GetNativeErrorCode(m_messageSource, m_locale),
                                in_exception.GetMessageKeyOrText(), in_exception.GetRowNumber(),
                                in_exception.GetColumnNumber());
    }
    else
    {
        PostWarning(in_exception.GetStateKey(), in_exception.GetComponentId(), in_exception.GetMessageKeyOrText(),
                    in_exception.GetMessageParams(), in_exception.GetRowNumber(), in_exception.GetColumnNumber());
    }
}

void DiagManager::Clear()
{
    CriticalSectionGuard guard(m_lock);
    // A diverted call empties only the held set, leaving the current records and the header for
    // the thread that reads them.
    if (IsDiverted())
    {
        ReturnToPool(m_heldRecords);
        m_heldHasError = false;
        m_heldHasWarning = false;
        return;
    }
    // Each post sets one of the flags, so when both are false there are no records to give back,
    // and this frequent case ends early.
    if (!m_hasError && !m_hasWarning)
    {
        return;
    }
    // The records are kept for reuse, not destroyed. m_isSorted needs no change, because the next
    // post resets it.
    ReturnToPool(m_records);
    m_header.Reset();
    m_hasError = false;
    m_hasWarning = false;
}

// Moves the current records and flags to the held set and leaves the current set empty. With two
// records, one of them an error, the held set gets both and m_heldHasError becomes true. The
// header is not moved.
void DiagManager::SetAside(std::thread::id in_worker)
{
    CriticalSectionGuard guard(m_lock);
    if (m_isHolding)
    {
        // Already holding: the first set put aside is the one to keep, so the records posted since
        // then are dropped and the held ones stay as they are.
        ReturnToPool(m_records);
    }
    else
    {
        // Must come before the swap, or leftovers in the held set would turn up as current
        // records.
        ReturnToPool(m_heldRecords);
        m_heldRecords.swap(m_records);
        m_heldHasError = m_hasError;
        m_heldHasWarning = m_hasWarning;
        m_isHolding = true;
    }
    m_hasError = false;
    m_hasWarning = false;
    // A default-constructed id stands for no thread. It leaves an earlier diversion as it is;
    // EndDiversion is the call that removes one.
    if (std::thread::id() != in_worker)
    {
        m_divertedWorker = in_worker;
    }
}

// Changes only which thread is named as diverted; the records of both sets stay where they are.
void DiagManager::DivertWorker(std::thread::id in_worker)
{
    CriticalSectionGuard guard(m_lock);
    m_divertedWorker = in_worker;
}

// Resets the thread id alone. Held records remain held until TakeBackHeld brings them back.
void DiagManager::EndDiversion()
{
    CriticalSectionGuard guard(m_lock);
    m_divertedWorker = std::thread::id();
}

// Undoes SetAside: the current records are dropped and the held ones, with any added by diverted
// posts, take their place. Without a SetAside before it, the call does nothing, so it may be
// repeated.
void DiagManager::TakeBackHeld()
{
    CriticalSectionGuard guard(m_lock);
    if (!m_isHolding)
    {
        return;
    }
    // Empties the current set first, so that the swap also leaves the held set empty.
    ReturnToPool(m_records);
    m_records.swap(m_heldRecords);
    m_hasError = m_heldHasError;
    m_hasWarning = m_heldHasWarning;
    m_heldHasError = false;
    m_heldHasWarning = false;
    // The flag may be true from reading the current set in the meantime, which says nothing about
    // the order of the records now taken back.
    m_isSorted = false;
    m_isHolding = false;
    m_divertedWorker = std::thread::id();
}

bool DiagManager::IsHoldingRecords()
{
    CriticalSectionGuard guard(m_lock);
    return m_isHolding;
}

bool DiagManager::HasErrorPosted()
{
    CriticalSectionGuard guard(m_lock);
    return IsDiverted() ? m_heldHasError : m_hasError;
}

bool DiagManager::HasWarningPosted()
{
    CriticalSectionGuard guard(m_lock);
    return IsDiverted() ? m_heldHasWarning : m_hasWarning;
}

// Only a plain success is raised to success with info. SQL_ERROR, SQL_NO_DATA and other codes pass
// unchanged, even when warnings are present.
SQLRETURN DiagManager::AdjustReturnCode(SQLRETURN in_returnCode)
{
    return ((SQL_SUCCESS == in_returnCode) && HasWarningPosted()) ? SQL_SUCCESS_WITH_INFO : in_returnCode;
}

SQLINTEGER DiagManager::GetNumberOfRecords()
{
    CriticalSectionGuard guard(m_lock);
    return static_cast<SQLINTEGER>(IsDiverted() ? m_heldRecords.size() : m_records.size());
}

// Accepts just the three versions named here and otherwise throws, leaving the old one in force.
// The version takes effect on later posts, since a record's SQLSTATE is settled when it is posted.
void DiagManager::SetODBCVersion(SQLUINTEGER in_version)
{
    if ((SQL_OV_ODBC2 != in_version) && (SQL_OV_ODBC3 != in_version) && (SQL_OV_ODBC3_80 != in_version))
    {
        throw ErrorException(DIAG_INVALID_ATTR_VALUE, ODBC_COMPONENT_ID, varav_wstring(L"InvalidAttrVal"), -1, -1);
    }
    m_odbcVersion = in_version;
}

bool DiagManager::IsAtLeastODBCVersion(SQLUINTEGER in_version) const
{
    switch (in_version)
    {
    case SQL_OV_ODBC2:
        return true;
    case SQL_OV_ODBC3:
        return SQL_OV_ODBC2 != m_odbcVersion;
    case SQL_OV_ODBC3_80:
        return SQL_OV_ODBC3_80 == m_odbcVersion;
    default:
        return false;
    }
}

bool DiagManager::HasRecordWithODBC3xState(const SQLState& in_state)
{
    // Table states were converted for an ODBC 2 application when they were posted, so the sought
    // state needs the same conversion to match: HY000 is kept as S1000, for instance.
    const SQLState state =
        (SQL_OV_ODBC2 == m_odbcVersion) ? StateUtilities::ConvertODBC3xTo2xState(in_state) : in_state;
    CriticalSectionGuard guard(m_lock);
    const std::vector<std::unique_ptr<DiagRecord>>& records = IsDiverted() ? m_heldRecords : m_records;
    return std::any_of(records.begin(), records.end(),
                       [&state](const std::unique_ptr<DiagRecord>& in_record)
                       { return in_record->GetSQLState() == state; });
}

// Reads native code, SQLSTATE and message of one record in a single call. Failures come back only
// as return codes and post no record, so reading the diagnostics does not alter them.
SQLRETURN DiagManager::GetDiagRec(EncodingType in_encoding, SQLSMALLINT in_recNumber, void* out_sqlState,
                                  SQLINTEGER* out_nativeError, void* out_messageText, SQLSMALLINT in_bufferLength,
                                  SQLSMALLINT* out_textLength)
{
    if (in_bufferLength < 0)
    {
        return SQL_ERROR;
    }
    try
    {
        // Held over all the reads below, so that the three values belong to the same record even
        // if another thread posts.
        CriticalSectionGuard guard(m_lock);
        if (in_recNumber < 1)
        {
            return SQL_ERROR;
        }
        // SQL_NO_DATA ends the usual loop of an application that asks for records 1, 2, 3 and so
        // on; with two records, the third call gets it.
        if (in_recNumber > GetNumberOfRecords())
        {
            return SQL_NO_DATA;
        }
        if (nullptr != out_nativeError)
        {
            // The buffer length of 0 is not looked at, since the native code has a fixed size.
            GetField(in_encoding, in_recNumber, SQL_DIAG_NATIVE, out_nativeError, 0, false, nullptr);
        }
        if (nullptr != out_sqlState)
        {
            // Five characters and the terminator always fit: a cut here cannot happen.
            GetField(in_encoding, in_recNumber, SQL_DIAG_SQLSTATE, out_sqlState, 6, false, nullptr);
        }
        // Stops only when neither is wanted. A caller that passes just the length pointer still
        // goes on to learn the length.
        if ((nullptr == out_messageText) && (nullptr == out_textLength))
        {
            return SQL_SUCCESS;
        }
        // The false says that in_bufferLength counts characters; GetDiagField passes true, as its
        // lengths are in bytes. Only a cut message leads to SQL_SUCCESS_WITH_INFO.
        const bool isTruncated = GetField(in_encoding, in_recNumber, SQL_DIAG_MESSAGE_TEXT, out_messageText,
                                          in_bufferLength, false, out_textLength);
        return isTruncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    }
    catch (ErrorException&)
    {
        return SQL_ERROR;
    }
    catch (std::bad_alloc&)
    {
        return SQL_ERROR;
    }
}

SQLRETURN DiagManager::GetDiagField(EncodingType in_encoding, SQLSMALLINT in_recNumber,
                                    SQLSMALLINT in_diagIdentifier, SQLPOINTER out_diagInfo,
                                    SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength)
{
    try
    {
        CriticalSectionGuard guard(m_lock);
        // Header fields belong to the whole set, so the record number is ignored for them and they
        // can be read even when there are no records.
        if (!IsHeaderField(in_diagIdentifier))
        {
            if (in_recNumber < 1)
            {
                return SQL_ERROR;
            }
            if (in_recNumber > GetNumberOfRecords())
            {
                return SQL_NO_DATA;
            }
        }
        const bool isTruncated = GetField(in_encoding, in_recNumber, in_diagIdentifier, out_diagInfo,
                                          in_bufferLength, true, out_stringLength);
        return isTruncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    }
    catch (ErrorException&)
    {
        return SQL_ERROR;
    }
    catch (std::bad_alloc&)
    {
        return SQL_ERROR;
    }
}

// The wide entry points use the driver manager's encoding and the narrow ones the application's
// character encoding; beyond that choice they share the same code.
SQLRETURN DiagManager::SQLGetDiagRecW(SQLSMALLINT in_recNumber, SQLWCHAR* out_sqlState, SQLINTEGER* out_nativeError,
                                      SQLWCHAR* out_messageText, SQLSMALLINT in_bufferLength,
                                      SQLSMALLINT* out_textLength)
{
    return GetDiagRec(varav_wstring::s_driverManagerEncoding, in_recNumber, out_sqlState, out_nativeError,
                      out_messageText, in_bufferLength, out_textLength);
}

SQLRETURN DiagManager::SQLGetDiagFieldW(SQLSMALLINT in_recNumber, SQLSMALLINT in_diagIdentifier,
                                        SQLPOINTER out_diagInfo, SQLSMALLINT in_bufferLength,
                                        SQLSMALLINT* out_stringLength)
{
    return GetDiagField(varav_wstring::s_driverManagerEncoding, in_recNumber, in_diagIdentifier, out_diagInfo,
                        in_bufferLength, out_stringLength);
}

SQLRETURN DiagManager::SQLGetDiagRec(SQLSMALLINT in_recNumber, SQLCHAR* out_sqlState, SQLINTEGER* out_nativeError,
                                     SQLCHAR* out_messageText, SQLSMALLINT in_bufferLength,
                                     SQLSMALLINT* out_textLength)
{
    return GetDiagRec(varav_wstring::s_appCharEncoding, in_recNumber, out_sqlState, out_nativeError,
                      out_messageText, in_bufferLength, out_textLength);
}

SQLRETURN DiagManager::SQLGetDiagField(SQLSMALLINT in_recNumber, SQLSMALLINT in_diagIdentifier,
                                       SQLPOINTER out_diagInfo, SQLSMALLINT in_bufferLength,
                                       SQLSMALLINT* out_stringLength)
{
    return GetDiagField(varav_wstring::s_appCharEncoding, in_recNumber, in_diagIdentifier, out_diagInfo,
                        in_bufferLength, out_stringLength);
}

// Tells the fields written as text, which need a buffer length and may be cut, from those of fixed
// size. GetField relies on it to refuse unknown identifiers as well.
bool DiagManager::IsStringField(SQLSMALLINT in_diagIdentifier)
{
    switch (in_diagIdentifier)
    {
    case SQL_DIAG_SQLSTATE:
    case SQL_DIAG_MESSAGE_TEXT:
    case SQL_DIAG_DYNAMIC_FUNCTION:
    case SQL_DIAG_CLASS_ORIGIN:
    case SQL_DIAG_SUBCLASS_ORIGIN:
    case SQL_DIAG_CONNECTION_NAME:
    case SQL_DIAG_SERVER_NAME:
        return true;
    default:
        return false;
    }
}

// Adds a record to the set in use and returns it, still owned by that set. A pooled record may
// hold its old contents, so the caller must initialize it at once. The caller holds m_lock.
DiagRecord* DiagManager::TakeRecord()
{
    std::vector<std::unique_ptr<DiagRecord>>& records = IsDiverted() ? m_heldRecords : m_records;
    // With an empty set and exactly one pooled record, the two vectors trade places. That
    // allocates nothing, so after a clear a single error can be given its place even when memory
    // is short.
    if (records.empty() && (1 == m_pool.size()))
    {
        records.swap(m_pool);
        return records.back().get();
    }
    if (m_pool.empty())
    {
        // Owned by the local pointer first, so the record is freed if push_back cannot grow the
        // vector.
        std::unique_ptr<DiagRecord> record(new DiagRecord());
        records.push_back(std::move(record));
        return records.back().get();
    }
    // Moved before the pool drops its slot. If growing the vector fails, the record is still in
    // the pool.
    records.push_back(std::move(m_pool.back()));
    m_pool.pop_back();
    return records.back().get();
}

// Leaves io_records empty on every path, which the swaps in SetAside and TakeBackHeld depend on.
// The caller holds m_lock.
void DiagManager::ReturnToPool(std::vector<std::unique_ptr<DiagRecord>>& io_records)
{
    if (io_records.empty())
    {
        return;
    }
    // An empty pool simply takes over the whole vector, without allocating or moving single
    // records.
    if (m_pool.empty())
    {
        m_pool.swap(io_records);
        return;
    }
    // Moves ownership only: a pool of two and a set of three make a pool of five, and the emptied
    // pointers are then cleared away.
    m_pool.insert(m_pool.end(), std::make_move_iterator(io_records.begin()),
                  std::make_move_iterator(io_records.end()));
    io_records.clear();
}

void DiagManager::DoPostError(DiagState in_stateKey, const SQLState& in_sqlState, int in_nativeError,
                              const varav_wstring& in_text, int in_rowNum, int in_colNum)
{
    // The flag is set only after the record is filled, so a failure here does not report an error
    // that was not stored.
    TakeRecord()->InitializeRecord(in_rowNum, in_colNum, in_stateKey, in_sqlState, in_nativeError, in_text);
    (IsDiverted() ? m_heldHasError : m_hasError) = true;
    m_isSorted = false;
}

// Changes only the state key; in_sqlState goes into the record as received. The caller holds
// m_lock.
void DiagManager::DoPostWarning(DiagState in_stateKey, const SQLState& in_sqlState, int in_nativeError,
                                const varav_wstring& in_text, int in_rowNum, int in_colNum)
{
    // An error state posted as a warning ranks and reads its origin as a plain warning.
    const DiagState stateKey = IsErrorState(in_stateKey) ? DIAG_GENERAL_WARNING : in_stateKey;
    TakeRecord()->InitializeRecord(in_rowNum, in_colNum, stateKey, in_sqlState, in_nativeError, in_text);
    (IsDiverted() ? m_heldHasWarning : m_hasWarning) = true;
    m_isSorted = false;
}

SQLState DiagManager::StateFor(DiagState in_stateKey) const
{
    // DIAG_GENERAL_ERROR must itself lie inside the table, or the call below would never end.
    if (!IsKnownState(in_stateKey))
    {
        // Outside the state table: never read past it.
        return StateFor(DIAG_GENERAL_ERROR);
    }
    const SQLState state = StateUtilities::GetODBC3xState(in_stateKey);
    return (SQL_OV_ODBC2 == m_odbcVersion) ? StateUtilities::ConvertODBC3xTo2xState(state) : state;
}

// Finds the text and native code for a warning, in the current locale. The caller holds m_lock, as
// the cached texts and m_locale are read here.
void DiagManager::LoadMessage(const varav_wstring& in_msgKey, int in_componentId,
                              const std::vector<varav_wstring>* in_msgParams, varav_wstring& out_text,
                              int& out_nativeError)
{
    // The common truncation warning is answered from the text SetLocale loaded. Both component and
    // key must match, since another component may use the same key for its own text.
    if ((ODBC_COMPONENT_ID == in_componentId) && (in_msgKey == varav_wstring(TRUNCATION_WARNING_KEY)))
    {
        out_text = m_truncationText;
        out_nativeError = m_truncationNativeError;
        return;
    }
    if (nullptr == m_messageSource.Get())
    {
        out_text = in_msgKey;
        out_nativeError = -1;
        return;
    }
    // An empty parameter list is treated as none, so both kinds of caller reach the plain lookup.
    if ((nullptr != in_msgParams) && !in_msgParams->empty())
    {
        m_messageSource->LoadMessage(m_locale, in_msgKey, in_componentId, *in_msgParams, out_text, out_nativeError);
    }
    else
    {
        m_messageSource->LoadMessage(m_locale, in_msgKey, in_componentId, out_text, out_nativeError);
    }
}

// Sorting waits until a record is read, so a run of posts costs one sort. A post after a read
// clears m_isSorted, and record 1 may then be a different record than before. Only the current set
// is sorted.
void DiagManager::SortIfNeeded()
{
    if (m_isSorted)
    {
        return;
    }
    if (1 < m_records.size())
    {
        // Ranks are refreshed in a pass of their own, so that they stay fixed while the sort
        // compares records.
        for (std::unique_ptr<DiagRecord>& record : m_records)
        {
            record->UpdateRank();
        }
        // Stable, so records equal in row and rank are read in the order they were posted.
        std::stable_sort(m_records.begin(), m_records.end(),
                         [](const std::unique_ptr<DiagRecord>& in_left, const std::unique_ptr<DiagRecord>& in_right)
                         { return DiagRecord::RecordCompare(in_left.get(), in_right.get()); });
    }
    m_isSorted = true;
}

// The identifiers listed here must be those GetField answers without a record, because
// GetDiagField skips the record number check for them.
bool DiagManager::IsHeaderField(SQLSMALLINT in_diagIdentifier) const
{
    switch (in_diagIdentifier)
    {
    case SQL_DIAG_NUMBER:
    case SQL_DIAG_ROW_COUNT:
    case SQL_DIAG_DYNAMIC_FUNCTION:
    case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
    case SQL_DIAG_CURSOR_ROW_COUNT:
        return true;
    default:
        return false;
    }
}

// Writes one field and returns whether its text was cut. Fixed-size fields return early and use
// neither in_bufferLength nor out_stringLength. The caller holds m_lock and, for a record field,
// has checked the record number.
bool DiagManager::GetField(EncodingType in_encoding, SQLSMALLINT in_recNumber, SQLSMALLINT in_diagIdentifier,
                           SQLPOINTER out_diagInfo, SQLLEN in_bufferLength, bool in_isLengthInBytes,
                           SQLSMALLINT* out_stringLength)
{
    // Fixed-size fields are let through, as a negative length means nothing to them.
    if (IsStringField(in_diagIdentifier) && (in_bufferLength < 0))
    {
        throw ErrorException(DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID, varav_wstring(L"NoBinaryDiagFields"), -1, -1);
    }
    varav_wstring text;
    switch (in_diagIdentifier)
    {
    case SQL_DIAG_NUMBER:
        // The integer types differ between fields, so they must not be unified: counts of rows are
        // SQLLEN, which has 64 bits on 64-bit platforms, while this one is SQLINTEGER.
        Store<SQLINTEGER>(out_diagInfo, static_cast<SQLINTEGER>(m_records.size()));
        return false;
    case SQL_DIAG_ROW_COUNT:
        Store<SQLLEN>(out_diagInfo, m_header.GetRowCount());
        return false;
    case SQL_DIAG_CURSOR_ROW_COUNT:
        Store<SQLLEN>(out_diagInfo, m_header.GetCursorRowCount());
        return false;
    case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
        Store<SQLINTEGER>(out_diagInfo, m_header.GetDynamicFunctionCode());
        return false;
    case SQL_DIAG_DYNAMIC_FUNCTION:
        text = varav_wstring(m_header.GetDynamicFunction());
        break;
    default:
    {
        // Unknown identifiers must be refused here, because the default case of the inner switch
        // would otherwise answer them with the server name.
        if (!IsStringField(in_diagIdentifier) && (SQL_DIAG_NATIVE != in_diagIdentifier) &&
            (SQL_DIAG_ROW_NUMBER != in_diagIdentifier) && (SQL_DIAG_COLUMN_NUMBER != in_diagIdentifier))
        {
            throw ErrorException(DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID, varav_wstring(L"InvalidDiagIdent"),
                                 std::vector<varav_wstring>{NumberConverter::ConvertInt16ToWString(in_diagIdentifier)},
                                 -1, -1);
        }
        // Must precede the indexing, since sorting changes which record a number refers to.
        SortIfNeeded();
        // Record numbers start at 1, so record 1 is at index 0.
        const DiagRecord& record = *m_records.at(static_cast<size_t>(in_recNumber - 1));
        switch (in_diagIdentifier)
        {
        case SQL_DIAG_NATIVE:
            Store<SQLINTEGER>(out_diagInfo, record.GetNativeErrorCode());
            return false;
        case SQL_DIAG_ROW_NUMBER:
            Store<SQLLEN>(out_diagInfo, record.GetRowNumber());
            return false;
        case SQL_DIAG_COLUMN_NUMBER:
            Store<SQLINTEGER>(out_diagInfo, record.GetColumnNumber());
            return false;
        case SQL_DIAG_SQLSTATE:
            // A state is five ASCII characters, so each can be widened by itself without an
            // encoding conversion.
            text = varav_wstring(std::wstring(record.GetSQLState().c_str(), record.GetSQLState().c_str() + 5));
            break;
        case SQL_DIAG_MESSAGE_TEXT:
            text = record.GetMessageText();
            break;
        case SQL_DIAG_CLASS_ORIGIN:
            text = StateUtilities::GetClassOrigin(record.GetSQLState());
            break;
        case SQL_DIAG_SUBCLASS_ORIGIN:
            // Asks by state key where the class origin asks by SQLSTATE, so a custom state gets
            // the subclass origin of the general key it was filed under.
            text = StateUtilities::GetSubclassOrigin(record.GetDiagState());
            break;
        case SQL_DIAG_CONNECTION_NAME:
            text = m_connectionName;
            break;
        // Reached only for SQL_DIAG_SERVER_NAME, as the other text fields have cases of their own
        // and unknown ones were refused above.
        default:
            text = m_serverName;
            break;
        }
        break;
    }
    }
    SQLLEN fullLength = 0;
    // All text fields, of header and record alike, come together here, so encoding, cutting and
    // length are handled in one way.
    bool isTruncated =
        EncodedTextWriter::Write(text, in_encoding, out_diagInfo, in_bufferLength, in_isLengthInBytes, fullLength);
    if (nullptr != out_stringLength)
    {
        *out_stringLength = EncodedTextWriter::ToSmallLength(fullLength, isTruncated);
    }
    return isTruncated;
}

} // namespace ODBC
} // namespace Varav
