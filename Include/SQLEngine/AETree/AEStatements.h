// The owned algebra statements of one prepared text, in order.
#ifndef VARAV_SQLENGINE_AETREE_AESTATEMENTS_H
#define VARAV_SQLENGINE_AETREE_AESTATEMENTS_H

#include "SQLEngine/AETree/AEStatement.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

namespace Varav
{
namespace SQLEngine
{

class AEStatements
{
public:
    AEStatements() {}

    void AddStatement(Support::AutoPtr<AEStatement> in_statement)
    {
        m_statements.reserve(m_statements.size() + 1);
        m_statements.TakeOwnership(in_statement);
    }

    size_t GetCount() const { return m_statements.size(); }

    // Still owned by the list.
    AEStatement* GetStatement(size_t in_index) const { return m_statements.at(in_index); }

    AEStatements(const AEStatements&) = delete;
    AEStatements& operator=(const AEStatements&) = delete;

private:
    Support::AutoVector<AEStatement> m_statements;
};

} // namespace SQLEngine
} // namespace Varav

#endif
