// UNION and UNION ALL. Its output columns are its own: position by position, the type the data
// engine's coercion handler gives for the two operands' columns, or else the engine's union
// type (a NULL literal, which the engine types as a wide character string, takes the other
// side's type where that refuses to unite with it), and a description named after the left
// column. The columns are fixed when the node is built or copied.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEUNION_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEUNION_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AETree/Relational/AESetOperation.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ICoercionHandler;

class AEUnion final : public AESetOperation
{
public:
    // Takes both operands over (a null one throws SEInvalidArgumentException), keeps the
    // handler (not owned; may be null, then the engine alone decides) and builds the result
    // columns from the left operand's column count. A position whose types neither the handler
    // nor the engine can unite throws "IncompatibleUnionColumnTypes" with the two columns'
    // table-qualified names; the operands are released.
    AEUnion(ICoercionHandler* in_handler, Support::AutoPtr<AERelationalExpr> in_left,
            Support::AutoPtr<AERelationalExpr> in_right, bool in_isAllOptPresent);

    // Clones both operands; the result columns are copies of the source's, with the same
    // handler.
    AEUnion(const AEUnion& in_other);

    ~AEUnion() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEUnion(*this); }
    AENodeType GetNodeType() const override { return AE_NT_UNION; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEUnion"); }

    AEUnion* GetAsUnion() override { return this; }
    const AEUnion* GetAsUnion() const override { return this; }

    // The result columns; a position past the end throws SEInvalidArgumentException.
    uint16_t GetColumnCount() const override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    ICoercionHandler* GetCoercionHandler() const { return m_handler; }

    // Derives the result columns' types again from the operands' as they are now (a parameter
    // in a select list takes the type of its bound value when the statement runs), into the
    // same column objects; true when a type changed. Operands that no longer unite keep the
    // types before.
    bool UpdateMetadata();

private:
    AEUnion& operator=(const AEUnion&) = delete;

    void InitializeMetadata();

    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    ICoercionHandler* m_handler;
};

} // namespace SQLEngine
} // namespace Varav

#endif
