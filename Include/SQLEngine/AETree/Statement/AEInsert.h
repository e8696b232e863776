// INSERT of the rows of a source relation (a VALUES list or a query) into a target table,
// optionally naming the target columns: child 0 the table, child 1 the source and, when the
// statement names target columns, child 2 their list. Built, it has checked the source against
// the target (widths, types, duplicate columns) and given DEFAULT and numeric literal values of
// the inserted rows the target column's type.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEINSERT_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEINSERT_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"

#include <vector>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class DSIExtDataEngineContext;

class AEInsert final : public AEBinaryExprT<AERowCountStatement, AETable, AERelationalExpr,
                                            Support::AutoPtr<AETable>, Support::AutoPtr<AERelationalExpr>>
{
public:
    // Takes the target table, the target columns (an empty list when the statement names none;
    // required), and the source over; the context is not owned. Then types the DEFAULT and
    // literal values of the inserted rows and validates the statement: a source whose width
    // differs from the target columns' throws the SQL error "InvalidNumberInsertValues"
    // (21S01), a value the target column cannot take "IncompatibleInsertType", a column named
    // twice "DuplicateInsertColumn" (42000).
    AEInsert(Support::AutoPtr<AETable> in_table, Support::AutoPtr<AEValueList> in_insertColumns,
             Support::AutoPtr<AERelationalExpr> in_source, DSIExtDataEngineContext* in_context);

    // Clones the children; keeps the context, the validated mark and a known recursion answer.
    AEInsert(const AEInsert& in_other);

    ~AEInsert() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    // A copy rebound to its own relations by the clone validator.
    AENode* Clone() const override;

    AENodeType GetNodeType() const override { return AE_NT_INSERT; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEInsert"); }

    AEInsert* GetAsInsert() override { return this; }
    const AEInsert* GetAsInsert() const override { return this; }

    // 3 when the statement names target columns, else 2.
    uint32_t GetChildCount() const override;

    // 0 the table, 1 the source, 2 the target columns when there are some; any other index
    // throws SEInvalidArgumentException.
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    // The type checks of each position; the width and duplicate checks only until the node
    // was validated once. Then every child is validated.
    void Validate() override;

    AETable* GetTable() const { return GetLeftOperand(); }
    AERelationalExpr* GetSource() const { return GetRightOperand(); }

    // The target columns the statement names, as column references of the table, in
    // statement order; empty when it names none. Still owned by the node; null only between
    // TakeInsertColumns and SetInsertColumns.
    AEValueList* GetInsertColumns() const { return m_insertColumns.Get(); }

    // Installs a list while the node holds none: a null list throws SEInvalidArgumentException,
    // a node that holds one SEInvalidOperationException.
    void SetInsertColumns(Support::AutoPtr<AEValueList> in_insertColumns);

    // Hands the list out; a node without one throws SEInvalidOperationException.
    Support::AutoPtr<AEValueList> TakeInsertColumns();

    DSIExtDataEngineContext* GetDataEngineContext() const { return m_context; }

    // Whether the source reads the data-engine table the rows go into (under any correlation
    // name, at any depth), so that the source rows must all be read before the first row is
    // inserted. Worked out once.
    bool IsRecursive();

    // The source's width against the target columns' ("InvalidNumberInsertValues").
    void ValidateNumberColumns();

    // Gives each DEFAULT of an inserted row the metadata of its target column, and each
    // numeric literal a type that fits it (AESetClause::RetypeLiteral). A row of the inserted
    // values whose width differs from the target columns' throws "InvalidNumberInsertValues"
    // before any value is touched.
    void UpdateDefaultAndLiteralMetadata();

private:
    AEInsert& operator=(const AEInsert&) = delete;

    // The query is built before the INSERT that reads it, so a parameter whose value lands in a
    // target column had nothing to take its type from then: each takes the column's type now,
    // and one that follows it (NULLIF's second argument) or stands beside what passes it on the
    // type its place gives now (AEParameter::TakePlaceTypes); the values and columns above them
    // derive theirs again, as a row of VALUES is typed after its target columns.
    void TypeSelectedParameters();

    // The type of each target column, in the order the source supplies them.
    std::vector<Support::SqlTypeMetadata*> GetTargetTypes();

    // The number of target columns the source must supply.
    uint32_t GetTargetCount();

    Support::AutoPtr<AEValueList> m_insertColumns;
    DSIExtDataEngineContext* m_context;
    bool m_isRecursionKnown;
    bool m_isRecursive;
    bool m_isValidated;
};

} // namespace SQLEngine
} // namespace Varav

#endif
