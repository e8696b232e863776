// The statement of a query: it owns the top query operation and describes the columns of the
// result set.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEQUERY_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEQUERY_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AETree/AEQueryOperation.h"
#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace SQLEngine
{

class AEQuery final : public AEUnaryExprT<AEStatement, AEQueryOperation, Support::AutoPtr<AEQueryOperation>>
{
public:
    // Takes the operation over; a null one throws SEInvalidArgumentException.
    explicit AEQuery(Support::AutoPtr<AEQueryOperation> in_operation);

    // Clones the operation; the copy's column references still point into this tree until
    // the copy is checked, which Clone does.
    AEQuery(const AEQuery& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    // A copy whose column references point into the copy; a tree that cannot be rebound that
    // way throws, and nothing of the copy remains.
    AENode* Clone() const override;

    AENodeType GetNodeType() const override { return AE_NT_QUERY; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEQuery"); }

    AEQuery* GetAsQuery() override { return this; }
    const AEQuery* GetAsQuery() const override { return this; }

    // Validates the operation's tree; a query whose operation was taken out throws
    // AEInvalidAetException.
    void Validate() override;

    // One holder per output column of the operation, pointing into the tree. Without an
    // operation it throws SEInvalidOperationException.
    Support::AutoPtr<DSI::DSIResultSetColumns> CreateResultSetColumns();

    // Points the holders of a list that CreateResultSetColumns made at the current columns.
    // Without an operation it throws SEInvalidOperationException.
    void UpdateResultSetColumns(DSI::IColumns* io_columns);
};

} // namespace SQLEngine
} // namespace Varav

#endif
