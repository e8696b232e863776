// The owned algebra statements of one prepared text, in order.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AESTATEMENTS_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AESTATEMENTS_H

#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AEStatements
{
public:
    AEStatements() {}

    // Takes the statement over; the caller's holder is left empty.
    void AddStatement(Support::AutoPtr<AEStatement> in_statement);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_statements.size()); }

    // Still owned by the list. An index not below GetCount throws SEInvalidArgumentException.
    AEStatement* GetStatement(uint32_t in_index) const;

    AEStatements(const AEStatements&) = delete;
    AEStatements& operator=(const AEStatements&) = delete;

private:
    Support::AutoVector<AEStatement> m_statements;
};

} // namespace SQLEngine
} // namespace Varav

#endif
