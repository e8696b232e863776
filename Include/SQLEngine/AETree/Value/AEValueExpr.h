// The base of every value node of the algebra tree. A value expression is at once a node and
// the column it produces: it describes its SQL type and its column (names, nullability,
// collation), so select lists and sub-queries hand their expressions out as columns. Value
// expressions are shared between parents through a count of their own.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEVALUEEXPR_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEVALUEEXPR_H

#include "DSI/Client/IColumn.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}

namespace SQLEngine
{

class AEAggrFunction;
class AECoalesce;
class AEColumn;
class AECountStarAggrFunction;
class AECustomAggregateFn;
class AECustomScalarFn;
class AEDefault;
class AEIntervalLiteral;
class AELiteral;
class AENullIf;
class AEParameter;
class AEProxyColumn;
class AEScalarFn;
class AESearchedCase;
class AESearchedWhenClause;
class AESimpleCase;
class AESimpleWhenClause;
class DSIExtDataEngineContext;
class ETValueExpr;

class AEValueExpr : public AENode, public DSI::IColumn
{
public:
    ~AEValueExpr() override;

    bool IsValueExpr() const override { return true; }
    AEValueExpr* GetAsValueExpr() override { return this; }
    const AEValueExpr* GetAsValueExpr() const override { return this; }

    virtual bool IsBinaryValueExpr() const { return false; }
    virtual AEValueExpr* GetAsBinaryValueExpr();
    virtual const AEValueExpr* GetAsBinaryValueExpr() const;
    virtual bool IsUnaryValueExpr() const { return false; }
    virtual AEValueExpr* GetAsUnaryValueExpr();
    virtual const AEValueExpr* GetAsUnaryValueExpr() const;

    // The column this expression produces.
    void GetLabel(Support::varav_wstring& out_label) override;
    void GetName(Support::varav_wstring& out_name) override;
    void GetTableName(Support::varav_wstring& out_name) override;
    void GetCatalogName(Support::varav_wstring& out_name) override;
    void GetSchemaName(Support::varav_wstring& out_name) override;
    int32_t GetUpdatable() override;
    int32_t GetSearchable() override;
    uint32_t GetColumnSize() override;
    bool IsAutoUnique() override;
    bool IsCaseSensitive() override;
    int32_t IsNullable() override;
    bool IsUnnamed() override;
    bool IsSortable() override;
    int32_t GetCollatingCoercibility() override;
    Support::SharedPtr<DSI::ICollation> GetCollation() override;
    void LogColumn(Support::ILogger* in_log) override;

    // Throw SEInvalidOperationException while the node has none.
    Support::SqlTypeMetadata* GetMetadata() override;
    DSI::DSIColumnMetadata* GetColumnMetadata() override;

    // Derives the type again from the operands' current types; true when the node did.
    virtual bool UpdateMetadata(DSIExtDataEngineContext* in_context);

    // The casts to the concrete value nodes: the node itself in the class named, a thrown
    // SEInvalidOperationException everywhere else.
    virtual AEAggrFunction* GetAsAggrFunction();
    virtual const AEAggrFunction* GetAsAggrFunction() const;
    virtual AECoalesce* GetAsCoalesce();
    virtual const AECoalesce* GetAsCoalesce() const;
    virtual AEColumn* GetAsColumn();
    virtual const AEColumn* GetAsColumn() const;
    virtual AECountStarAggrFunction* GetAsCountStarAggrFunction();
    virtual const AECountStarAggrFunction* GetAsCountStarAggrFunction() const;
    virtual AEDefault* GetAsDefault();
    virtual const AEDefault* GetAsDefault() const;
    virtual AELiteral* GetAsLiteral();
    virtual const AELiteral* GetAsLiteral() const;
    virtual AEIntervalLiteral* GetAsIntervalLiteral();
    virtual const AEIntervalLiteral* GetAsIntervalLiteral() const;
    virtual AENullIf* GetAsNullIf();
    virtual const AENullIf* GetAsNullIf() const;
    virtual AEParameter* GetAsParameter();
    virtual const AEParameter* GetAsParameter() const;
    virtual AEProxyColumn* GetAsProxyColumn();
    virtual const AEProxyColumn* GetAsProxyColumn() const;
    virtual AESearchedCase* GetAsSearchedCase();
    virtual const AESearchedCase* GetAsSearchedCase() const;
    virtual AESearchedWhenClause* GetAsSearchedWhenClause();
    virtual const AESearchedWhenClause* GetAsSearchedWhenClause() const;
    virtual AESimpleCase* GetAsSimpleCase();
    virtual const AESimpleCase* GetAsSimpleCase() const;
    virtual AESimpleWhenClause* GetAsSimpleWhenClause();
    virtual const AESimpleWhenClause* GetAsSimpleWhenClause() const;
    virtual AECustomAggregateFn* GetAsCustomAggregateFn();
    virtual const AECustomAggregateFn* GetAsCustomAggregateFn() const;
    virtual AECustomScalarFn* GetAsCustomScalarFn();
    virtual const AECustomScalarFn* GetAsCustomScalarFn() const;
    virtual AEScalarFn* GetAsScalarFn();
    virtual const AEScalarFn* GetAsScalarFn() const;

    // Shared holders.
    void Retain() { ++m_refCount; }
    void Release();
    int32_t GetRefCount() const { return m_refCount; }

    // The node's own qualified name, from its name getters.
    void GetQColName(AEQColumnName& out_name);

    // Whether a column reference written in a query names this expression: the column name and
    // every part the reference gives must agree.
    bool MatchName(const AEQColumnName& in_name, bool in_isCaseSensitive);

    // Sets the name and the label and makes the column named.
    void SetName(const Support::varav_wstring& in_name);

    bool IsDynamicParameterExpr() const { return m_isDynamicParameterExpr; }

    // Sets the flag on this node and every value node below it.
    void SetDynamicParameterExpr(bool in_isDynamicParameterExpr);

    ETValueExpr* GetMaterializedExpr() const { return m_materializedExpr; }
    void SetMaterializedExpr(ETValueExpr* in_expr) { m_materializedExpr = in_expr; }

protected:
    AEValueExpr();

    AEValueExpr(const AEValueExpr& in_other);

    // Replaces the type; the node owns the new one.
    void SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata);

    // The column description, made on first use: most values of a statement (the numbers of a
    // long IN list) are never asked for theirs.
    DSI::DSIColumnMetadata& ColumnMetadata()
    {
        return m_columnMetadata.IsNull() ? MakeColumnMetadata() : *m_columnMetadata;
    }

    // A constant takes the collation of what it meets: its collating coercibility is 0.
    void SetCoercibleConstant();

    void SetDynamicParameterFlag(bool in_isDynamicParameterExpr)
    {
        m_isDynamicParameterExpr = in_isDynamicParameterExpr;
    }

private:
    AEValueExpr& operator=(const AEValueExpr&) = delete;

    // The default description, with the coercibility SetCoercibleConstant asked for.
    DSI::DSIColumnMetadata& MakeColumnMetadata();

    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    // Null until ColumnMetadata first makes it.
    Support::AutoPtr<DSI::DSIColumnMetadata> m_columnMetadata;
    bool m_isCoercibleConstant;
    bool m_isDynamicParameterExpr;
    int32_t m_refCount;
    ETValueExpr* m_materializedExpr;
};

} // namespace SQLEngine
} // namespace Varav

#endif
