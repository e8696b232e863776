// The projection: computes its output columns, the values of its projection list in order, from
// the rows of its input. Child 0 is the input, child 1 the projection list.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEPROJECT_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEPROJECT_H

#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEProject final : public AEUnaryRelationalExpr
{
public:
    // Takes the input and then the projection list over; a null one of either throws
    // SEInvalidArgumentException, a list of more than 65535 values "MaxColumnsInSelectExceeded",
    // and whatever was taken is released.
    AEProject(Support::AutoPtr<AERelationalExpr> in_input, Support::AutoPtr<AEValueList> in_projectionList);

    // Clones the input and the projection list, with the copy as their parent.
    AEProject(const AEProject& in_other);

    ~AEProject() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEProject(*this); }
    AENodeType GetNodeType() const override { return AE_NT_PROJECT; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEProject"); }

    // Two children, even while the list is taken out (child 1 is then null).
    uint32_t GetChildCount() const override { return 2; }
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    AEProject* GetAsProject() override { return this; }
    const AEProject* GetAsProject() const override { return this; }

    // The input's columns that the value of the column reads are needed (the value's number is
    // not a column number of the input). A column no longer needed leaves the input as it is:
    // other values may read the same data. A number past the end throws
    // SEInvalidArgumentException.
    void SetDataNeeded(uint16_t in_column, bool in_isNeeded) override;

    // The number of values of the projection list; without a list AEInvalidAetException.
    uint16_t GetColumnCount() const override;

    // The projection list's value at the position (SEInvalidArgumentException past the end).
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    // The input's indexes; without an input AEInvalidAetException.
    IIndexMetadataList* GetIndexes() const override;

    // The projection list, still the node's; null while it is taken out.
    AEValueList* GetProjectionList() const { return m_projectionList.Get(); }

    // Installs a list in the empty slot: a null one throws SEInvalidArgumentException, a slot
    // still holding one SEInvalidOperationException, a list of more than 65535 values
    // "MaxColumnsInSelectExceeded"; a refused list is released with the argument.
    void SetProjectionList(Support::AutoPtr<AEValueList> in_projectionList);

    // Hands the list out and leaves the slot empty; an empty slot throws
    // SEInvalidOperationException.
    Support::AutoPtr<AEValueList> TakeProjectionList();

private:
    AEProject& operator=(const AEProject&) = delete;

    Support::AutoPtr<AEValueList> m_projectionList;
};

} // namespace SQLEngine
} // namespace Varav

#endif
