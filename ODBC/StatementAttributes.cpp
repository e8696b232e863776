/*
 * Keeps the attributes of one ODBC statement and routes each read or write to the place that holds
 * its value. A table entry found by StatementAttributesInfo names that place: a descriptor header
 * field, a descriptor handle, the data store's statement, or the local map m_values; numbers the
 * table lacks are offered to the store as custom properties. The constructor seeds the values from
 * table defaults and from what the connection carries. SetAttribute checks a value before storing
 * it, and may answer with a substitute and a warning. Originals displaced by a store substitution
 * wait in m_saved until RevertToSavedSettings puts them back. The entry points that read or write
 * attributes take m_lock, while helpers such as SetDSIAttribute rely on their caller holding it.
 */
#include "ODBC/StatementAttributes.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"
#include "DSI/DSIStmtProperties.h"
#include "ODBC/Attributes.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/CInterfaceUtilities.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/Statement.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <sqlext.h>

#include <cstring>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// Being noreturn, a call can stand as the last act of a failed check, and the code after it may
// rely on that check having passed.
[[noreturn]] void Throw(DiagState in_state, const wchar_t* in_key)
{
    throw ErrorException(in_state, ODBC_COMPONENT_ID, in_key);
}

// The attribute number travels as a message parameter, so a request for attribute 30000 is
// reported with the text "30000".
[[noreturn]] void ThrowUnknown(SQLINTEGER in_attribute)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(std::to_wstring(in_attribute).c_str()));
    throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, ODBC_COMPONENT_ID, L"InvalidAttrIdent", params);
}

// A property of the data store's connection; null where there is no connection or the store does
// not know the property.
const AttributeData* ConnectionProperty(Connection& in_connection, DSI::DSIConnPropertyKey in_key)
{
    DSI::IConnection* connection = in_connection.GetDSIConnection();
    if (nullptr == connection)
    {
        return nullptr;
    }
    try
    {
        return connection->GetProperty(in_key);
    }
    catch (ErrorException&)
    {
        return nullptr;
    }
}

// Whether the data store's connection describes parameters itself.
bool IsAutoIpdSupported(Connection& in_connection)
{
    // A connection without the property, or one that answers in another type, counts as not
    // describing parameters, so automatic population stays off by default.
    const AttributeData* value = ConnectionProperty(in_connection, DSI::DSI_CONN_AUTO_IPD);
    return (nullptr != value) && ((ATTR_UINT32 == value->GetType()) || (ATTR_UINT16 == value->GetType())) &&
           (1 == value->GetUInt32Value());
}

// Whether the data store runs statements asynchronously at all (SQL_ASYNC_MODE not
// SQL_AM_NONE).
bool IsAsyncModeSupported()
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    if (nullptr == driver)
    {
        return false;
    }
    try
    {
        const AttributeData* mode = driver->GetProperty(DSI::DSI_ASYNC_MODE);
        if (nullptr == mode)
        {
            return false;
        }
        // Drivers may hold the mode in different integer types, so the getter is picked by the
        // type the value itself reports.
        switch (mode->GetType())
        {
        case ATTR_UINT16:
            return SQL_AM_NONE != mode->GetUInt16Value();
        case ATTR_INT16:
            return SQL_AM_NONE != mode->GetInt16Value();
        case ATTR_INT32:
            return SQL_AM_NONE != mode->GetInt32Value();
        default:
            return SQL_AM_NONE != mode->GetUInt32Value();
        }
    }
    catch (ErrorException&)
    {
        // A failed lookup counts as no support, which makes SetAttribute refuse
        // SQL_ASYNC_ENABLE_ON instead of passing this exception on.
        return false;
    }
}

// A number of any integer type as the unsigned native width of statement attributes.
SQLULEN AsNumber(const AttributeData& in_value)
{
    switch (in_value.GetType())
    {
    case ATTR_POINTER:
        return in_value.GetPointerValue();
    case ATTR_INT32:
        return static_cast<SQLULEN>(static_cast<SQLLEN>(in_value.GetInt32Value()));
    case ATTR_UINT32:
        return in_value.GetUInt32Value();
    case ATTR_INT16:
        return static_cast<SQLULEN>(static_cast<SQLLEN>(in_value.GetInt16Value()));
    case ATTR_UINT16:
        return in_value.GetUInt16Value();
    case ATTR_INT_NATIVE:
        return static_cast<SQLULEN>(in_value.GetIntNativeValue());
    case ATTR_UINT_NATIVE:
        return in_value.GetUIntNativeValue();
    default:
        throw ODBCInternalException(L"AttrTypeNotSupported");
    }
}

// Callers pass attributes whose table entry says STMT_ATTR_DSI, so a failed mapping means the
// table and the store's key map disagree. That is raised as an internal error, and the key, unset
// until the mapping succeeds, is not returned.
DSI::DSIStmtPropertyKey DSIKeyOf(SQLINTEGER in_attribute)
{
    DSI::DSIStmtPropertyKey key;
    if (!DSI::DSIStmtProperties::GetInstance().MapStmtAttrKeyToDSIStmtPropKey(in_attribute, key))
    {
        throw ODBCInternalException(L"UnknownAttribute");
    }
    return key;
}

} // namespace

// Walks the whole attribute table once and gives each entry its starting value where that value
// lives. The statement must already be able to hand out its descriptors, because inherited header
// values are written into them here. Inherited values that cannot be used are passed over without
// a diagnostic, unlike in SetAttribute.
StatementAttributes::StatementAttributes(Statement& in_statement, Connection& in_connection)
    : m_statement(in_statement), m_connection(in_connection)
{
    DSI::IStatement* const dsiStatement = GetDSIStatement();
    for (const StatementAttributeInfo* info = StatementAttributesInfo::Begin();
         info != StatementAttributesInfo::End(); ++info)
    {
        if ((STMT_ATTR_HEADER == info->storage) && !info->isPointer)
        {
            // Array sizes and bind types set on the connection start this statement's own
            // descriptors.
            const AttributeData* inherited = in_connection.GetStatementDefault(info->attribute);
            if (nullptr != inherited)
            {
                GetDescriptor(info->descriptor)
                    .SetHeaderValue(info->headerField,
                                    DescValue::Number(static_cast<SQLLEN>(AsNumber(*inherited))));
            }
            continue;
        }
        // What remains besides local and store values are descriptor handles and pointer header
        // fields; these are not inherited and stay as the descriptors have them.
        if ((STMT_ATTR_ODBC != info->storage) && (STMT_ATTR_DSI != info->storage))
        {
            continue;
        }
        if ((STMT_ATTR_DSI == info->storage) && (nullptr != dsiStatement))
        {
            // The store keeps its own defaults unless the connection carries a value the store
            // takes as it is.
            const AttributeData* inherited = in_connection.GetStatementDefault(info->attribute);
            if (nullptr != inherited)
            {
                const DSI::DSIStmtPropertyKey key = DSIKeyOf(info->attribute);
                // The unique_ptr owns the value while the store is asked about it. Only an
                // accepted value is released to SetProperty; a refused one is freed at the end of
                // the block.
                std::unique_ptr<AttributeData> value(
                    AttributeData::MakeNewUIntNativeAttributeData(AsNumber(*inherited)));
                if (dsiStatement->IsValueSupported(key, value.get()))
                {
                    dsiStatement->SetProperty(key, value.release());
                }
            }
            // With a store statement present the value is not copied to m_values, so the store
            // remains the one source that GetValue and GetAttribute read.
            continue;
        }
        // Reached for local attributes, and for store attributes when there is no store statement
        // to hold them.
        SQLULEN value = info->defaultValue;
        if (SQL_ATTR_ENABLE_AUTO_IPD == info->attribute)
        {
            // This default depends on what the connection can do, so it replaces the one from the
            // table, and a value carried by the connection is not consulted.
            value = IsAutoIpdSupported(in_connection) ? SQL_TRUE : SQL_FALSE;
        }
        else if ((SQL_ATTR_ROW_NUMBER != info->attribute) && (SQL_ATTR_ASYNC_ENABLE != info->attribute))
        {
            // A value the connection carries is taken when this statement can use it; the
            // asynchronous mode comes to the statement from the connection separately.
            const AttributeData* inherited = in_connection.GetStatementDefault(info->attribute);
            if (nullptr != inherited)
            {
                const SQLULEN candidate = AsNumber(*inherited);
                // An inherited SQL_CURSOR_STATIC, for example, fails this test and leaves the
                // table default in place; no substitution warning is posted during construction.
                if (IsValueSupported(info->attribute, candidate, AreCursorsInsensitive(in_connection)))
                {
                    value = candidate;
                }
            }
        }
        m_values[info->attribute] = value;
    }
}

StatementAttributes::~StatementAttributes() = default;

// Asked of the statement at each use and not cached. The result can be null, so callers test it
// before going to the store.
DSI::IStatement* StatementAttributes::GetDSIStatement()
{
    return m_statement.GetDSIStatement();
}

// Passes a connection-level change on to this statement through SetAttribute, which takes the lock
// and applies the usual checks. Attributes kept in descriptors are left alone, as are numbers the
// table does not know. A value that can only be substituted still posts its warning on this
// statement.
void StatementAttributes::AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length)
{
    const StatementAttributeInfo* info = StatementAttributesInfo::Find(in_attribute);
    // SQL_ATTR_ASYNC_ENABLE set on the connection holds for every statement on it.
    if ((nullptr == info) || ((STMT_ATTR_ODBC != info->storage) && (STMT_ATTR_DSI != info->storage)))
    {
        return;
    }
    try
    {
        SetAttribute(in_attribute, in_value, in_length);
    }
    catch (ErrorException&)
    {
        // The connection took the value; this statement keeps the one it can use.
    }
}

namespace
{

// The cursor kinds and concurrencies an application may ask for: there is one forward-only,
// read-only cursor, and it answers them all.
struct SubstitutedValue
{
    SQLINTEGER attribute;
    SQLULEN value;
};

// Pairs listed here turn a refusal by IsValueSupported into a warning. A value in neither place,
// such as SQL_SCROLLABLE for SQL_ATTR_CURSOR_SCROLLABLE, is an error.
constexpr SubstitutedValue kSubstitutedValues[] = {
    {SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_KEYSET_DRIVEN}, {SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_DYNAMIC},
    {SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_STATIC},        {SQL_ATTR_CONCURRENCY, SQL_CONCUR_LOCK},
    {SQL_ATTR_CONCURRENCY, SQL_CONCUR_ROWVER},        {SQL_ATTR_CONCURRENCY, SQL_CONCUR_VALUES},
};

} // namespace

// Reads the sensitivity the store's connection reports. A missing property or an unexpected type
// gives false, the cautious answer: SQL_INSENSITIVE is then not promised to the application.
bool StatementAttributes::AreCursorsInsensitive(Connection& in_connection)
{
    const AttributeData* value = ConnectionProperty(in_connection, DSI::DSI_CONN_CURSOR_SENSITIVITY);
    if (nullptr == value)
    {
        return false;
    }
    switch (value->GetType())
    {
    case ATTR_UINT_NATIVE:
        return SQL_INSENSITIVE == value->GetUIntNativeValue();
    case ATTR_UINT32:
        return SQL_INSENSITIVE == value->GetUInt32Value();
    default:
        return false;
    }
}

// Meant to be asked after IsValueSupported has said no. It does not look at the store's
// sensitivity itself, so on its own it would also call SQL_INSENSITIVE substituted where the store
// really offers it.
bool StatementAttributes::IsValueSubstituted(SQLINTEGER in_attribute, SQLULEN in_value)
{
    if ((SQL_ATTR_CURSOR_SENSITIVITY == in_attribute) && (SQL_INSENSITIVE == in_value))
    {
        // Asked of a store whose cursors may see changes: the cursor stays unspecified.
        return true;
    }
    for (const SubstitutedValue& entry : kSubstitutedValues)
    {
        if ((entry.attribute == in_attribute) && (entry.value == in_value))
        {
            return true;
        }
    }
    return false;
}

// Judges values for the constructor and for SetAttribute. Attributes without a case are accepted
// with any value, so a new attribute with a restricted range needs its own case here.
bool StatementAttributes::IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value,
                                           bool in_areCursorsInsensitive)
{
    switch (in_attribute)
    {
    case SQL_ATTR_ASYNC_ENABLE:
        return (SQL_ASYNC_ENABLE_OFF == in_value) || (SQL_ASYNC_ENABLE_ON == in_value);
    case SQL_ATTR_CURSOR_TYPE:
        return SQL_CURSOR_FORWARD_ONLY == in_value;
    case SQL_ATTR_CONCURRENCY:
        return SQL_CONCUR_READ_ONLY == in_value;
    case SQL_ATTR_CURSOR_SENSITIVITY:
        // The default (unspecified) reads back and can be set again; an insensitive cursor only
        // where the store's cursors are.
        return (SQL_UNSPECIFIED == in_value) || (in_areCursorsInsensitive && (SQL_INSENSITIVE == in_value));
    case SQL_ATTR_USE_BOOKMARKS:
        return SQL_UB_OFF == in_value;
    case SQL_ATTR_CURSOR_SCROLLABLE:
        return SQL_NONSCROLLABLE == in_value;
    default:
        return true;
    }
}

// Resolves the descriptor at each call, so a header attribute follows whichever application
// descriptor the statement currently uses. An entry that names no descriptor is an internal error.
Descriptor& StatementAttributes::GetDescriptor(StmtAttrDescriptor in_which)
{
    switch (in_which)
    {
    case STMT_DESC_ARD:
        return m_statement.GetARD();
    case STMT_DESC_APD:
        return m_statement.GetAPD();
    case STMT_DESC_IRD:
        return m_statement.GetIRD();
    case STMT_DESC_IPD:
        return m_statement.GetIPD();
    default:
        throw ODBCInternalException(L"InvalidAttrIdent");
    }
}

// Reads a numeric attribute for use inside the driver, without diagnostics. Unknown attributes
// give 0, and so do those held in descriptors, since these are not entered in m_values;
// GetAttribute is the way to read them.
SQLULEN StatementAttributes::GetValue(SQLINTEGER in_attribute)
{
    CriticalSectionGuard guard(m_lock);
    const StatementAttributeInfo* info = StatementAttributesInfo::Find(in_attribute);
    DSI::IStatement* const dsiStatement = GetDSIStatement();
    if ((nullptr != info) && (STMT_ATTR_DSI == info->storage) && (nullptr != dsiStatement))
    {
        return AsNumber(*dsiStatement->GetProperty(DSIKeyOf(in_attribute)));
    }
    std::map<SQLINTEGER, SQLULEN>::const_iterator found = m_values.find(in_attribute);
    return (m_values.end() == found) ? 0 : found->second;
}

// The table takes precedence: a number it knows is not custom even if the store declares a
// property under the same number.
bool StatementAttributes::IsCustomAttribute(SQLINTEGER in_attribute)
{
    CriticalSectionGuard guard(m_lock);
    DSI::IStatement* const dsiStatement = GetDSIStatement();
    return (nullptr == StatementAttributesInfo::Find(in_attribute)) && (nullptr != dsiStatement) &&
           dsiStatement->IsCustomProperty(in_attribute);
}

// Throws the unknown-attribute error for anything IsCustomAttribute denies, including the standard
// attributes in the table.
AttributeType StatementAttributes::GetCustomAttributeType(SQLINTEGER in_attribute)
{
    if (!IsCustomAttribute(in_attribute))
    {
        ThrowUnknown(in_attribute);
    }
    CriticalSectionGuard guard(m_lock);
    return GetDSIStatement()->GetCustomPropertyType(in_attribute);
}

// Takes no lock of its own; SetDSIAttribute calls it while SetAttribute holds m_lock. Erasing an
// attribute that has nothing saved does nothing.
void StatementAttributes::ForgetSaved(SQLINTEGER in_attribute)
{
    m_saved.erase(in_attribute);
}

// Offers the value to the store in three steps: take it as it is, else ask for a similar one, else
// fail. Called with m_lock held.
void StatementAttributes::SetDSIAttribute(const StatementAttributeInfo& in_info, SQLULEN in_value)
{
    DSI::IStatement* const dsiStatement = GetDSIStatement();
    if (nullptr == dsiStatement)
    {
        // Without a store statement nobody can judge the value, so it is kept unchecked in
        // m_values, where GetValue and GetAttribute look in the same situation.
        m_values[in_info.attribute] = in_value;
        return;
    }
    const DSI::DSIStmtPropertyKey key = DSIKeyOf(in_info.attribute);
    std::unique_ptr<AttributeData> value(AttributeData::MakeNewUIntNativeAttributeData(in_value));
    if (dsiStatement->IsValueSupported(key, value.get()))
    {
        dsiStatement->SetProperty(key, value.release());
        // What the application set stays: a value saved by an earlier substitution must not
        // come back over it when the cursor closes.
        ForgetSaved(in_info.attribute);
        return;
    }
    // For this kind of attribute a near match is not acceptable, so the application gets an error
    // and the value in force stays.
    if (!in_info.isModifiable)
    {
        Throw(DIAG_INVALID_ATTR_VALUE, L"InvalidAttrVal");
    }
    std::unique_ptr<AttributeData> similar(dsiStatement->GetNewSimilarValue(key, value.get()));
    if (nullptr == similar)
    {
        Throw(DIAG_INVALID_ATTR_VALUE, L"InvalidAttrVal");
    }
    // The value in force before the first substitution since the last close is the one to put
    // back: a second substitution must not make the first substitute permanent.
    if (m_saved.end() == m_saved.find(in_info.attribute))
    {
        // A clone is needed because m_saved must own its copy, which outlasts the SetProperty
        // below and is later released to the store by RevertToSavedSettings.
        std::unique_ptr<AttributeData> current(dsiStatement->GetProperty(key)->Clone());
        m_saved[in_info.attribute] = std::move(current);
    }
    m_statement.GetDiagManager().PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_COMPONENT_ID,
                                             L"OptAttrValChangedWarn", -1, -1);
    dsiStatement->SetProperty(key, similar.release());
}

// Puts back the values that substitutions displaced, writing them straight to the store without
// asking IsValueSupported, since they were in force there before. With nothing saved it does
// nothing, even when there is no store statement.
void StatementAttributes::RevertToSavedSettings()
{
    CriticalSectionGuard guard(m_lock);
    std::map<SQLINTEGER, std::unique_ptr<AttributeData>> saved;
    // Swapping empties m_saved before any value is written, so the next substitution saves the
    // then current value afresh. If the loop throws, the entries not yet handed over are freed
    // with the local map.
    saved.swap(m_saved);
    DSI::IStatement* const dsiStatement = GetDSIStatement();
    for (std::pair<const SQLINTEGER, std::unique_ptr<AttributeData>>& entry : saved)
    {
        DSI::DSIStmtPropertyKey key;
        if ((nullptr == dsiStatement) ||
            !DSI::DSIStmtProperties::GetInstance().MapStmtAttrKeyToDSIStmtPropKey(entry.first, key))
        {
            throw ODBCInternalException(L"RevertAttrValueToOrigFailed");
        }
        dsiStatement->SetProperty(key, entry.second.release());
    }
}

// Validates and stores one attribute. The table decides the route; descriptor, handle and store
// attributes leave through the switch, and the checks after it concern values kept in m_values. A
// refusal throws before m_values is touched, so the earlier value stays readable.
void StatementAttributes::SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length,
                                       bool in_isNarrow)
{
    CriticalSectionGuard guard(m_lock);
    // ODBC passes integer attributes in the pointer argument itself, so a request for 10 arrives
    // as the pointer value 10 and is not dereferenced. For pointer, handle and custom attributes
    // this number goes unused.
    const SQLULEN number = reinterpret_cast<SQLULEN>(in_value);
    const StatementAttributeInfo* info = StatementAttributesInfo::Find(in_attribute);
    if (nullptr == info)
    {
        // A driver-specific attribute goes to the data store when it declares it; the store
        // owns the value and its errors pass through.
        DSI::IStatement* const dsiStatement = GetDSIStatement();
        if ((nullptr == dsiStatement) || !dsiStatement->IsCustomProperty(in_attribute))
        {
            ThrowUnknown(in_attribute);
        }
        const AttributeType type = dsiStatement->GetCustomPropertyType(in_attribute);
        // Text from a narrow entry point has to be converted before it can become a wide string
        // attribute; other types are built according to the type the store declares.
        dsiStatement->SetCustomProperty(
            in_attribute,
            ((ATTR_WSTRING == type) && in_isNarrow)
                ? AttributeData::MakeNewWStringAttributeData(
                      CInterfaceUtilities::ReadNarrowText(static_cast<const SQLCHAR*>(in_value), in_length))
                : Attributes::MakeNewAttrData(in_value, type, in_length));
        return;
    }
    // Tested ahead of the switch so that none of the storage branches has to guard against a
    // read-only attribute. Handles get their own diagnostic state.
    if (info->isReadOnly)
    {
        if (STMT_ATTR_HANDLE == info->storage)
        {
            Throw(DIAG_INVALID_USE_OF_AUTO_DESC, L"CannotSetImpDescHandle");
        }
        Throw(DIAG_INVALID_ATTR_OPT_ID, L"CannotSetReadOnlyAttr");
    }
    switch (info->storage)
    {
    case STMT_ATTR_HEADER:
    {
        // Only one member is filled, chosen by isPointer, because the header field is either an
        // application address or a number.
        DescValue value;
        if (info->isPointer)
        {
            value.pointer = in_value;
        }
        else
        {
            value.number = static_cast<SQLLEN>(number);
        }
        GetDescriptor(info->descriptor).SetHeaderValue(info->headerField, value);
        return;
    }
    case STMT_ATTR_HANDLE:
        // The flag is true for the row descriptor; another handle entry that gets this far is
        // treated as the parameter descriptor.
        m_statement.SetAppDescriptor(STMT_DESC_ARD == info->descriptor, static_cast<SQLHDESC>(in_value));
        return;
    case STMT_ATTR_DSI:
        SetDSIAttribute(*info, number);
        return;
    default:
        break;
    }
    // Only switching on needs the capability; SQL_ASYNC_ENABLE_OFF passes even with a driver that
    // has no asynchronous mode. Testing this before the value check gives the application the "not
    // implemented" state, not "invalid value".
    if ((SQL_ATTR_ASYNC_ENABLE == in_attribute) && (SQL_ASYNC_ENABLE_ON == number) && !IsAsyncModeSupported())
    {
        Throw(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, L"SetAsyncEnabNotSupported");
    }
    if ((SQL_ATTR_ENABLE_AUTO_IPD == in_attribute) && (SQL_TRUE == number) &&
        !IsAutoIpdSupported(m_connection))
    {
        Throw(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, L"AutoPopIpdNotSupported");
    }
    if (!IsValueSupported(in_attribute, number, AreCursorsInsensitive(m_connection)))
    {
        if (IsValueSubstituted(in_attribute, number))
        {
            // Only forward-only, read-only cursors exist: the request is answered with the one
            // there is.
            m_statement.GetDiagManager().PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_COMPONENT_ID,
                                                     L"OptAttrValChangedWarn", -1, -1);
            // Returning here leaves m_values as it was: after a request for SQL_CURSOR_STATIC,
            // reading the attribute back still gives the earlier value.
            return;
        }
        Throw(DIAG_INVALID_ATTR_VALUE, L"InvalidAttrVal");
    }
    // The statement keeps its own asynchronous switch, so it has to be told as well as the map;
    // otherwise the value read back and the actual behaviour would differ.
    if (SQL_ATTR_ASYNC_ENABLE == in_attribute)
    {
        m_statement.SetAsyncEnabled(SQL_ASYNC_ENABLE_ON == number);
    }
    m_values[in_attribute] = number;
}

// Writes one attribute to the application's buffer. Custom attributes take the form of their
// stored type; table attributes are written as a pointer or a full SQLULEN. For the latter
// in_bufferLength is not consulted, so the buffer must have room for 8 bytes on a 64-bit build.
// Either output pointer may be null.
void StatementAttributes::GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value,
                                       SQLINTEGER in_bufferLength, SQLINTEGER* out_length, bool in_isNarrow)
{
    CriticalSectionGuard guard(m_lock);
    const StatementAttributeInfo* info = StatementAttributesInfo::Find(in_attribute);
    if (nullptr == info)
    {
        DSI::IStatement* const dsiStatement = GetDSIStatement();
        if ((nullptr == dsiStatement) || !dsiStatement->IsCustomProperty(in_attribute))
        {
            ThrowUnknown(in_attribute);
        }
        // Written in the form of the type the store gives it.
        const AttributeData& value = *dsiStatement->GetCustomProperty(in_attribute);
        if ((ATTR_WSTRING == value.GetType()) && in_isNarrow)
        {
            SQLLEN length = 0;
            const bool isTruncated =
                EncodedTextWriter::Write(value.GetWStringValue(), varav_wstring::s_appCharEncoding, out_value,
                                         in_bufferLength, true, length);
            if (nullptr != out_length)
            {
                *out_length = static_cast<SQLINTEGER>(length);
            }
            // A null buffer is a question about the length only, so nothing counts as lost and no
            // truncation warning is posted.
            if (isTruncated && (nullptr != out_value))
            {
                m_statement.GetDiagManager().PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_COMPONENT_ID,
                                                         L"StrRightTruncWarn", -1, -1);
            }
            return;
        }
        Attributes::ExtractAttrData(&m_statement.GetDiagManager(), value, in_bufferLength, out_value,
                                    out_length);
        return;
    }
    // Both forms are prepared because the storage kind says where the value comes from, while
    // isPointer says afterwards which of the two is written.
    SQLULEN number = 0;
    SQLPOINTER pointer = nullptr;
    switch (info->storage)
    {
    case STMT_ATTR_HEADER:
    {
        DescValue value;
        // Record number 0 goes with header fields, which belong to the descriptor as a whole and
        // not to a column or parameter.
        GetDescriptor(info->descriptor).GetValue(0, info->headerField, value);
        number = static_cast<SQLULEN>(value.number);
        pointer = value.pointer;
        break;
    }
    case STMT_ATTR_HANDLE:
        pointer = GetDescriptor(info->descriptor).GetHandle();
        break;
    case STMT_ATTR_DSI:
    {
        DSI::IStatement* const dsiStatement = GetDSIStatement();
        // Follows the same rule as GetValue: the store answers when it has a statement, and
        // m_values stands in when it has none.
        number = (nullptr == dsiStatement) ? m_values[in_attribute]
                                           : AsNumber(*dsiStatement->GetProperty(DSIKeyOf(in_attribute)));
        break;
    }
    default:
        number = m_values[in_attribute];
        break;
    }
    if (info->isPointer)
    {
        if (nullptr != out_value)
        {
            std::memcpy(out_value, &pointer, sizeof(pointer));
        }
        if (nullptr != out_length)
        {
            *out_length = sizeof(pointer);
        }
        return;
    }
    if (nullptr != out_value)
    {
        // Copying bytes places no alignment demand on the application's buffer, which an
        // assignment through a cast pointer would.
        std::memcpy(out_value, &number, sizeof(number));
    }
    if (nullptr != out_length)
    {
        *out_length = sizeof(number);
    }
}

} // namespace ODBC
} // namespace Varav
