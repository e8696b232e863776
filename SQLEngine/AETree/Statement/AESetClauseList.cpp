/*
 * Validates the SET clauses of an UPDATE by refusing a column name that is assigned twice, before
 * the general node validation runs.
 */
#include "SQLEngine/AETree/Statement/AESetClauseList.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include <set>

namespace Varav
{
namespace SQLEngine
{

void AESetClauseList::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSetClauseList(this);
}

void AESetClauseList::Validate()
{
    std::set<Support::varav_wstring> names;
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        Support::varav_wstring name;
        GetElement(i)->GetColumn()->GetName(name);
        // The insertion reports false for a name already present: SET a = 1, b = 2, a = 3 throws
        // at the third clause and names a.
        if (!names.insert(name).second)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_DUPLICATED_UPDATE_COLUMN_NAME),
                                      std::vector<Support::varav_wstring>{name});
        }
    }
    AENode::Validate();
}

} // namespace SQLEngine
} // namespace Varav
