/*
 * Common base of the value expressions: it stores a type and a column description, answers column
 * questions from them and supplies defaults for derived classes. The type has to be set through
 * SetMetadata or copied before GetMetadata is called, otherwise that call raises an error. The
 * GetAs casts raise errors here, so a cast works only for a class that provides its own version.
 * Nodes are reference counted, and Release deletes a node when its count reaches zero.
 */
#include "SQLEngine/AETree/Value/AEValueExpr.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEVALUEEXPR_SOURCE = "AETree/Value/AEValueExpr";
}

AEValueExpr::AEValueExpr()
    : m_isCoercibleConstant(false), m_isDynamicParameterExpr(false), m_refCount(0),
      m_materializedExpr(nullptr)
{
}

// The copy starts with a count of zero, because holders of the source do not hold the copy, and
// without the source's materialized expression. Type and description are duplicated, so changing
// them on one node does not affect the other.
AEValueExpr::AEValueExpr(const AEValueExpr& in_other)
    : AENode(in_other), DSI::IColumn(in_other), m_isCoercibleConstant(in_other.m_isCoercibleConstant),
      m_isDynamicParameterExpr(in_other.m_isDynamicParameterExpr), m_refCount(0), m_materializedExpr(nullptr)
{
    if (!in_other.m_columnMetadata.IsNull())
    {
        m_columnMetadata.Attach(new DSI::DSIColumnMetadata(*in_other.m_columnMetadata));
    }
    if (!in_other.m_metadata.IsNull())
    {
        m_metadata.Attach(new Support::SqlTypeMetadata(*in_other.m_metadata));
    }
}

// Installs a fresh default description. The constant flag is applied here because
// SetCoercibleConstant may have run before there was a description to write to.
DSI::DSIColumnMetadata& AEValueExpr::MakeColumnMetadata()
{
    Support::AutoPtr<DSI::DSIColumnMetadata> made(new DSI::DSIColumnMetadata());
    if (m_isCoercibleConstant)
    {
        made->m_collatingCoercibility = 0;
    }
    m_columnMetadata = std::move(made);
    return *m_columnMetadata;
}

void AEValueExpr::SetCoercibleConstant()
{
    m_isCoercibleConstant = true;
    // An existing description is corrected at once. Without one the flag is enough, since
    // MakeColumnMetadata reads it later.
    if (!m_columnMetadata.IsNull())
    {
        ColumnMetadata().m_collatingCoercibility = 0;
    }
}

AEValueExpr::~AEValueExpr()
{
    m_columnMetadata.Clear();
    m_metadata.Clear();
}

// The default casts raise an error instead of returning null, so callers have to check the node
// type beforehand; testing the result would be too late.
AEValueExpr* AEValueExpr::GetAsBinaryValueExpr()
{
    SETHROW_INVALID_OPR_IN("GetAsBinaryValueExpr", AEVALUEEXPR_SOURCE);
}

const AEValueExpr* AEValueExpr::GetAsBinaryValueExpr() const
{
    SETHROW_INVALID_OPR_IN("GetAsBinaryValueExpr", AEVALUEEXPR_SOURCE);
}

AEValueExpr* AEValueExpr::GetAsUnaryValueExpr()
{
    SETHROW_INVALID_OPR_IN("GetAsUnaryValueExpr", AEVALUEEXPR_SOURCE);
}

const AEValueExpr* AEValueExpr::GetAsUnaryValueExpr() const
{
    SETHROW_INVALID_OPR_IN("GetAsUnaryValueExpr", AEVALUEEXPR_SOURCE);
}

void AEValueExpr::GetLabel(Support::varav_wstring& out_label)
{
    out_label = ColumnMetadata().m_label;
}

void AEValueExpr::GetName(Support::varav_wstring& out_name)
{
    out_name = ColumnMetadata().m_name;
}

void AEValueExpr::GetTableName(Support::varav_wstring& out_name)
{
    out_name = ColumnMetadata().m_tableName;
}

void AEValueExpr::GetCatalogName(Support::varav_wstring& out_name)
{
    out_name = ColumnMetadata().m_catalogName;
}

void AEValueExpr::GetSchemaName(Support::varav_wstring& out_name)
{
    out_name = ColumnMetadata().m_schemaName;
}

int32_t AEValueExpr::GetUpdatable()
{
    return ColumnMetadata().m_updatable;
}

int32_t AEValueExpr::GetSearchable()
{
    return ColumnMetadata().m_searchable;
}

uint32_t AEValueExpr::GetColumnSize()
{
    // Without a description yet the length is the default description's, 0.
    const uint32_t length = m_columnMetadata.IsNull() ? 0 : m_columnMetadata->m_columnLength;
    // With a type set, the type works out the size from the stored length; without one, the bare
    // length is the answer.
    if (m_metadata.IsNull())
    {
        return length;
    }
    return m_metadata->GetColumnSize(length);
}

bool AEValueExpr::IsAutoUnique()
{
    return ColumnMetadata().m_autoUnique;
}

bool AEValueExpr::IsCaseSensitive()
{
    return ColumnMetadata().m_caseSensitive;
}

int32_t AEValueExpr::IsNullable()
{
    return ColumnMetadata().m_nullable;
}

bool AEValueExpr::IsUnnamed()
{
    return ColumnMetadata().m_unnamed;
}

bool AEValueExpr::IsSortable()
{
    return ColumnMetadata().m_sortable;
}

int32_t AEValueExpr::GetCollatingCoercibility()
{
    return ColumnMetadata().m_collatingCoercibility;
}

Support::SharedPtr<DSI::ICollation> AEValueExpr::GetCollation()
{
    return ColumnMetadata().m_collation;
}

// Meant for an expression that already has a type: the type line calls GetMetadata, which in this
// class raises an error when none is set.
void AEValueExpr::LogColumn(Support::ILogger* in_log)
{
    if (in_log->GetLogLevel() > 5)
    {
        in_log->LogFunctionEntrance("Varav::SQLEngine", "AEValueExpr", "LogColumn");
    }
    Support::varav_wstring name;
    GetName(name);
    in_log->LogTrace("Varav::DSI", "DSIColumn", "LogColumn", "\tName: %s", name.GetAsUTF8().c_str());
    // The temporary UTF-8 string lives until the end of the full call, so the pointer from c_str
    // stays valid while the message is written.
    in_log->LogTrace("Varav::DSI", "DSIColumn", "LogColumn", "\tType: %s",
                     GetMetadata()->GetTypeName().GetAsUTF8().c_str());
}

Support::SqlTypeMetadata* AEValueExpr::GetMetadata()
{
    if (m_metadata.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetMetadata", AEVALUEEXPR_SOURCE);
    }
    return m_metadata.Get();
}

// The pointer leads to the node's own description, so the caller must not delete it, and writing
// through it changes this node.
DSI::DSIColumnMetadata* AEValueExpr::GetColumnMetadata()
{
    return &ColumnMetadata();
}

// The default has nothing to derive and reports false; classes that compute their type from
// children replace it.
bool AEValueExpr::UpdateMetadata(DSIExtDataEngineContext*)
{
    return false;
}

// Generates the const and non-const form of a cast that raises an error. The #NAME operator turns
// the method name into text, so a failed GetAsColumn is reported under that name.
#define AEVALUEEXPR_CAST(TYPE, NAME)                                                                         \
    TYPE* AEValueExpr::NAME()                                                                                \
    {                                                                                                        \
        SETHROW_INVALID_OPR_IN(#NAME, AEVALUEEXPR_SOURCE);                                                   \
    }                                                                                                        \
    const TYPE* AEValueExpr::NAME() const                                                                    \
    {                                                                                                        \
        SETHROW_INVALID_OPR_IN(#NAME, AEVALUEEXPR_SOURCE);                                                   \
    }

AEVALUEEXPR_CAST(AEAggrFunction, GetAsAggrFunction)
AEVALUEEXPR_CAST(AECoalesce, GetAsCoalesce)
AEVALUEEXPR_CAST(AEColumn, GetAsColumn)
AEVALUEEXPR_CAST(AECountStarAggrFunction, GetAsCountStarAggrFunction)
AEVALUEEXPR_CAST(AEDefault, GetAsDefault)
AEVALUEEXPR_CAST(AELiteral, GetAsLiteral)
AEVALUEEXPR_CAST(AEIntervalLiteral, GetAsIntervalLiteral)
AEVALUEEXPR_CAST(AENullIf, GetAsNullIf)
AEVALUEEXPR_CAST(AEParameter, GetAsParameter)
AEVALUEEXPR_CAST(AEProxyColumn, GetAsProxyColumn)
AEVALUEEXPR_CAST(AESearchedCase, GetAsSearchedCase)
AEVALUEEXPR_CAST(AESearchedWhenClause, GetAsSearchedWhenClause)
AEVALUEEXPR_CAST(AESimpleCase, GetAsSimpleCase)
AEVALUEEXPR_CAST(AESimpleWhenClause, GetAsSimpleWhenClause)
AEVALUEEXPR_CAST(AECustomAggregateFn, GetAsCustomAggregateFn)
AEVALUEEXPR_CAST(AECustomScalarFn, GetAsCustomScalarFn)
AEVALUEEXPR_CAST(AEScalarFn, GetAsScalarFn)

#undef AEVALUEEXPR_CAST

void AEValueExpr::Release()
{
    // The object is gone after the delete, so nothing may touch a member past this point.
    if (0 == --m_refCount)
    {
        delete this;
    }
}

void AEValueExpr::GetQColName(AEQColumnName& out_name)
{
    GetName(out_name.m_column);
    GetTableName(out_name.m_qTableName.m_table);
    GetSchemaName(out_name.m_qTableName.m_schema);
    GetCatalogName(out_name.m_qTableName.m_catalog);
}

// Tells whether a possibly qualified reference names this expression. The column names must be
// equal, while table, schema and catalog count only if the reference gives them. For column C of
// table T in schema S, the references C, T.C and S.T.C match, but X.C does not.
bool AEValueExpr::MatchName(const AEQColumnName& in_name, bool in_isCaseSensitive)
{
    AEQColumnName own;
    GetQColName(own);
    // An expression without a name matches nothing, not even a reference whose column name is
    // empty too.
    if (0 == own.m_column.GetLength())
    {
        return false;
    }
    if (!own.m_column.IsEqual(in_name.m_column, in_isCaseSensitive))
    {
        return false;
    }
    // In each pair the requested part comes first and this expression's own part second; the order
    // matters because the length test below looks at the requested one.
    const std::pair<const Support::varav_wstring*, const Support::varav_wstring*> parts[] = {
        {&in_name.m_qTableName.m_table, &own.m_qTableName.m_table},
        {&in_name.m_qTableName.m_schema, &own.m_qTableName.m_schema},
        {&in_name.m_qTableName.m_catalog, &own.m_qTableName.m_catalog},
    };
    for (const auto& part : parts)
    {
        // A part that was requested but is empty on this expression counts as a mismatch, so T.C
        // does not match a column without a table name.
        if ((0 != part.first->GetLength()) && !part.first->IsEqual(*part.second, in_isCaseSensitive))
        {
            return false;
        }
    }
    return true;
}

// The label follows the name, and the unnamed mark is cleared so that the expression no longer
// reports itself as unnamed.
void AEValueExpr::SetName(const Support::varav_wstring& in_name)
{
    ColumnMetadata().m_name = in_name;
    ColumnMetadata().m_label = in_name;
    ColumnMetadata().m_unnamed = false;
}

// Applies the flag to this node and to everything below it, overwriting whatever value the
// descendants had.
void AEValueExpr::SetDynamicParameterExpr(bool in_isDynamicParameterExpr)
{
    // A work list rather than recursion: value trees can be as deep as the parser allows.
    std::vector<AENode*> pending(1, this);
    while (!pending.empty())
    {
        AENode* node = pending.back();
        pending.pop_back();
        // A value list is a container and not a value expression, so it has no flag to set; its
        // children are still visited below.
        if (AE_NT_VALUE_LIST != node->GetNodeType())
        {
            node->GetAsValueExpr()->m_isDynamicParameterExpr = in_isDynamicParameterExpr;
        }
        // Children are pushed last to first so that child 0 is popped first: three children go in
        // as 2, 1, 0 and come out as 0, 1, 2. Counting from the child count down to 1 also keeps
        // the unsigned index from wrapping below zero.
        for (uint32_t i = node->GetChildCount(); i > 0; --i)
        {
            AENode* child = node->GetChild(i - 1);
            if (AE_NT_VALUE_LIST != child->GetNodeType())
            {
                child->GetAsValueExpr();
            }
            pending.push_back(child);
        }
    }
}

// Takes ownership and frees the former type, so pointers obtained earlier from GetMetadata must
// not be used afterwards. Passing null leaves the expression untyped.
void AEValueExpr::SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata)
{
    m_metadata = std::move(in_metadata);
}

} // namespace SQLEngine
} // namespace Varav
