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
#include <vector>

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

    // Whether the operands' types as they are now unite at every position: throws
    // "IncompatibleUnionColumnTypes" as the constructor does where they do not, and a column stands
    // in for nothing from then on. The result columns stay as they are.
    void CheckColumnTypes();

    // Whether a column took one operand's type alone, the other's being an INTEGER that stands in
    // for a parameter's type (AEParameter::HasStandInType) with which it does not unite: a
    // parameter that an INSERT's select item gives its target column's type once the statement
    // holds the INSERT. Until CheckColumnTypes finds the types unite, the statement must not run.
    bool IsProvisional() const { return m_isProvisional; }

    // Whether the column at the position holds, from each operand, only the values of parameters
    // whose types stand in (and NULLs).
    bool IsStandInColumn(uint16_t in_column) const;

private:
    AEUnion& operator=(const AEUnion&) = delete;

    // Derives the result columns from the operands' types; with in_allowStandIns, a position
    // where one side stands in for a parameter's type takes the other side's (IsProvisional).
    void InitializeMetadata(bool in_allowStandIns);

    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    ICoercionHandler* m_handler;
    std::vector<bool> m_standInColumns;
    bool m_isProvisional;
};

} // namespace SQLEngine
} // namespace Varav

#endif
