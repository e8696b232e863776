// Names a join as the current join expression of a scope while its ON condition is built, and
// clears it again on every way out, so a scope never points at a join that a failed build freed.
#ifndef VARAV_SQLENGINE_AEBUILDER_AECURRENTJOINGUARD_H
#define VARAV_SQLENGINE_AEBUILDER_AECURRENTJOINGUARD_H

namespace Varav
{
namespace SQLEngine
{

class AEJoin;
class AEQueryScope;

class AECurrentJoinGuard
{
public:
    // A null scope or join throws SEInvalidArgumentException.
    AECurrentJoinGuard(AEQueryScope* in_scope, AEJoin* in_join);

    // The scope's current join becomes null.
    ~AECurrentJoinGuard();

private:
    AECurrentJoinGuard(const AECurrentJoinGuard&) = delete;
    AECurrentJoinGuard& operator=(const AECurrentJoinGuard&) = delete;

    AEQueryScope* m_scope;
};

} // namespace SQLEngine
} // namespace Varav

#endif
