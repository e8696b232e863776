/*
 * Keeps a statement's properties in a map from key to AttributeData and checks proposed values
 * against limits that are stored as properties in the same map. The map owns its values:
 * SetProperty takes them over, and they are deleted when replaced or cleared. A limit check first
 * asks DSIStmtProperties which keys hold the limits and then looks those keys up here, where a
 * missing limit means that side is open. The log and the message source come from the parent
 * connection, and custom properties are refused.
 */
#include "DSI/DSIStatement.h"

#include "DSI/DSIException.h"
#include "DSI/DSIStmtProperties.h"
#include "DSI/IConnection.h"
#include "Support/IMessageSource.h"
#include "Support/NumberConverter.h"
#include "Support/SharedPtr.h"

#include <iterator>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// Being marked noreturn lets callers that must return a value end with this call and have no
// return statement.
[[noreturn]] void ThrowWithKeyNumber(const char* in_messageKey, int32_t in_key)
{
    std::vector<varav_wstring> params;
    params.push_back(NumberConverter::ConvertInt32ToWString(in_key));
    throw DSIException(varav_wstring(in_messageKey), params, -1, -1);
}

} // namespace

// The connection must not be null, because GetLog and GetMessageSource use it unchecked. It is
// neither copied nor deleted here, so it has to outlive the statement.
DSIStatement::DSIStatement(IConnection* in_parentConnection, bool in_setDefaults)
    : m_warningListener(nullptr), m_parentConnection(in_parentConnection)
{
    if (in_setDefaults)
    {
        try
        {
            SetDefaultPropertyValuesAndLimitations();
        }
        catch (...)
        {
            // The destructor does not run for an object whose constructor throws, so values
            // already stored must be freed here.
            ClearPropertyValues();
            throw;
        }
    }
}

DSIStatement::~DSIStatement()
{
    ClearPropertyValues();
}

SharedPtr<IMessageSource> DSIStatement::GetMessageSource()
{
    return m_parentConnection->GetMessageSource();
}

IWarningListener* DSIStatement::GetWarningListener()
{
    return m_warningListener;
}

// Only the pointer is stored, and it is not deleted here. Until the first call GetWarningListener
// returns null.
void DSIStatement::RegisterWarningListener(IWarningListener* in_listener)
{
    m_warningListener = in_listener;
}

// The old contents of the target map are deleted first, then every property is copied in. The
// caller owns the copies. Do not pass the statement's own map, since it would be emptied before
// the copying starts.
void DSIStatement::ClonePropertyMap(DSIStmtPropertyKeyValueMap& io_map)
{
    for (DSIStmtPropertyKeyValueMap::value_type& entry : io_map)
    {
        delete entry.second;
    }
    io_map.clear();
    for (const DSIStmtPropertyKeyValueMap::value_type& entry : m_properties)
    {
        AutoPtr<AttributeData> copy(entry.second->Clone());
        io_map.emplace(entry.first, copy.Get());
        // The copy is let go only once the map holds it; if emplace throws, the AutoPtr still
        // frees it.
        copy.Detach();
    }
}

AttributeData* DSIStatement::GetCustomProperty(int32_t in_key)
{
    ThrowWithKeyNumber("CustomPropNotFound", in_key);
}

AttributeType DSIStatement::GetCustomPropertyType(int32_t in_key)
{
    ThrowWithKeyNumber("CustomPropNotFound", in_key);
}

ILogger* DSIStatement::GetLog()
{
    return m_parentConnection->GetLog();
}

// Offers the nearest allowed value as a new object that the caller owns, or null when there is no
// substitute. With limits 10 and 100, a value of 500 gives 100, 5 gives 10 and 50 gives null. A
// key without limit keys throws.
AttributeData* DSIStatement::GetNewSimilarValue(DSIStmtPropertyKey in_key, const AttributeData* in_value)
{
    const DSIStmtPropertyLimitKeys limits = GetLimitKeys(in_key);
    const AttributeData* upper = FindProperty(limits.first);
    const AttributeData* lower = FindProperty(limits.second);
    const SQLULEN value = in_value->GetUIntNativeValue();

    // An upper limit of 0 means there is none, so the default 0 for the query timeout does not cap
    // it.
    if ((nullptr != upper) && (0 != upper->GetUIntNativeValue()))
    {
        if ((nullptr != lower) && (lower->GetUIntNativeValue() == upper->GetUIntNativeValue()))
        {
            return nullptr;
        }
        if (value > upper->GetUIntNativeValue())
        {
            return upper->Clone();
        }
    }
    if ((nullptr != lower) && (value < lower->GetUIntNativeValue()))
    {
        return lower->Clone();
    }
    return nullptr;
}

IConnection* DSIStatement::GetParentConnection()
{
    return m_parentConnection;
}

// The map still owns the result, so the pointer is valid only until the property is set again or
// cleared.
AttributeData* DSIStatement::GetProperty(DSIStmtPropertyKey in_key)
{
    AttributeData* value = FindProperty(in_key);
    if (nullptr == value)
    {
        ThrowWithKeyNumber("DSIStmtPropNotFound", in_key);
    }
    return value;
}

bool DSIStatement::IsCustomProperty(int32_t /* in_key */)
{
    return false;
}

bool DSIStatement::IsValueSupported(DSIStmtPropertyKey in_key, const AttributeData* in_value)
{
    // This key has no row in the limit table, so GetLimitKeys would throw for it.
    if (DSI_STMT_RETRIEVE_DATA == in_key)
    {
        return true;
    }
    const SQLULEN value = in_value->GetUIntNativeValue();
    const DSIStmtPropertyLimitKeys limits = GetLimitKeys(in_key);
    const AttributeData* upper = FindProperty(limits.first);
    const AttributeData* lower = FindProperty(limits.second);

    if ((nullptr != upper) && (0 != upper->GetUIntNativeValue()))
    {
        if ((nullptr != lower) && (lower->GetUIntNativeValue() == upper->GetUIntNativeValue()))
        {
            // Equal limits pin the property to that one value.
            return value == upper->GetUIntNativeValue();
        }
        if (value > upper->GetUIntNativeValue())
        {
            return false;
        }
    }
    if (nullptr != lower)
    {
        // Both limits are inclusive: with 10 and 100 stored, 10 and 100 pass while 9 and 101 do
        // not.
        return lower->GetUIntNativeValue() <= value;
    }
    return true;
}

void DSIStatement::NotifyCursorNameChange(const varav_wstring& /* in_cursorName */) {}

void DSIStatement::SetCustomProperty(int32_t in_key, AttributeData* in_value)
{
    // The value belongs to this method even though it is refused, so it is freed before the throw.
    delete in_value;
    ThrowWithKeyNumber("CustomPropNotFound", in_key);
}

// Takes ownership at once, also when storing fails. The value must not be null, since
// ClonePropertyMap calls Clone on every entry, and must not be the object already stored under
// this key, which is deleted on replacement.
void DSIStatement::SetProperty(DSIStmtPropertyKey in_key, AttributeData* in_value)
{
    AutoPtr<AttributeData> value(in_value);
    DSIStmtPropertyKeyValueMap::iterator found = m_properties.find(in_key);
    if (m_properties.end() == found)
    {
        m_properties.emplace(in_key, value.Get());
        value.Detach();
        return;
    }
    AttributeData* old = found->second;
    // The new value goes in before the old one is deleted, so the map never points at a freed
    // object.
    found->second = value.Detach();
    delete old;
}

void DSIStatement::OnCancel() {}

void DSIStatement::ClearCancel() {}

void DSIStatement::ClearPropertyValues()
{
    for (DSIStmtPropertyKeyValueMap::value_type& entry : m_properties)
    {
        delete entry.second;
    }
    // Emptying the map removes the dangling pointers, so a second call finds nothing to delete.
    m_properties.clear();
}

// Limits that are not set here, such as both for DSI_STMT_MAX_ROWS, are found as null by the
// checks and so leave that side open.
void DSIStatement::SetDefaultPropertyValuesAndLimitations()
{
    SetProperty(DSI_STMT_MAX_LENGTH, AttributeData::MakeNewUIntNativeAttributeData(0));
    SetProperty(DSI_STMT_MAX_ROWS, AttributeData::MakeNewUIntNativeAttributeData(0));
    SetProperty(DSI_STMT_QUERY_TIMEOUT, AttributeData::MakeNewUIntNativeAttributeData(0));
    SetProperty(DSI_STMT_UNMAPPED_4, AttributeData::MakeNewUInt16AttributeData(0));
    SetProperty(DSI_STMT_RETRIEVE_DATA, AttributeData::MakeNewUIntNativeAttributeData(1));
    SetProperty(DSI_STMT_ROWSET_SIZE, AttributeData::MakeNewUIntNativeAttributeData(1));
    SetProperty(DSI_STMT_MAX_LENGTH_UPPER_LIMIT, AttributeData::MakeNewUIntNativeAttributeData(4294967295u));
    SetProperty(DSI_STMT_QUERY_TIMEOUT_UPPER_LIMIT, AttributeData::MakeNewUIntNativeAttributeData(0));
    SetProperty(DSI_STMT_QUERY_TIMEOUT_LOWER_LIMIT, AttributeData::MakeNewUIntNativeAttributeData(0));
}

AttributeData* DSIStatement::FindProperty(DSIStmtPropertyKey in_key)
{
    DSIStmtPropertyKeyValueMap::iterator found = m_properties.find(in_key);
    return (m_properties.end() == found) ? nullptr : found->second;
}

// In the result, first is the key of the upper limit and second that of the lower one; the limit
// values themselves may still be absent from the map.
DSIStmtPropertyLimitKeys DSIStatement::GetLimitKeys(DSIStmtPropertyKey in_key)
{
    DSIStmtPropertyLimitKeys limits;
    if (!DSIStmtProperties::GetInstance().MapDSIStmtPropKeyToDSIStmtPropLimitations(in_key, limits))
    {
        ThrowWithKeyNumber("DSIStmtPropLimitNotFound", in_key);
    }
    return limits;
}

} // namespace DSI
} // namespace Varav
