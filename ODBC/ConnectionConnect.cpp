// The connection's connects (SQLConnect, SQLDriverConnect, SQLBrowseConnect) and its disconnect.
#include "ODBC/Connection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDriverProperties.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIEnvProperties.h"
#include "DSI/DSIXmlMessageReader.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/AttributeLogNames.h"
#include "ODBC/ExplicitAppDescriptor.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ConnectionSettings.h"
#include "ODBC/Driver.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/Environment.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ODBCTaskBase.h"
#include "ODBC/ITransactionHost.h"
#include "ODBC/Statement.h"
#include "ODBC/StatementAttributes.h"
#include "ODBC/StatementAttributesInfo.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Variant.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

// Shared last step of the three connects, run once the data source has accepted the settings. The
// flags go first: if a later step throws, the connection still counts as connected, and
// SQLDisconnect can end the session.
void Connection::FinishConnect(const ConnectionSettings& in_settings)
{
    m_isConnected = true;
    m_isNeedData = false;
    // The data source of this connect, whatever an earlier one was.
    const DSI::DSIConnSettingsMap& settings = in_settings.RetrieveAllSettings();
    DSI::DSIConnSettingsMap::const_iterator dsn = settings.find(varav_wstring("DSN"));
    const varav_wstring name = (settings.end() == dsn) ? varav_wstring("") : dsn->second.GetWStringValue();
    // The entry is an owned raw pointer, so the name of an earlier connect is freed before the new
    // one replaces it. A connect without a DSN keyword stores an empty name.
    delete m_info[SQL_DATA_SOURCE_NAME];
    m_info[SQL_DATA_SOURCE_NAME] = AttributeData::MakeNewWStringAttributeData(name);

    // A locale names a folder of message files: one that could leave it is not taken.
    const std::string locale = m_dsiConnection->GetLocale();
    m_diagnostics.SetLocale(DSI::DSIXmlMessageReader::IsSafeLocale(locale) ? locale : std::string());

    // The flag makes this connect turn autocommit off, provided the data source supports
    // transactions. It is cleared below in either case, so a later connect does not apply it
    // again.
    if (m_isDelayedAutocommitOff && IsTransactionsSupported())
    {
        m_dsiConnection->SetProperty(DSI::DSI_CONN_AUTOCOMMIT, AttributeData::MakeNewUInt32AttributeData(0));
    }
    m_isDelayedAutocommitOff = false;
    // Manual commit begins its transaction when the first statement runs.
    AttributeData* autocommit = m_dsiConnection->GetProperty(DSI::DSI_CONN_AUTOCOMMIT);
    // The property is read back after the step above, so the transaction host follows what the
    // data source connection now holds. A missing property counts as autocommit on, and so does a
    // value other than SQL_AUTOCOMMIT_OFF.
    m_transactions->SetAutoCommitEnabled((nullptr == autocommit) ||
                                         (SQL_AUTOCOMMIT_OFF != AsNumber(*autocommit)));
}

// When Connect throws, FinishConnect is not reached and the flags keep their values, so the
// application can simply try again. A further browse step calls the two halves itself, because it
// has to tell a refused login from a failure after it.
void Connection::ConnectWith(const ConnectionSettings& in_settings)
{
    m_dsiConnection->Connect(in_settings.RetrieveAllSettings());
    FinishConnect(in_settings);
}

void Connection::PostTruncation()
{
    m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, L"StrRightTruncWarn", -1, -1);
}

// Writes the connection string that goes back to the application and reports through
// out_isComplete whether the settings suffice to connect. The return value says only whether the
// text was cut; posting the warning is left to the caller, which knows whether the call as a whole
// succeeded.
bool Connection::WriteResult(const ConnectionSettings& in_settings, bool& out_isComplete,
                             EncodingType in_encoding, SQLPOINTER out_text, SQLSMALLINT in_bufferLength,
                             SQLSMALLINT* out_length)
{
    varav_wstring text;
    out_isComplete = in_settings.GetResultConnectionString(text);
    SQLLEN length = 0;
    bool isTruncated = EncodedTextWriter::Write(text, in_encoding, out_text, in_bufferLength, false, length);
    const SQLSMALLINT shortLength = EncodedTextWriter::ToSmallLength(length, isTruncated);
    if (nullptr != out_length)
    {
        *out_length = shortLength;
    }
    // With a null out_text the application asks only for the length: it gets that in out_length,
    // and nothing counts as cut, however long the text is.
    return isTruncated && (nullptr != out_text);
}

SQLRETURN Connection::Connect(const varav_wstring& in_dataSource, const varav_wstring& in_user,
                              const varav_wstring& in_password)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    // A browse dialogue under way blocks this connect as well; SQLDisconnect abandons the dialogue
    // and frees the connection for it.
    if (m_isConnected || m_isNeedData)
    {
        return Fail(m_diagnostics, DIAG_CONN_NAME_IN_USE, L"ConnAlreadyEst");
    }
    try
    {
        // The section ends with the try block, before a catch handler runs, so it spans the
        // settings update and the connect but not the posting of the error.
        CancelableSection section(*this);
        ConnectionSettings settings(in_dataSource, in_user, in_password);
        settings.UpdateSettings(*m_dsiConnection);
        // Asked only after UpdateSettings, when the data source has had its say on the settings.
        // Without this check an incomplete set would reach the data source's Connect.
        if (!settings.IsRequiredUnknownSettingsEmpty())
        {
            Throw(DIAG_UNABLE_TO_ESTABLISH_CONN, L"UnableToEstConn",
                  {settings.GetMissingRequiredSettingsAsString()});
        }
        ConnectWith(settings);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    // An error can be posted without being thrown, so the records are looked at even when no
    // exception came.
    return m_diagnostics.HasErrorPosted() ? SQL_ERROR : m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Connection::SQLDriverConnect(void*, const varav_wstring& in_connectionString,
                                       EncodingType in_encoding, SQLPOINTER out_text,
                                       SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length,
                                       SQLUSMALLINT in_completion)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    if (m_isConnected || m_isNeedData)
    {
        return Fail(m_diagnostics, DIAG_CONN_NAME_IN_USE, L"ConnAlreadyEst");
    }
    // The mode makes no difference to how the connect runs, but a value outside the four that ODBC
    // defines is still an error of the application.
    if ((SQL_DRIVER_NOPROMPT != in_completion) && (SQL_DRIVER_COMPLETE != in_completion) &&
        (SQL_DRIVER_PROMPT != in_completion) && (SQL_DRIVER_COMPLETE_REQUIRED != in_completion))
    {
        return Fail(m_diagnostics, DIAG_INVALID_DRIVER_COMPLETION, L"InvalidDriverCompletion");
    }
    if (in_bufferLength < 0)
    {
        return Fail(m_diagnostics, DIAG_INVALID_STR_OR_BUFFER_LEN, L"InvalidStrOrBuffLen");
    }
    bool isTruncated = false;
    try
    {
        // Thrown inside the try block, so a null string ends as a diagnostic record and SQL_ERROR
        // like the other failures.
        if (in_connectionString.IsNull())
        {
            throw ODBCInternalException(L"InvalidConnStr");
        }
        CancelableSection section(*this);
        ConnectionSettings settings(in_connectionString);
        // There is no dialog on this platform: every completion mode connects with what the
        // string and the data source give, as without a prompt.
        settings.UpdateSettings(*m_dsiConnection);
        if (!settings.IsRequiredUnknownSettingsEmpty())
        {
            const varav_wstring credentials = settings.GetMissingCredentialsAsString();
            // Missing credentials get a record of their own before the general failure is thrown,
            // so the application finds both the login problem and the list of missing settings.
            if (0 < credentials.GetLength())
            {
                m_diagnostics.PostError(DIAG_INVALID_AUTH_SPEC, 1, L"CredentialMissing", {credentials}, -1,
                                        -1);
            }
            Throw(DIAG_UNABLE_TO_ESTABLISH_CONN, L"UnableToEstConn",
                  {settings.GetMissingRequiredSettingsAsString()});
        }
        bool isComplete = false;
        // The result is written before the connect, so the output buffer is filled even if the
        // connect then fails. isComplete is not looked at here, since the required settings were
        // checked just above.
        isTruncated = WriteResult(settings, isComplete, in_encoding, out_text, in_bufferLength, out_length);
        ConnectWith(settings);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    // Held back until the connect has succeeded: a failed connect leaves through the catch above
    // and reports its errors without a truncation warning.
    if (isTruncated)
    {
        PostTruncation();
    }
    if (m_diagnostics.HasErrorPosted())
    {
        return SQL_ERROR;
    }
    return isTruncated ? SQL_SUCCESS_WITH_INFO : m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

// Runs a dialogue over several calls. m_isNeedData tells a first step from a further one, and
// m_browseSettings carries what has been gathered in between. Each SQL_NEED_DATA return leaves
// both set, and a successful connect clears the flag through FinishConnect.
SQLRETURN Connection::SQLBrowseConnect(const varav_wstring& in_connectionString, EncodingType in_encoding,
                                       SQLPOINTER out_text, SQLSMALLINT in_bufferLength,
                                       SQLSMALLINT* out_length)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    // Unlike the other connects, m_isNeedData is no obstacle here: it is the normal state between
    // two steps.
    if (m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_CONN_NAME_IN_USE, L"ConnAlreadyEst");
    }
    if (in_bufferLength < 0)
    {
        return Fail(m_diagnostics, DIAG_INVALID_STR_OR_BUFFER_LEN, L"InvalidStrOrBuffLen");
    }
    bool isComplete = false;
    try
    {
        if (in_connectionString.IsNull())
        {
            throw ODBCInternalException(L"InvalidConnStr");
        }
        CancelableSection section(*this);
        if (!m_isNeedData)
        {
            // The first step: the settings stay with the connection while the dialogue goes on.
            AutoPtr<ConnectionSettings> settings(new ConnectionSettings(in_connectionString));
            settings->UpdateSettings(*m_dsiConnection);
            bool isTruncated =
                WriteResult(*settings, isComplete, in_encoding, out_text, in_bufferLength, out_length);
            // On the first step a cut result also stops the connect, even when the settings are
            // complete, because the application has not seen the whole string. A further step
            // differs: there a complete but cut result still connects and returns
            // SQL_SUCCESS_WITH_INFO.
            if (!isComplete || isTruncated)
            {
                if (isTruncated)
                {
                    PostTruncation();
                }
                m_browseSettings = std::move(settings);
                m_isNeedData = true;
                return SQL_NEED_DATA;
            }
            try
            {
                ConnectWith(*settings);
            }
            catch (ErrorException& e)
            {
                // Only refused credentials keep the dialogue going. Another error goes to the
                // outer catch with m_isNeedData still false, so the next call is a first step
                // again.
                if (DIAG_INVALID_AUTH_SPEC != e.GetStateKey())
                {
                    throw;
                }
                // Wrong credentials: ask for them again.
                m_diagnostics.PostError(e);
                // Without the removal the refused user and password would stay in the settings,
                // and the result written next would not request them. UpdateSettings runs again so
                // that the request matches the reduced settings.
                settings->RemoveUidPwdSettings();
                settings->UpdateSettings(*m_dsiConnection);
                if (WriteResult(*settings, isComplete, in_encoding, out_text, in_bufferLength, out_length))
                {
                    PostTruncation();
                }
                m_browseSettings = std::move(settings);
                m_isNeedData = true;
                return SQL_NEED_DATA;
            }
            return m_diagnostics.HasErrorPosted() ? SQL_ERROR : m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
        }

        // A further step on the settings kept from the earlier ones.
        AutoPtr<ConnectionSettings> copy(m_browseSettings->Clone());
        // Refused additions do not end the dialogue: the current request is written out again and
        // the application may answer once more.
        if (!m_browseSettings->AddAdditionalSettings(m_diagnostics, in_connectionString))
        {
            WriteResult(*m_browseSettings, isComplete, in_encoding, out_text, in_bufferLength, out_length);
            return SQL_NEED_DATA;
        }
        m_browseSettings->UpdateSettings(*m_dsiConnection);
        const bool isTruncated =
            WriteResult(*m_browseSettings, isComplete, in_encoding, out_text, in_bufferLength, out_length);
        if (!isComplete)
        {
            if (isTruncated)
            {
                PostTruncation();
            }
            return SQL_NEED_DATA;
        }
        try
        {
            // FinishConnect stays outside this try block, so only an error of the login itself can
            // roll the settings back.
            m_dsiConnection->Connect(m_browseSettings->RetrieveAllSettings());
        }
        catch (ErrorException& e)
        {
            if (DIAG_INVALID_AUTH_SPEC != e.GetStateKey())
            {
                throw;
            }
            *m_browseSettings = *copy;
            // Written from the restored settings: if this step added UID and PWD and the login was
            // refused, both are gone again and the application sees the request as it stood
            // before.
            const bool isCut = WriteResult(*m_browseSettings, isComplete, in_encoding, out_text,
                                           in_bufferLength, out_length);
            m_diagnostics.PostError(e);
            if (isCut)
            {
                PostTruncation();
            }
            return SQL_NEED_DATA;
        }
        // The settings stay with the connection after a successful browse; SQLDisconnect releases
        // them.
        FinishConnect(*m_browseSettings);
        if (isTruncated)
        {
            PostTruncation();
        }
        if (m_diagnostics.HasErrorPosted())
        {
            return SQL_ERROR;
        }
        return isTruncated ? SQL_SUCCESS_WITH_INFO : m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
}

// Refusals come first and change nothing. Then the statements go, then the session, and last the
// descriptors, which must still be there if the data source fails to disconnect.
SQLRETURN Connection::SQLDisconnect()
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected && !m_isNeedData)
    {
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    // A transaction in progress has to be committed or rolled back by the application;
    // disconnecting does not choose for it.
    if (m_transactions->GetTransactionInProgress())
    {
        return Fail(m_diagnostics, DIAG_INVALID_TRANSACTION_STATE, L"InvalidTransState");
    }
    if (m_isNeedData && !m_isConnected)
    {
        // An unfinished browse-connect: nothing was connected.
        m_isNeedData = false;
        // With the settings dropped and the flag cleared, the next browse call starts a new
        // dialogue.
        m_browseSettings.Clear();
        return SQL_SUCCESS;
    }
    if (!RetireStatementsAndDescriptors())
    {
        // A call runs inside one of the connection's statements or descriptors (on another
        // thread, and it may be waiting for this connection's lock), an asynchronous call still
        // runs, or a statement waits for data: the application waits, finishes or cancels first.
        // Nothing has changed.
        return Fail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, L"FuncSeqErr");
    }
    try
    {
        // Statements are deleted while the session still exists. If Disconnect then throws,
        // m_isConnected stays true, so the application can call SQLDisconnect again.
        DeleteAllStatements();
        m_dsiConnection->Disconnect();
    }
    catch (ErrorException& e)
    {
        // The explicit descriptors stay with the connection, found again.
        SetDescriptorsRetired(false);
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    m_isConnected = false;
    m_isNeedData = false;
    m_browseSettings.Clear();
    // Disconnecting frees every explicit descriptor of the connection too.
    DeleteAllDescriptors();
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

} // namespace ODBC
} // namespace Varav
