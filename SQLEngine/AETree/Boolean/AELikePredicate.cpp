/*
 * Builds the LIKE node from a match value, a pattern and an optional escape, and works out its
 * result metadata in the constructor. The escape lives outside the base class's two operands, so
 * its copying, release, parent link and child access are handled here. Its type is checked before
 * it is stored, both in the constructor and in SetEscapeCharacter. To replace an escape, call
 * TakeEscapeCharacter first, since SetEscapeCharacter refuses to overwrite one. Neither call
 * recomputes the metadata.
 */
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"

#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AELIKEPREDICATE_SOURCE = "AETree/Boolean/AELikePredicate";

// The operand's type for the LIKE checks: its own when character data, CHAR when it converts.
int16_t LikeOperandType(const Support::SqlTypeMetadata& in_metadata)
{
    if (in_metadata.IsCharacterType() || in_metadata.IsWideCharacterType())
    {
        return in_metadata.GetSqlType();
    }
    // A non-character operand passes only if its type may be converted to CHAR. An INTEGER for
    // which that conversion is legal is then checked as SQL_CHAR, while a WCHAR operand has
    // already returned as itself.
    if (!AEUtils::IsConversionLegal(in_metadata.GetSqlType(), SQL_CHAR))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_LIKE_PREDICATE_REQUIRES_CHAR_TYPES));
    }
    return SQL_CHAR;
}
} // namespace

// The escape must be in place before InitializeMetadata runs, which passes the escape's column
// metadata to the coercion handler. A null escape means the statement gave none.
AELikePredicate::AELikePredicate(DSIExtDataEngineContext* in_context,
                                 Support::SharedPtr<AEValueExpr> in_matchExpr,
                                 Support::SharedPtr<AEValueExpr> in_pattern,
                                 Support::SharedPtr<AEValueExpr> in_escape)
    : AEBinaryExprT<AEBooleanExpr, AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>,
                    Support::SharedPtr<AEValueExpr>>(in_matchExpr, in_pattern)
{
    if (!in_escape.IsNull())
    {
        CheckEscapeType(in_escape.Get());
        m_escape = in_escape;
        m_escape->SetParent(this);
    }
    InitializeMetadata(in_context);
}

// The base class copies the two operands; the escape needs its own clone, with this node as its
// parent.
AELikePredicate::AELikePredicate(const AELikePredicate& in_other)
    : AEBinaryExprT<AEBooleanExpr, AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>,
                    Support::SharedPtr<AEValueExpr>>(in_other)
{
    AENode::CloneChild(m_escape, in_other.m_escape.Get(), this);
}

AELikePredicate::~AELikePredicate()
{
    AENode::ReleaseChild(m_escape);
}

void AELikePredicate::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitLikePredicate(this);
}

AENode* AELikePredicate::GetChild(uint32_t in_index)
{
    return const_cast<AENode*>(static_cast<const AELikePredicate*>(this)->GetChild(in_index));
}

// Children are numbered match value 0, pattern 1, escape 2. Index 2 is valid only while an escape
// is set, so a caller walking the children must not ask for it otherwise.
const AENode* AELikePredicate::GetChild(uint32_t in_index) const
{
    switch (in_index)
    {
    case 0:
        return GetLeftOperand();
    case 1:
        return GetRightOperand();
    case 2:
        if (!m_escape.IsNull())
        {
            return m_escape.Get();
        }
        SETHROW_INVALID_ARG_IN(AELIKEPREDICATE_SOURCE);
    default:
        SETHROW_INVALID_ARG_IN(AELIKEPREDICATE_SOURCE);
    }
}

// Hands the escape to the caller and leaves the node without one, so a second call throws. The
// local copy keeps the expression alive while the member is cleared. The parent link of the
// returned expression is not changed here.
Support::SharedPtr<AEValueExpr> AELikePredicate::TakeEscapeCharacter()
{
    if (m_escape.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeEscapeCharacter", AELIKEPREDICATE_SOURCE);
    }
    Support::SharedPtr<AEValueExpr> escape = m_escape;
    m_escape.Clear();
    return escape;
}

void AELikePredicate::SetEscapeCharacter(Support::SharedPtr<AEValueExpr> in_escape)
{
    if (in_escape.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AELIKEPREDICATE_SOURCE);
    }
    if (!m_escape.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetEscapeCharacter", AELIKEPREDICATE_SOURCE);
    }
    CheckEscapeType(in_escape.Get());
    m_escape = in_escape;
    m_escape->SetParent(this);
}

// Checks the actual text, where CheckEscapeType sees only a type and a size: a CHAR(1) escape
// holding '%' passes there but is refused here. The length is counted in code points, so one
// character stored as a surrogate pair is accepted. The null and length tests come first, so that
// code unit 0 exists when it is read.
void AELikePredicate::CheckEscapeText(const Support::varav_wstring& in_text)
{
    if (in_text.IsNull() || (1 != in_text.GetLengthInCodePoints()) || (u'%' == in_text.CodeUnitAt(0)) ||
        (u'_' == in_text.CodeUnitAt(0)))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ESCAPE_CHAR),
                                  std::vector<Support::varav_wstring>{in_text});
    }
}

void AELikePredicate::CheckEscapeType(AEValueExpr* in_escape)
{
    const Support::SqlTypeMetadata* type = in_escape->GetMetadata();
    // Only for the fixed-length character types does the column size give the length of the value.
    // A VARCHAR(10) escape may still hold a single character, so it is let through here, as is one
    // without metadata.
    if ((nullptr == type) || ((SQL_CHAR != type->GetSqlType()) && (SQL_WCHAR != type->GetSqlType())))
    {
        return;
    }
    if (1 != in_escape->GetColumnSize())
    {
        // The message shows the escape as written: a literal's text, else the expression's
        // name.
        Support::varav_wstring name;
        const AELiteral* literal = dynamic_cast<const AELiteral*>(in_escape);
        if (nullptr != literal)
        {
            name = literal->GetLiteralValue();
        }
        else
        {
            in_escape->GetName(name);
        }
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ESCAPE_CHAR),
                                  std::vector<Support::varav_wstring>{name});
    }
}

// Asks the coercion handler first and falls back to the type table when there is no handler or it
// returns no type. The fallback takes the longer operand's length: a match value of length 10 and
// a pattern of length 25 give 25.
void AELikePredicate::InitializeMetadata(DSIExtDataEngineContext* in_context)
{
    AEValueExpr* match = GetLeftOperand();
    AEValueExpr* pattern = GetRightOperand();
    const int16_t matchType = LikeOperandType(*match->GetMetadata());
    const int16_t patternType = LikeOperandType(*pattern->GetMetadata());
    // Validation gets the types as LIKE sees them, so an operand that converts to CHAR is judged
    // as CHAR and not by its own type.
    AESemantics::ValidatePredicateOperands(matchType, patternType, PS_NT_LIKE);
    Support::AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata());
    AEMetadataUtils::CoerceColumnMetadata(SE_OP_LIKE, matchType, true, *match->GetColumnMetadata(),
                                          *pattern->GetColumnMetadata(), *column);
    // Stays default-constructed when there is no escape, so the handler call below has an object
    // to receive in either case.
    DSI::DSIColumnMetadata escapeColumn;
    if (!m_escape.IsNull())
    {
        escapeColumn = *m_escape->GetColumnMetadata();
    }
    ICoercionHandler* handler = AEComparison::GetCoercionHandler(in_context);
    if (nullptr != handler)
    {
        handler->CoerceLikeColumnMetadata(*match->GetColumnMetadata(), *pattern->GetColumnMetadata(),
                                          escapeColumn, column.Get());
    }
    SetColumnMetadata(column.Detach());
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    if (nullptr != handler)
    {
        type = handler->CoerceLikeType(*match->GetMetadata(), *pattern->GetMetadata(), match->GetColumnSize(),
                                       pattern->GetColumnSize());
    }
    if (type.IsNull())
    {
        // Both signs given as unsigned, so that neither type is widened.
        const int16_t resultType =
            AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, matchType, true, patternType, true);
        type = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(resultType, false);
        // Both operands are converted to this type before matching: it must hold the longer of
        // the two whole, or a pattern would be cut (a long type's own length is a single
        // character).
        type->SetLengthOrIntervalPrecision(std::max(match->GetMetadata()->GetLengthOrIntervalPrecision(),
                                                    pattern->GetMetadata()->GetLengthOrIntervalPrecision()));
    }
    SetMetadata(type.Detach());
}

} // namespace SQLEngine
} // namespace Varav
