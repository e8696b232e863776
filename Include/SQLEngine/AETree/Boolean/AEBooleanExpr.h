// The base of every condition node of the algebra tree (WHERE, ON, HAVING, the WHEN of a searched
// CASE). A predicate keeps the type its operands are compared in and the merged description of
// their columns; the connectives keep neither.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AEBOOLEANEXPR_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AEBOOLEANEXPR_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENode.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

class AEAnd;
class AEBinaryBooleanExpr;
class AEBooleanTrue;
class AEComparison;
class AEExistsPredicate;
class AEInPredicate;
class AELikePredicate;
class AENot;
class AENullPredicate;
class AEOr;
class AEQuantifiedComparison;
class ETBooleanExpr;

class AEBooleanExpr : public AENode
{
public:
    AEBooleanExpr();

    // Copies of the source's metadata (the column description shares its collation), the same
    // optimized flag, no materialized expression and no parent.
    AEBooleanExpr(const AEBooleanExpr& in_other);

    ~AEBooleanExpr() override;

    bool IsBooleanExpr() const override { return true; }
    AEBooleanExpr* GetAsBooleanExpr() override { return this; }
    const AEBooleanExpr* GetAsBooleanExpr() const override { return this; }

    virtual bool IsBinaryBooleanExpr() const { return false; }
    virtual AEBinaryBooleanExpr* GetAsBinaryBooleanExpr();
    virtual const AEBinaryBooleanExpr* GetAsBinaryBooleanExpr() const;

    virtual bool IsPredicate() const { return false; }

    // Take ownership of the object; giving back the one already held changes nothing.
    virtual void SetMetadata(Support::SqlTypeMetadata* in_metadata);
    virtual Support::SqlTypeMetadata* GetMetadata() { return m_metadata.Get(); }
    virtual void SetColumnMetadata(DSI::DSIColumnMetadata* in_columnMetadata);
    virtual DSI::DSIColumnMetadata* GetColumnMetadata() { return m_columnMetadata.Get(); }
    virtual const DSI::DSIColumnMetadata* GetColumnMetadata() const { return m_columnMetadata.Get(); }

    // Types the predicate again once the type of an operand has changed (a parameter takes the
    // type of its bound value when the statement runs); true when it took a new compare type.
    // The connectives and predicates without a compare type change nothing.
    virtual bool UpdateMetadata() { return false; }

    virtual void SetHasBeenOptimized(bool in_hasBeenOptimized) { m_hasBeenOptimized = in_hasBeenOptimized; }
    virtual bool HasBeenOptimized() const { return m_hasBeenOptimized; }

    // The casts of the family: each concrete class answers its own with itself; the rest throw
    // SEInvalidOperationException naming the cast.
    virtual AEAnd* GetAsAnd();
    virtual const AEAnd* GetAsAnd() const;
    virtual AEBooleanTrue* GetAsBooleanTrue();
    virtual const AEBooleanTrue* GetAsBooleanTrue() const;
    virtual AEComparison* GetAsComparison();
    virtual const AEComparison* GetAsComparison() const;
    virtual AEExistsPredicate* GetAsExistsPredicate();
    virtual const AEExistsPredicate* GetAsExistsPredicate() const;
    virtual AEInPredicate* GetAsInPredicate();
    virtual const AEInPredicate* GetAsInPredicate() const;
    virtual AELikePredicate* GetAsLikePredicate();
    virtual const AELikePredicate* GetAsLikePredicate() const;
    virtual AENot* GetAsNot();
    virtual const AENot* GetAsNot() const;
    virtual AENullPredicate* GetAsNullPredicate();
    virtual const AENullPredicate* GetAsNullPredicate() const;
    virtual AEOr* GetAsOr();
    virtual const AEOr* GetAsOr() const;
    virtual AEQuantifiedComparison* GetAsQuantifiedComparison();
    virtual const AEQuantifiedComparison* GetAsQuantifiedComparison() const;

    // The execution node the materializer built from this node, not owned; valid only while
    // that execution tree lives.
    ETBooleanExpr* GetMaterializedExpr() const { return m_materializedExpr; }
    void SetMaterializedExpr(ETBooleanExpr* in_expr) { m_materializedExpr = in_expr; }

protected:
    // Runs in_retype, which sets a new compare type and column description from the operands,
    // and keeps what it set when the new compare type is of the family of the one the statement
    // was prepared with (numbers with numbers, datetimes with datetimes): the operands are then
    // compared as they are, a fraction or a value beyond the old type's range included.
    // Otherwise, or when the new pair of types is refused, the prepared type stays, and with it
    // the conversion that reports a value that does not fit it; a bound value of a type that
    // converts to no value of the prepared type (a number compared with a date) is refused
    // (07006). With in_hadStandIn (an operand's type before only stood in for a parameter's, not
    // taken from a neighbour) any new compare type is kept, and becomes the prepared one: the
    // bound values are compared as they are. The type an earlier execution took counts for nothing.
    template <typename Retype>
    bool RetypeWithinFamily(Retype in_retype, bool in_hadStandIn = false)
    {
        if (m_metadata.IsNull())
        {
            return false;
        }
        if (m_preparedMetadata.IsNull())
        {
            m_preparedMetadata.Attach(new Support::SqlTypeMetadata(*m_metadata));
            if (!m_columnMetadata.IsNull())
            {
                m_preparedColumnMetadata.Attach(new DSI::DSIColumnMetadata(*m_columnMetadata));
            }
        }
        Support::AutoPtr<Support::SqlTypeMetadata> before(new Support::SqlTypeMetadata(*m_preparedMetadata));
        Support::AutoPtr<DSI::DSIColumnMetadata> beforeColumn;
        if (!m_preparedColumnMetadata.IsNull())
        {
            beforeColumn.Attach(new DSI::DSIColumnMetadata(*m_preparedColumnMetadata));
        }
        bool kept = false;
        try
        {
            in_retype();
            kept = in_hadStandIn || IsSameCompareFamily(*before, *m_metadata);
        }
        catch (const Support::ErrorException&)
        {
            kept = false;
        }
        if (!kept)
        {
            RefuseUnconvertibleBoundValues(*before);
            m_metadata = std::move(before);
            m_columnMetadata = std::move(beforeColumn);
        }
        else if (in_hadStandIn)
        {
            // The type before was no choice of the statement's: the new one is what later
            // bindings keep to once no operand stands in (a parameter typed by its place as the
            // statement is prepared).
            m_preparedMetadata.Attach(new Support::SqlTypeMetadata(*m_metadata));
            m_preparedColumnMetadata.Clear();
            if (!m_columnMetadata.IsNull())
            {
                m_preparedColumnMetadata.Attach(new DSI::DSIColumnMetadata(*m_columnMetadata));
            }
        }
        return kept;
    }

private:
    AEBooleanExpr& operator=(const AEBooleanExpr&) = delete;

    // Throws the restricted data type violation when a parameter among the operands (under
    // minus signs too) was bound with a number, date, time or interval type that cannot be
    // converted to in_compareType of those families.
    void RefuseUnconvertibleBoundValues(const Support::SqlTypeMetadata& in_compareType) const;

    // Both numeric, or both datetime types.
    static bool IsSameCompareFamily(const Support::SqlTypeMetadata& in_before,
                                    const Support::SqlTypeMetadata& in_after);

    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    Support::AutoPtr<DSI::DSIColumnMetadata> m_columnMetadata;
    // The compare type and column description before the first RetypeWithinFamily, once it ran.
    Support::AutoPtr<Support::SqlTypeMetadata> m_preparedMetadata;
    Support::AutoPtr<DSI::DSIColumnMetadata> m_preparedColumnMetadata;
    bool m_hasBeenOptimized;
    ETBooleanExpr* m_materializedExpr;
};

} // namespace SQLEngine
} // namespace Varav

#endif
