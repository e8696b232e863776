// A stand-in, inside a query scope, for a value that a lower relational node computes: a
// grouping expression or an aggregate of a grouped query, where it occurs above the aggregation
// (select list, HAVING, ORDER BY). It first stands for the expression itself; once the
// aggregation exists it reads that node's output column, and every column attribute is that
// column's.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEPROXYCOLUMN_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEPROXYCOLUMN_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class AERelationalExpr;
class ETRelationalExpr;

class AEProxyColumn final : public AETerminalExprT<AEValueExpr>
{
public:
    // Joins name parts in the log text.
    static const Support::varav_wstring s_separator;

    // Shares the expression stood for. A null expression or scope, or a column number not below
    // the column count of a given relational expression, throws SEInvalidArgumentException.
    AEProxyColumn(Support::SharedPtr<AEValueExpr> in_referencedExpr, AEQueryScope* in_queryScope,
                  AERelationalExpr* in_relationalExpr = nullptr,
                  uint16_t in_columnNumber = SE_INVALID_COLUMN_NUMBER);

    // Keeps the scope, the relational expression and the column number; the copy stands for no
    // expression and has no execution relation. It keeps a snapshot of the source's type and
    // column description, which it reports until it is given a relational expression.
    AEProxyColumn(const AEProxyColumn& in_other);

    ~AEProxyColumn() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEProxyColumn(*this); }
    AENodeType GetNodeType() const override { return AE_NT_PROXY_COLUMN; }

    // "AEProxyColumn: " and the column: its qualified name, or for an unnamed column the
    // relational expression's log text, " - column #" and the number. Without a relational
    // expression SELogicErrorException.
    Support::varav_wstring GetLogString() const override;

    // The same column number of the same relational expression (by identity) in the same scope;
    // the expressions stood for are not compared.
    bool IsEqual(const AENode* in_other) const override;

    AEProxyColumn* GetAsProxyColumn() override { return this; }
    const AEProxyColumn* GetAsProxyColumn() const override { return this; }

    // The expression stood for (null in a copy).
    virtual AEValueExpr* GetRefVal() const { return m_referencedExpr.Get(); }

    // The column stood for: with a relational expression its column of the number (an invalid
    // number throws SELogicErrorException), else the expression stood for, else null.
    DSI::IColumn* GetColumn() const;

    // Every attribute is the column's (GetColumn); a copy that has neither answers from its
    // snapshot.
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
    Support::SqlTypeMetadata* GetMetadata() override;
    DSI::DSIColumnMetadata* GetColumnMetadata() override;

    AEQueryScope* GetQueryScope() const { return m_queryScope; }

    // The relational node whose output column the proxy reads; null while it stands for its
    // expression. Set by the builder once the aggregation exists and by whoever rebinds a copy.
    AERelationalExpr* GetRelationalExpr() const { return m_relationalExpr; }
    void SetRelationalExpr(AERelationalExpr* in_relationalExpr) { m_relationalExpr = in_relationalExpr; }

    uint16_t GetColumnNumber() const { return m_columnNumber; }
    void SetColumnNumber(uint16_t in_columnNumber) { m_columnNumber = in_columnNumber; }

    // The execution relation that produces the column, set by the materializer.
    ETRelationalExpr* GetExecutionRelationalExpr() const { return m_executionRelationalExpr; }
    void SetExecutionRelationalExpr(ETRelationalExpr* in_relation)
    {
        m_executionRelationalExpr = in_relation;
    }

private:
    AEProxyColumn& operator=(const AEProxyColumn&) = delete;

    // The column, or null when the proxy has none and answers from its own description.
    DSI::IColumn* Target() const;

    AEQueryScope* m_queryScope;
    ETRelationalExpr* m_executionRelationalExpr;
    Support::SharedPtr<AEValueExpr> m_referencedExpr;
    AERelationalExpr* m_relationalExpr;
    uint16_t m_columnNumber;
};

} // namespace SQLEngine
} // namespace Varav

#endif
