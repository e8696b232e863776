#include "SQLEngine/AEBuilder/AEQueryScope.h"

namespace Varav
{
namespace SQLEngine
{

AEQueryScope::AEQueryScope(AEQueryScope* in_parentScope)
    : m_parentScope(in_parentScope), m_currentClause(AE_QS_CLAUSE_NONE)
{
}

} // namespace SQLEngine
} // namespace Varav
