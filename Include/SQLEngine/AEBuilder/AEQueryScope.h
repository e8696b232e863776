// The name-resolution context of one query specification while its algebra is built: the clause
// being built, chained to the scope of the enclosing query. Column references and aggregate
// functions are tied to the scope that resolved them.
#ifndef VARAV_SQLENGINE_AEBUILDER_AEQUERYSCOPE_H
#define VARAV_SQLENGINE_AEBUILDER_AEQUERYSCOPE_H

#include "SQLEngine/AEBuilder/AEQSClauseType.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope
{
public:
    // A scope inside the enclosing one (null for the outermost query), building no clause yet.
    explicit AEQueryScope(AEQueryScope* in_parentScope = nullptr);

    AEQueryScope* GetParentScope() const { return m_parentScope; }

    AEQSClauseType GetCurrentClause() const { return m_currentClause; }
    void SetCurrentClause(AEQSClauseType in_clause) { m_currentClause = in_clause; }

private:
    AEQueryScope(const AEQueryScope&) = delete;
    AEQueryScope& operator=(const AEQueryScope&) = delete;

    AEQueryScope* m_parentScope;
    AEQSClauseType m_currentClause;
};

} // namespace SQLEngine
} // namespace Varav

#endif
