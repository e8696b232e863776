// LIKE: a match expression, a pattern and an optional escape character (children 0, 1 and 2).
// NOT LIKE is an AENot over it. Both operands must be character data or convert to CHAR; the
// compared type and the coerced column description are fixed when the node is built, the data
// engine's coercion handler first.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AELIKEPREDICATE_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AELIKEPREDICATE_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;

class AELikePredicate final
    : public AEBinaryExprT<AEBooleanExpr, AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>,
                           Support::SharedPtr<AEValueExpr>>
{
public:
    // Shares the three values (the escape character may be null); a null match expression or
    // pattern throws SEInvalidArgumentException, operands that are not character data
    // "LikePredicateRequiresCharTypes", an escape character of a fixed-length character type
    // longer or shorter than one character "InvalidEscapeChar".
    AELikePredicate(DSIExtDataEngineContext* in_context, Support::SharedPtr<AEValueExpr> in_matchExpr,
                    Support::SharedPtr<AEValueExpr> in_pattern, Support::SharedPtr<AEValueExpr> in_escape);

    AELikePredicate(const AELikePredicate& in_other);

    ~AELikePredicate() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AELikePredicate(*this); }
    AENodeType GetNodeType() const override { return AE_NT_LIKE_PREDICATE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AELikePredicate"); }

    uint32_t GetChildCount() const override { return m_escape.IsNull() ? 2 : 3; }
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    bool IsPredicate() const override { return true; }
    AELikePredicate* GetAsLikePredicate() override { return this; }
    const AELikePredicate* GetAsLikePredicate() const override { return this; }

    bool HasEscapeCharacter() const { return !m_escape.IsNull(); }
    AEValueExpr* GetEscapeCharacter() const { return m_escape.Get(); }

    // Hands the escape character out (none throws SEInvalidOperationException).
    Support::SharedPtr<AEValueExpr> TakeEscapeCharacter();

    // Only while there is none (SEInvalidOperationException); a null one throws
    // SEInvalidArgumentException, one that can never be one character "InvalidEscapeChar".
    void SetEscapeCharacter(Support::SharedPtr<AEValueExpr> in_escape);

    // The text of an escape must be exactly one character (one code point) other than
    // '%' and '_'; any other text throws "InvalidEscapeChar" with the text as its parameter.
    static void CheckEscapeText(const Support::varav_wstring& in_text);

private:
    // An escape of a fixed-length character type holds as many characters as its length: any
    // length but 1 throws "InvalidEscapeChar". Other types are checked on their text.
    static void CheckEscapeType(AEValueExpr* in_escape);

    void InitializeMetadata(DSIExtDataEngineContext* in_context);

    Support::SharedPtr<AEValueExpr> m_escape;
};

} // namespace SQLEngine
} // namespace Varav

#endif
