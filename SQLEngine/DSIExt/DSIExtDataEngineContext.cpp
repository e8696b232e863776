/*
 * Keeps what a statement's preparation works from: property copies, options derived from them, the
 * parameter lists and the map from type names to SQL types. Data engine properties are copied
 * together in the constructor, while connection and statement properties are copied on first
 * request and keep that value afterwards. Parameters are added to the lists one by one and can
 * later be cut down to those still in a statement's tree. The type names are read at the first
 * lookup and shared through the data engine.
 */
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// A 32-bit integer property of whichever integer width the connection stores it in.
int64_t ReadIntegerProperty(const AttributeData& in_value)
{
    // The result is 64 bits wide so that an unsigned 32-bit value above 2147483647 stays positive.
    switch (in_value.GetType())
    {
    case ATTR_INT16:
        return in_value.GetInt16Value();
    case ATTR_UINT16:
        return in_value.GetUInt16Value();
    case ATTR_INT32:
        return in_value.GetInt32Value();
    case ATTR_UINT32:
        return in_value.GetUInt32Value();
    case ATTR_INT_NATIVE:
        return in_value.GetIntNativeValue();
    case ATTR_UINT_NATIVE:
        return static_cast<int64_t>(in_value.GetUIntNativeValue());
    default:
        return in_value.GetInt32Value();
    }
}

varav_wstring EmptyText()
{
    return varav_wstring(std::wstring());
}

// Answers from the snapshot when the key is there, and otherwise stores a clone of the source's
// value and returns the clone. The returned pointer belongs to the snapshot, and a later change at
// the source is not seen. A null answer is not stored, so a property the source lacks is asked for
// again next time.
template <class K, class Source>
AttributeData* SnapshotProperty(AutoValueMap<K, AttributeData>& io_snapshot, K in_key, Source* in_source)
{
    typename AutoValueMap<K, AttributeData>::iterator found = io_snapshot.find(in_key);
    if (found != io_snapshot.end())
    {
        return found->second;
    }
    AttributeData* value = in_source->GetProperty(in_key);
    if (nullptr != value)
    {
        // The AutoPtr holds the clone until the map has taken it; if Insert throws, the clone is
        // still released.
        AutoPtr<AttributeData> copy(value->Clone());
        io_snapshot.Insert(in_key, copy.Get());
        copy.Detach();
        // Every later request gets the copy, as this one would have.
        return io_snapshot.find(in_key)->second;
    }
    return value;
}

} // namespace

DSIExtDataEngineContext::DSIExtDataEngineContext(IStatement* in_statement, DSIExtSqlDataEngine* in_dataEngine)
    : m_dataEngine(in_dataEngine), m_warningListener(nullptr), m_statement(in_statement),
      m_isDriverUnicode(false), m_isEmptyStringNull(false),
      m_maxComputedValueSize(DSIEXT_DEFAULT_MAX_COMPUTED_VALUE_SIZE)
{
    // Both pointers are checked before the first GetProperty call, which follows the statement to
    // its connection.
    if ((nullptr == in_statement) || (nullptr == in_dataEngine))
    {
        SETHROW_INVALID_ARG();
    }
    AttributeData* catalogName = GetProperty(DSI_CONN_CATALOG_NAME);
    if ((nullptr != catalogName) && (ATTR_WSTRING == catalogName->GetType()) &&
        (varav_wstring(L"Y") == catalogName->GetWStringValue()))
    {
        // The result is dropped on purpose: the call puts the current catalog into the snapshot
        // now, so this context keeps it even if the connection's catalog changes later.
        GetProperty(DSI_CONN_CURRENT_CATALOG);
    }
    // With the whole map copied here, a lookup by engine key needs only m_dataEngineProperties and
    // can treat a missing key as an error.
    for (const auto& entry : in_dataEngine->GetPropertyMap())
    {
        AutoPtr<AttributeData> copy(entry.second->Clone());
        m_dataEngineProperties.Insert(entry.first, copy.Get());
        copy.Detach();
    }
    m_warningListener = in_statement->GetWarningListener();
    AttributeData* ansiApp = GetProperty(DSI_CONN_ANSI_APP);
    // A missing property gives false; only a stored 0 marks the driver as Unicode.
    m_isDriverUnicode = (nullptr != ansiApp) && (0 == ReadIntegerProperty(*ansiApp));
    DSIExtDataEnginePropertyMap::const_iterator emptyIsNull =
        m_dataEngineProperties.find(DSIEXT_DE_EMPTY_STRING_IS_NULL);
    // The type is tested before the string is read, so a missing property or one of another type
    // leaves the option off.
    m_isEmptyStringNull = (emptyIsNull != m_dataEngineProperties.end()) &&
                          (ATTR_WSTRING == emptyIsNull->second->GetType()) &&
                          emptyIsNull->second->GetWStringValue().IsEqual(varav_wstring(L"Y"), false);
    DSIExtDataEnginePropertyMap::const_iterator valueSize =
        m_dataEngineProperties.find(DSIEXT_DE_MAX_COMPUTED_VALUE_SIZE);
    if ((valueSize != m_dataEngineProperties.end()) && (ATTR_UINT32 == valueSize->second->GetType()))
    {
        // The limit must fit a signed 32-bit integer. Zero and larger values become INT32_MAX: 0
        // and 3000000000 both give 2147483647, while 4096 is kept. A missing property, or one not
        // stored as ATTR_UINT32, leaves the default set above.
        const uint32_t bound = valueSize->second->GetUInt32Value();
        const uint32_t largest = static_cast<uint32_t>(INT32_MAX);
        m_maxComputedValueSize = ((0 == bound) || (bound > largest)) ? largest : bound;
    }
    m_customBehaviorProvider = in_dataEngine->CreateCustomBehaviorProvider();
    // The engine may supply no provider, so code that uses m_customBehaviorProvider has to allow
    // for null.
    if (!m_customBehaviorProvider.IsNull())
    {
        m_customBehaviorProvider->InitializeCoercionHandler();
        m_customBehaviorProvider->InitializeCellComparatorFactory();
        m_customBehaviorProvider->InitializeFunctorFactory();
        m_customBehaviorProvider->InitializeColumnFactory(in_dataEngine);
    }
}

DSIExtDataEngineContext::~DSIExtDataEngineContext() {}

AttributeData* DSIExtDataEngineContext::GetProperty(DSIConnPropertyKey in_key)
{
    return SnapshotProperty(m_connProperties, in_key, m_statement->GetParentConnection());
}

// Without the property the answer is false.
bool DSIExtDataEngineContext::AreCursorsInsensitive()
{
    const AttributeData* sensitivity = GetProperty(DSI_CONN_CURSOR_SENSITIVITY);
    return (nullptr != sensitivity) && (SQL_INSENSITIVE == ReadIntegerProperty(*sensitivity));
}

AttributeData* DSIExtDataEngineContext::GetProperty(DSIStmtPropertyKey in_key)
{
    return SnapshotProperty(m_stmtProperties, in_key, m_statement);
}

// Unlike the connection and statement overloads, this one throws for a missing key and does not
// return null.
AttributeData* DSIExtDataEngineContext::GetProperty(DSIExtDataEnginePropertyKey in_key)
{
    DSIExtDataEnginePropertyMap::const_iterator found = m_dataEngineProperties.find(in_key);
    if (found == m_dataEngineProperties.end())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_DATA_ENGINE_PROP),
                                  {NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_key))});
    }
    return found->second;
}

// Each parameter goes into m_parameters and into exactly one of the other two lists. The choice is
// made here once; a later change of UseDefaultValue does not move it.
void DSIExtDataEngineContext::AddParameter(AEParameter* in_parameter)
{
    m_parameters.push_back(in_parameter);
    if (in_parameter->UseDefaultValue())
    {
        m_defaultParameters.push_back(in_parameter);
    }
    else
    {
        m_nonDefaultParameters.push_back(in_parameter);
    }
}

// The lists hold plain pointers and delete nothing.
void DSIExtDataEngineContext::ClearParameters()
{
    m_parameters.clear();
    m_nonDefaultParameters.clear();
    m_defaultParameters.clear();
}

// Collects the parameters that the tree still contains, then filters the three lists against that
// set. The survivors keep their order, and a parameter found only in the tree is not added.
void DSIExtDataEngineContext::RetainParametersOf(AEStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG();
    }
    // Only the nodes of the tree are read: an entry of a dropped copy is compared, never
    // followed. A TOP holds its count beside its children.
    std::set<const AEParameter*> inTree;
    // This is a work list of subtrees. The count expression of a TOP is added as a root of its
    // own, so a parameter in TOP (?) is found, as is one in a TOP nested inside such an
    // expression.
    std::vector<AENode*> roots(1, in_statement);
    while (!roots.empty())
    {
        AENode* root = roots.back();
        roots.pop_back();
        for (AETreeWalker walker(root); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_PARAMETER == node->GetNodeType())
            {
                inTree.insert(node->GetAsValueExpr()->GetAsParameter());
            }
            else if ((AE_NT_TOP == node->GetNodeType()) &&
                     (nullptr != node->GetAsRelationalExpr()->GetAsTop()->GetValueExpr()))
            {
                roots.push_back(node->GetAsRelationalExpr()->GetAsTop()->GetValueExpr());
            }
        }
    }
    for (std::vector<AEParameter*>* list : {&m_parameters, &m_nonDefaultParameters, &m_defaultParameters})
    {
        // Each list starts with a fresh copy of the set. Erase returns 1 for the first match and 0
        // after that, so a list of A, B, A with only A in the tree becomes just A.
        std::set<const AEParameter*> unseen = inTree;
        std::vector<AEParameter*> kept;
        for (AEParameter* parameter : *list)
        {
            if (0 != unseen.erase(parameter))
            {
                kept.push_back(parameter);
            }
        }
        list->swap(kept);
    }
}

const std::vector<AETable*>& DSIExtDataEngineContext::GetReferencedTables(AEStatement* in_statement) const
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG();
    }
    return in_statement->GetReferencedTables();
}

// The flag goes to the relation that the column itself names. A null statement throws in
// GetReferencedTables before anything is marked.
void DSIExtDataEngineContext::SetDataNeededAll(AEStatement* in_statement)
{
    for (AETable* table : GetReferencedTables(in_statement))
    {
        for (AEColumn* column : table->GetReferencedColumns())
        {
            column->GetNamedRelationalExpr()->SetDataNeeded(column->GetColumnNum(), true);
        }
    }
}

// Returns 0 when the name is not listed. The map is loaded on the first call, so that call can
// also fail with whatever error reading the metadata raises.
int16_t DSIExtDataEngineContext::GetSqlTypeForTypeName(const varav_wstring& in_typeName)
{
    if (nullptr == m_typeNames)
    {
        LoadTypeNames();
    }
    TypeNameMap::const_iterator found = m_typeNames->find(in_typeName);
    // The map's own key matching finds the entry and IsEqual then confirms it; a name that passes
    // only the first test counts as unknown.
    if (found == m_typeNames->end() || !found->first.IsEqual(in_typeName, false))
    {
        return 0;
    }
    return found->second;
}

void DSIExtDataEngineContext::LoadTypeNames()
{
    // Read once per data engine: every CAST of every prepare asks.
    m_typeNames = m_dataEngine->GetTypeNames();
    if (nullptr != m_typeNames)
    {
        return;
    }
    std::shared_ptr<TypeNameMap> typeNames = std::make_shared<TypeNameMap>();
    std::vector<Variant> arguments(1, Variant(int16_t(0)));
    // No escape character and no identifier quote.
    AutoPtr<IResult> result(
        m_dataEngine->MakeNewMetadataResult(TYPE_INFO_METADATA, arguments, EmptyText(), EmptyText(), false));
    IColumns* columns = result->GetSelectColumns();
    AutoPtr<SqlData> name =
        SqlDataFactory::GetInstance().CreateNewSqlData(columns->GetColumn(0)->GetMetadata());
    AutoPtr<SqlData> type =
        SqlDataFactory::GetInstance().CreateNewSqlData(columns->GetColumn(1)->GetMetadata());
    // Only the name and the type are read, so the other columns are switched off: with 19 columns,
    // indexes 0 and 1 get true and 2 to 18 get false.
    for (uint16_t column = 0; column < columns->GetColumnCount(); ++column)
    {
        result->SetDataNeeded(column, column < 2);
    }
    while (result->Move(DSI_DIR_NEXT, 0))
    {
        result->RetrieveData(0, name.Get(), 0, -1);
        result->RetrieveData(1, type.Get(), 0, -1);
        // A row without a name or a type cannot be mapped, and its buffers must not be read.
        if (name->IsNull() || type->IsNull())
        {
            continue;
        }
        // The name is built from the buffer's length and the column's encoding, so it does not
        // depend on a terminator.
        const varav_wstring typeName(static_cast<const unsigned char*>(name->GetBuffer()),
                                     static_cast<int>(name->GetLength()), name->GetMetadata()->GetEncoding());
        int16_t sqlType = 0;
        // Exactly two bytes are copied, so the type column must hold a 16-bit integer. Using
        // memcpy makes no demand on the buffer's alignment.
        std::memcpy(&sqlType, type->GetBuffer(), sizeof(sqlType));
        // The first row of a name wins.
        typeNames->insert(std::make_pair(typeName, sqlType));
    }
    // The map is published only after the last row. If reading throws earlier, m_typeNames is
    // still null and the next lookup loads again; otherwise later contexts get this map from the
    // engine.
    m_dataEngine->KeepTypeNames(typeNames);
    m_typeNames = std::move(typeNames);
}

} // namespace SQLEngine
} // namespace Varav
