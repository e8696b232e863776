/*
 * Holds the key/value settings of one connection and works out which are still missing before it
 * can be made. Settings come from a connection string or from a DSN with user and password, are
 * topped up from the DSN's ini entries, and are then offered to the data store, whose response is
 * split into settled values, required requests and optional requests. m_settings is what the data
 * store is given, while m_output holds the text the result string is built from. UpdateSettings,
 * or its dialog variant, has to run before AddAdditionalSettings and the missing-settings getters,
 * as merging a response is what fills m_required and m_optional.
 */
#include "ODBC/ConnectionSettings.h"

#include "ODBC/ConnectionSettingParser.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ODBCIniReader.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/ConnectionSetting.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

const char UID_KEY[] = "UID";
const char PWD_KEY[] = "PWD";
const char DSN_KEY[] = "DSN";
const char DRIVER_KEY[] = "DRIVER";

// Values that must never leave the driver in an output string: the passwords, and any key
// that names one (ending in "PWD" or holding "PASSWORD", such as a key store's).
const char* const SECRET_SUFFIX = "PWD";
const char* const SECRET_PART = "PASSWORD";

} // namespace

// Starts in the cleared state, in which RemoveExceptDSNOrDriver does nothing.
ConnectionSettings::ConnectionSettings() : m_isCleared(true), m_isDriverFirst(true) {}

ConnectionSettings::ConnectionSettings(const varav_wstring& in_connectionString)
    : m_isCleared(true), m_isDriverFirst(true)
{
    LoadSettings(in_connectionString);
}

// The order of the steps decides precedence: the arguments go in first, and MergeMapContents
// inserts only keys not yet present, so an ini entry UID=bob loses to an in_uid of "amy". m_output
// stays empty here, as there is no connection string to take its text from.
ConnectionSettings::ConnectionSettings(const varav_wstring& in_dsn, const varav_wstring& in_uid,
                                       const varav_wstring& in_pwd)
    : m_isCleared(true), m_isDriverFirst(false)
{
    m_settings[varav_wstring(DSN_KEY)] = Variant(in_dsn.IsNull() ? varav_wstring("") : in_dsn);
    // Null and empty differ: a null user is left out, so the DSN's own entry can supply it,
    // whereas an empty one is stored and keeps the DSN's entry out. The password follows the same
    // rule.
    if (!in_uid.IsNull())
    {
        m_settings[varav_wstring(UID_KEY)] = Variant(in_uid);
    }
    if (!in_pwd.IsNull())
    {
        m_settings[varav_wstring(PWD_KEY)] = Variant(in_pwd);
    }
    DSI::DSIConnSettingsMap entries;
    ODBCIniReader::GetKeyValuePairs(true, in_dsn, entries);
    MergeMapContents(entries);
    m_isCleared = false;
}

// The request maps own their ConnectionSetting objects through raw pointers, so the objects are
// cloned; with copied pointers both destructors would delete the same objects.
ConnectionSettings::ConnectionSettings(const ConnectionSettings& in_other)
    : m_settings(in_other.m_settings), m_output(in_other.m_output), m_isCleared(in_other.m_isCleared),
      m_isDriverFirst(in_other.m_isDriverFirst)
{
    CopyRequestMap(in_other.m_required, m_required);
    CopyRequestMap(in_other.m_optional, m_optional);
}

ConnectionSettings& ConnectionSettings::operator=(const ConnectionSettings& in_other)
{
    // Without this test, assigning an object to itself would delete its requests and then copy
    // from the emptied maps.
    if (this != &in_other)
    {
        m_settings = in_other.m_settings;
        m_output = in_other.m_output;
        m_isCleared = in_other.m_isCleared;
        m_isDriverFirst = in_other.m_isDriverFirst;
        ClearRequestMap(m_required);
        ClearRequestMap(m_optional);
        CopyRequestMap(in_other.m_required, m_required);
        CopyRequestMap(in_other.m_optional, m_optional);
    }
    return *this;
}

ConnectionSettings::~ConnectionSettings()
{
    ClearRequestMap(m_required);
    ClearRequestMap(m_optional);
}

// Deletes the owned objects and empties the map, so a second call on the same map finds nothing to
// delete. The exception handlers below depend on that.
void ConnectionSettings::ClearRequestMap(DSI::DSIConnSettingRequestMap& io_map)
{
    for (DSI::DSIConnSettingRequestMap::value_type& entry : io_map)
    {
        delete entry.second;
    }
    io_map.clear();
}

// Adds a clone of each request to out_to. A key already in out_to would have its pointer
// overwritten without a delete, so the maps passed in must not share keys. Callers keep to this by
// starting from empty maps, and MergeMapContents puts a key in either m_required or m_optional,
// not both.
void ConnectionSettings::CopyRequestMap(const DSI::DSIConnSettingRequestMap& in_from,
                                        DSI::DSIConnSettingRequestMap& out_to)
{
    for (const DSI::DSIConnSettingRequestMap::value_type& entry : in_from)
    {
        ConnectionSetting* copy = new ConnectionSetting(*entry.second);
        try
        {
            // Creating the map node can throw, and until the assignment is done nobody but this
            // block owns the copy.
            out_to[entry.first] = copy;
        }
        catch (...)
        {
            delete copy;
            throw;
        }
    }
}

// Works on an upper-cased copy, so "keystorePwd" matches by its ending and "Trust_Password_File"
// by its middle, while "PwdHint" matches neither. A null key counts as not secret.
bool ConnectionSettings::IsSecretKey(const varav_wstring& in_key)
{
    if (in_key.IsNull())
    {
        return false;
    }
    varav_wstring key = in_key;
    key.ToUpper();
    const varav_wstring suffix(SECRET_SUFFIX);
    const int keyLength = key.GetLength();
    const int suffixLength = suffix.GetLength();
    // The length test runs first so that the start offset cannot go negative: for the key "ID" it
    // would be 2 - 3 = -1.
    const bool endsWithPwd =
        (keyLength >= suffixLength) && (0 == key.Compare(suffix, keyLength - suffixLength, suffixLength));
    return endsWithPwd || (0 <= key.Find(varav_wstring(SECRET_PART)));
}

// Replaces all settings with those of the string. When the parser reports that the driver does not
// come first, the string must name a DSN, whose ini entries then fill in the keys the string left
// out. ClearAllSettings sets m_isCleared and only the last line resets it, so a string without a
// DSN, or a parser that throws, leaves the object marked as cleared.
void ConnectionSettings::LoadSettings(const varav_wstring& in_connectionString)
{
    ClearAllSettings();
    m_output.clear();
    m_isDriverFirst =
        ConnectionSettingParser::ParseConnectionString(in_connectionString, m_settings, m_output);
    if (!m_isDriverFirst)
    {
        DSI::DSIConnSettingsMap::const_iterator dsn = m_settings.find(varav_wstring(DSN_KEY));
        if (m_settings.end() == dsn)
        {
            throw ODBCInternalException(L"InvalidConnStr");
        }
        DSI::DSIConnSettingsMap entries;
        ODBCIniReader::GetKeyValuePairs(true, dsn->second.GetWStringValue(), entries);
        MergeMapContents(entries);
    }
    m_isCleared = false;
}

// Goes back to the bare DRIVER or DSN setting by reloading from a one-entry string such as
// "DSN=Sales". The DSN's ini entries are read afresh, and values merged since then drop out of
// m_settings, while m_output keeps its entries. Nothing happens if m_output lacks the key.
void ConnectionSettings::RemoveExceptDSNOrDriver()
{
    if (m_isCleared)
    {
        return;
    }
    const varav_wstring key(m_isDriverFirst ? DRIVER_KEY : DSN_KEY);
    DSI::DSIConnSettingsMap::const_iterator found = m_output.find(key);
    if (m_output.end() == found)
    {
        return;
    }
    // LoadSettings clears m_output, so its entries are saved here and put back afterwards; insert
    // leaves the reloaded DSN or DRIVER entry in place.
    DSI::DSIConnSettingsMap output = m_output;
    LoadSettings(key + varav_wstring("=") + found->second.GetWStringValue());
    for (const DSI::DSIConnSettingsMap::value_type& entry : output)
    {
        m_output.insert(entry);
    }
}

void ConnectionSettings::RemoveUidPwdSettings()
{
    m_settings.erase(varav_wstring(UID_KEY));
    m_settings.erase(varav_wstring(PWD_KEY));
    m_output.erase(varav_wstring(UID_KEY));
    m_output.erase(varav_wstring(PWD_KEY));
    // The open requests go as well, so the missing-settings getters name nothing until the next
    // UpdateSettings.
    ClearRequiredAndOptionalSettings();
}

// Accepts further settings that answer the requests left open by an earlier response. The string
// is parsed into local maps and checked before anything is stored, so a refused string leaves the
// settings unchanged. As insert keeps existing values, this can add a key but not change one. The
// request maps stay as they are until the next response is merged.
bool ConnectionSettings::AddAdditionalSettings(DiagManager& io_diagnostics,
                                               const varav_wstring& in_connectionString)
{
    DSI::DSIConnSettingsMap settings;
    DSI::DSIConnSettingsMap raw;
    ConnectionSettingParser::ParseConnectionString(in_connectionString, settings, raw);
    if (!CheckRequestCSMap(io_diagnostics, settings))
    {
        return false;
    }
    for (const DSI::DSIConnSettingsMap::value_type& entry : settings)
    {
        m_settings.insert(entry);
    }
    for (const DSI::DSIConnSettingsMap::value_type& entry : raw)
    {
        m_output.insert(entry);
    }
    return true;
}

// Names the keys that the request gave a value for but the response does not mark as processed, in
// the form "{[UID] [PWD]}". The result is empty when there are none. An unprocessed key that the
// request did not contain is not listed.
varav_wstring ConnectionSettings::CollectUnsettled(const DSI::DSIConnSettingsMap& in_request,
                                                   const DSI::DSIConnSettingRequestMap& in_response)
{
    varav_wstring collected("");
    for (const DSI::DSIConnSettingRequestMap::value_type& entry : in_response)
    {
        if (!entry.second->IsProcessed() && (in_request.end() != in_request.find(entry.first)))
        {
            if (0 < collected.GetLength())
            {
                collected += varav_wstring(" ");
            }
            collected += varav_wstring("[") + entry.first + varav_wstring("]");
        }
    }
    return (0 == collected.GetLength()) ? collected : varav_wstring("{") + collected + varav_wstring("}");
}

// Offers the settings to the data store and merges its answer. A supplied value that comes back
// unprocessed raises an error before the merge, so the settings and requests stay as they were.
void ConnectionSettings::UpdateSettings(DSI::IConnection& in_connection)
{
    DSI::DSIConnSettingRequestMap response;
    try
    {
        in_connection.UpdateConnectionSettings(m_settings, response);
        const varav_wstring unsettled = CollectUnsettled(m_settings, response);
        if (0 < unsettled.GetLength())
        {
            throw ErrorException(DIAG_UNABLE_TO_ESTABLISH_CONN, 1, L"UnableToEstConn", {unsettled});
        }
        // The merge empties the response whether it succeeds or throws, so the handler below
        // cannot delete the same objects again.
        MergeMapContents(response);
    }
    catch (...)
    {
        ClearRequestMap(response);
        throw;
    }
}

// Repeats the dialog until the data store no longer requires anything: the accepted values are
// sent to it, and its answer becomes the next prompt. All of this runs on local copies, so a
// cancelled dialog, which returns SQL_NO_DATA, leaves the stored settings and requests alone. Only
// the final UpdateSettingsWithMaps writes to them.
int ConnectionSettings::UpdateSettingsWithDialog(DSI::IConnection& in_connection, void* in_parentWindow,
                                                 unsigned short in_completionMode)
{
    DSI::DSIConnSettingsMap values = m_settings;
    DSI::DSIConnSettingRequestMap prompt;
    try
    {
        CopyRequestMap(m_required, prompt);
        CopyRequestMap(m_optional, prompt);
        const DSI::PromptType type =
            (SQL_DRIVER_COMPLETE_REQUIRED == in_completionMode) ? DSI::PROMPT_COMPLETE : DSI::PROMPT_NONE;
        for (;;)
        {
            const bool isAccepted = in_connection.PromptDialog(prompt, values, in_parentWindow, type);
            // The same map receives the next answer, so the requests just shown are freed before
            // the data store fills it again.
            ClearRequestMap(prompt);
            if (!isAccepted)
            {
                return SQL_NO_DATA;
            }
            in_connection.UpdateConnectionSettings(values, prompt);
            if (0 < CollectUnsettled(values, prompt).GetLength())
            {
                throw ODBCInternalException(L"DataSourceDidNotGiveProperResp");
            }
            bool isRequired = false;
            for (const DSI::DSIConnSettingRequestMap::value_type& entry : prompt)
            {
                // One required entry is enough for another round; optional entries alone end the
                // loop and are kept by the final merge.
                isRequired = isRequired || entry.second->IsRequired();
            }
            if (!isRequired)
            {
                break;
            }
        }
        UpdateSettingsWithMaps(values, prompt);
    }
    catch (...)
    {
        ClearRequestMap(prompt);
        throw;
    }
    return SQL_SUCCESS;
}

// The response is merged first and the dialog's values are written over it, so where both name a
// key the dialog's value stays. m_output gets the value as FormatAttrValue renders it, since that
// text goes into a connection string.
void ConnectionSettings::UpdateSettingsWithMaps(const DSI::DSIConnSettingsMap& in_values,
                                                DSI::DSIConnSettingRequestMap& io_response)
{
    MergeMapContents(io_response);
    for (const DSI::DSIConnSettingsMap::value_type& entry : in_values)
    {
        m_settings[entry.first] = entry.second;
        m_output[entry.first] =
            Variant(ConnectionSettingParser::FormatAttrValue(entry.second.GetWStringValue()));
    }
}

void ConnectionSettings::MergeMapContents(const DSI::DSIConnSettingsMap& in_settings)
{
    for (const DSI::DSIConnSettingsMap::value_type& entry : in_settings)
    {
        // insert skips a key that is already present, which is what lets explicit values win over
        // ini entries.
        m_settings.insert(entry);
    }
}

// Replaces the previous requests with those of the response and takes over its settled values. An
// entry that is optional or required becomes a request, and one flagged as both counts as
// optional; any other entry settles its key with its first value, overwriting an earlier one, or
// is ignored if it has no values. io_response is empty afterwards, even when an exception passes
// through.
void ConnectionSettings::MergeMapContents(DSI::DSIConnSettingRequestMap& io_response)
{
    ClearRequiredAndOptionalSettings();
    try
    {
        for (DSI::DSIConnSettingRequestMap::value_type& entry : io_response)
        {
            ConnectionSetting& setting = *entry.second;
            if (setting.IsOptional() || setting.IsRequired())
            {
                DSI::DSIConnSettingRequestMap& target = setting.IsOptional() ? m_optional : m_required;
                ConnectionSetting* copy = new ConnectionSetting(setting);
                DSI::DSIConnSettingRequestMap::iterator old = target.find(entry.first);
                if (target.end() != old)
                {
                    delete old->second;
                    old->second = copy;
                }
                else
                {
                    try
                    {
                        target[entry.first] = copy;
                    }
                    catch (...)
                    {
                        delete copy;
                        throw;
                    }
                }
            }
            else if (!setting.GetValues().empty())
            {
                const Variant& value = setting.GetValues().front();
                m_settings[entry.first] = value;
                m_output[entry.first] =
                    Variant(ConnectionSettingParser::FormatAttrValue(value.GetWStringValue()));
            }
        }
    }
    catch (...)
    {
        ClearRequestMap(io_response);
        throw;
    }
    ClearRequestMap(io_response);
}

// Tells whether the request answers the open requests. With UID and PWD required, "UID=amy" alone
// is refused; with both given, each further key must be among the optional ones. Values must be
// allowed ones in either case. An unknown key is the one refusal that posts a warning, and an
// empty request is refused even if nothing is required.
bool ConnectionSettings::CheckRequestCSMap(DiagManager& io_diagnostics,
                                           const DSI::DSIConnSettingsMap& in_request) const
{
    if (in_request.empty())
    {
        return false;
    }
    DSI::DSIConnSettingsMap copy = in_request;
    const varav_wstring anyValue("?");
    // True when in_value is one the setting allows (any, when its first value is "?").
    auto isAllowed = [&anyValue](const ConnectionSetting& in_setting, const varav_wstring& in_value)
    {
        // A setting that lists no values allows none, and "?" works as a wildcard only in first
        // place.
        const std::vector<Variant>& allowed = in_setting.GetValues();
        if (!allowed.empty() && (allowed.front().GetWStringValue() == anyValue))
        {
            return true;
        }
        for (const Variant& candidate : allowed)
        {
            if (candidate.GetWStringValue() == in_value)
            {
                return true;
            }
        }
        return false;
    };
    for (const DSI::DSIConnSettingRequestMap::value_type& entry : m_required)
    {
        DSI::DSIConnSettingsMap::iterator supplied = copy.find(entry.first);
        if ((copy.end() == supplied) || !isAllowed(*entry.second, supplied->second.GetWStringValue()))
        {
            return false;
        }
        // Matched keys are struck off, so the second loop sees just the keys that were not
        // required.
        copy.erase(supplied);
    }
    while (!copy.empty())
    {
        DSI::DSIConnSettingsMap::iterator first = copy.begin();
        DSI::DSIConnSettingRequestMap::const_iterator optional = m_optional.find(first->first);
        if (m_optional.end() == optional)
        {
            io_diagnostics.PostWarning(DIAG_INVALID_CONN_STR_ATTR, 1, L"InvalidConnStrAttr", -1, -1);
            return false;
        }
        if (!isAllowed(*optional->second, first->second.GetWStringValue()))
        {
            return false;
        }
        copy.erase(first);
    }
    return true;
}

// Returns true with the whole connection string once nothing is required, otherwise false with the
// settings still asked for. Optional requests alone do not make it false.
bool ConnectionSettings::GetResultConnectionString(varav_wstring& out_text) const
{
    if (m_required.empty())
    {
        out_text = RetrieveWholeConnectionString();
        return true;
    }
    out_text = RetrieveUnknownsAsConnectionString();
    return false;
}

varav_wstring ConnectionSettings::RetrieveWholeConnectionString() const
{
    // An application that reconnects with this text supplies its password again.
    DSI::DSIConnSettingsMap shown;
    for (const DSI::DSIConnSettingsMap::value_type& entry : m_output)
    {
        if (!IsSecretKey(entry.first))
        {
            shown.insert(entry);
        }
    }
    return ConnectionSettingParser::BuildConnectionString(shown, m_isDriverFirst);
}

varav_wstring ConnectionSettings::RetrieveUnknownsAsConnectionString() const
{
    if (m_required.empty() && m_optional.empty())
    {
        return varav_wstring("");
    }
    return ConnectionSettingParser::BuildConnectionString(m_required) +
           ConnectionSettingParser::BuildConnectionString(m_optional);
}

// Looks at the required requests only, so a UID or PWD that is merely optional is not reported.
varav_wstring ConnectionSettings::GetMissingCredentialsAsString() const
{
    const bool needsUid = (m_required.end() != m_required.find(varav_wstring(UID_KEY)));
    const bool needsPwd = (m_required.end() != m_required.find(varav_wstring(PWD_KEY)));
    if (needsUid && needsPwd)
    {
        return varav_wstring("{[UID] [PWD]}");
    }
    if (needsUid)
    {
        return varav_wstring("{[UID]}");
    }
    if (needsPwd)
    {
        return varav_wstring("{[PWD]}");
    }
    return varav_wstring("");
}

// Yields "{}" when nothing is required, unlike GetMissingCredentialsAsString, which returns an
// empty string when it has nothing to name.
varav_wstring ConnectionSettings::GetMissingRequiredSettingsAsString() const
{
    varav_wstring text("{");
    bool isFirst = true;
    for (const DSI::DSIConnSettingRequestMap::value_type& entry : m_required)
    {
        if (!isFirst)
        {
            text += varav_wstring(" ");
        }
        isFirst = false;
        text += varav_wstring("[") + entry.first + varav_wstring("]");
    }
    return text + varav_wstring("}");
}

void ConnectionSettings::ClearRequiredAndOptionalSettings()
{
    ClearRequestMap(m_required);
    ClearRequestMap(m_optional);
}

// Leaves m_output alone; LoadSettings, which needs it empty, clears it separately.
void ConnectionSettings::ClearAllSettings()
{
    ClearRequiredAndOptionalSettings();
    m_settings.clear();
    m_isCleared = true;
}

} // namespace ODBC
} // namespace Varav
