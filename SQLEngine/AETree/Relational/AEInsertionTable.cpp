/*
 * Implements the relation that holds the literal rows of an insertion together with the columns
 * they fill. The constructor takes over both and checks that each row has one value per column, so
 * later code can pair values and columns by position. The rows are the node's children, in their
 * given order, and each has this node as its parent.
 */
#include "SQLEngine/AETree/Relational/AEInsertionTable.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEINSERTIONTABLE_SOURCE = "AETree/Relational/AEInsertionTable";
}

AEInsertionTable::AEInsertionTable(Support::AutoPtr<DSI::IColumns> in_columns,
                                   Support::AutoVector<AEValueList>& io_rows)
{
    if (in_columns.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEINSERTIONTABLE_SOURCE);
    }
    m_columns.reset(in_columns.Detach());
    const uint16_t count = m_columns->GetColumnCount();
    m_rows.reserve(io_rows.size());
    for (size_t i = 0; i < io_rows.size(); ++i)
    {
        AEValueList* row = io_rows[i];
        if ((nullptr == row) || (row->GetChildCount() != count))
        {
            // The error carries the expected and the actual count: a row of 2 values for 3 columns
            // reports 3 and 2, and a null row reports 0.
            throw SESqlErrorException(
                SESqlError(SE_ERR_INVALID_NUMBER_INSERT_VALUES),
                std::vector<Support::varav_wstring>{Support::NumberConverter::ConvertUInt16ToWString(count),
                                                    Support::NumberConverter::ConvertUInt32ToWString(
                                                        (nullptr == row) ? 0 : row->GetChildCount())});
        }
        // Ownership moves one row at a time while the loop goes on indexing io_rows, so it relies
        // on ReleaseOwnership keeping the slot in place. The raw pointer taken above is still good
        // for setting the parent afterwards.
        m_rows.emplace_back(io_rows.ReleaseOwnership(i));
        row->SetParent(this);
    }
}

AEInsertionTable::AEInsertionTable(const AEInsertionTable& in_other)
    : AERelationalExpr(in_other), m_columns(in_other.m_columns)
{
    // The slots are all in place before any clone is made (clones may be stored later).
    m_rows.resize(in_other.m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        AENode::CloneChild(m_rows[i], in_other.m_rows[i].Get(), this);
    }
}

AEInsertionTable::~AEInsertionTable()
{
    for (Support::AutoPtr<AEValueList>& row : m_rows)
    {
        AENode::ReleaseChild(row);
    }
}

void AEInsertionTable::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitInsertionTable(this);
}

AENode* AEInsertionTable::GetChild(uint32_t in_index)
{
    if (in_index >= m_rows.size())
    {
        SETHROW_INVALID_ARG_IN(AEINSERTIONTABLE_SOURCE);
    }
    return m_rows[in_index].Get();
}

const AENode* AEInsertionTable::GetChild(uint32_t in_index) const
{
    if (in_index >= m_rows.size())
    {
        SETHROW_INVALID_ARG_IN(AEINSERTIONTABLE_SOURCE);
    }
    return m_rows[in_index].Get();
}

} // namespace SQLEngine
} // namespace Varav
