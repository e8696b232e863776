// The ORDER BY node: an input, the sort specifications over the input's columns and the number
// of leading input columns it passes on (0: all of them). Keys that are not in the select list
// are extra, hidden columns of the input.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AESORT_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AESORT_H

#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AESort : public AEUnaryRelationalExpr
{
public:
    // Takes the input and the specifications over (a null input or list throws
    // SEInvalidArgumentException) and checks every position against the input's column count
    // ("OrderByPositionNumberOutOfRange"). Whatever fails, both are released.
    AESort(Support::AutoPtr<AERelationalExpr> in_input,
           Support::AutoPtr<std::vector<SESortSpec>> in_sortSpecs, uint16_t in_passedOnColumnCount);

    // Clones the input and copies the specifications, the count and the sorted prefix; the
    // specifications are not checked again.
    AESort(const AESort& in_other);

    ~AESort() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_SORT; }
    Support::varav_wstring GetLogString() const override;

    // The same node type, sort specifications and passed-on column count.
    bool IsEqual(const AENode* in_other) const override;

    AESort* GetAsSort() override { return this; }
    const AESort* GetAsSort() const override { return this; }

    // The passed-on count, or the input's column count when that is 0; an empty input slot then
    // throws AEInvalidAetException.
    uint16_t GetColumnCount() const override;

    // The input's column at the position, which must lie below GetColumnCount()
    // (SEInvalidArgumentException otherwise).
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    const std::vector<SESortSpec>& GetSortSpecs() const { return *m_sortSpecs; }

    uint16_t GetPassedOnColumnCount() const { return m_passedOnColumnCount; }

    void SetSortedPrefix(uint16_t in_sortedPrefix) { m_sortedPrefix = in_sortedPrefix; }
    uint16_t GetSortedPrefix() const { return m_sortedPrefix; }

private:
    AESort& operator=(const AESort&) = delete;

    Support::AutoPtr<std::vector<SESortSpec>> m_sortSpecs;
    uint16_t m_passedOnColumnCount;
    uint16_t m_sortedPrefix;
};

} // namespace SQLEngine
} // namespace Varav

#endif
