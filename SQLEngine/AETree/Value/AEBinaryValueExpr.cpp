#include "SQLEngine/AETree/Value/AEBinaryValueExpr.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SqlDataTypeUtilities;
using Support::SqlTypeMetadata;

namespace
{

const char* const AEBINARYVALUEEXPR_SOURCE = "AETree/Value/AEBinaryValueExpr";

// A concatenation longer than this is a long character string.
const uint32_t AE_ARITHMETIC_MAX_SHORT_CHAR_LENGTH = 4096;

// The most characters a text value is described with: the long types' largest.
const uint64_t AE_ARITHMETIC_MAX_TEXT_LENGTH = 2147483647;

// The column size of an interval result: the largest leading precision.
const uint32_t AE_ARITHMETIC_INTERVAL_LEADING_PRECISION = 9;

bool IsArithmeticNumber(const SqlTypeMetadata& in_type)
{
    return in_type.IsIntegerType() || in_type.IsApproximateNumericType() || in_type.IsExactNumericType();
}

bool IsArithmeticDateOrTimestamp(const SqlTypeMetadata& in_type)
{
    return (Support::ZOV_SQL_TYPE_DATE == in_type.GetZOVType()) ||
           (Support::ZOV_SQL_TYPE_TIMESTAMP == in_type.GetZOVType());
}

bool IsArithmeticTimestamp(const SqlTypeMetadata& in_type)
{
    return Support::ZOV_SQL_TYPE_TIMESTAMP == in_type.GetZOVType();
}

// An interval scaled by a number (or a bit): the execution node takes both as they are.
bool IsArithmeticIntervalScaled(const SqlTypeMetadata& in_interval, const SqlTypeMetadata& in_number)
{
    return in_interval.IsIntervalType() &&
           (IsArithmeticNumber(in_number) || (SQL_BIT == in_number.GetSqlType()));
}

// Whether the operand is a parameter (under any signs) that still has the type its place gave it:
// beside a literal that type came from the literal, which then has no other type to take.
bool IsPlaceTypedParameter(AEValueExpr* in_operand)
{
    AENode* node = in_operand;
    while ((nullptr != node) && (AE_NT_NEGATE == node->GetNodeType()) && (0 < node->GetChildCount()))
    {
        node = node->GetChild(0);
    }
    return (nullptr != node) && (AE_NT_PARAMETER == node->GetNodeType()) &&
           !node->GetAsValueExpr()->GetAsParameter()->IsTypedByBinding();
}

// The operand's type; an operand that has none yet (a parameter asked again while its own type
// is being inferred) cannot be computed with.
const SqlTypeMetadata& ArithmeticOperandType(AEValueExpr* in_operand, const char* in_operation)
{
    const SqlTypeMetadata* type = in_operand->GetMetadata();
    if (nullptr == type)
    {
        SETHROW_INVALID_OPR_IN(in_operation, AEBINARYVALUEEXPR_SOURCE);
    }
    return *type;
}

// A quotient is cut to its scale anyway: where its type is capped, it gives up decimals (down to
// six) before integer digits, so that the quotient of two wide numbers still holds its integer
// part.
int16_t QuotientScale(const SqlTypeMetadata& in_left, const SqlTypeMetadata& in_right, int16_t in_precision,
                      int16_t in_scale)
{
    const int32_t integerDigits = static_cast<int32_t>(in_left.GetPrecision()) - in_left.GetScale() +
                                  in_right.GetScale();
    if (integerDigits + in_scale <= in_precision)
    {
        return in_scale;
    }
    const int32_t smallest = std::min<int32_t>(in_scale, 6);
    return static_cast<int16_t>(std::max<int32_t>(smallest, in_precision - integerDigits));
}

// Sums and products of numbers, intervals and datetimes; a concatenation (an AEAdd over
// character or binary values) keeps its operands in order.
bool IsArithmeticCommutative(const AENode* in_node)
{
    const AENodeType type = in_node->GetNodeType();
    if (AE_NT_ADD == type)
    {
        return !static_cast<const AEAdd*>(in_node)->IsConcatenation();
    }
    return AE_NT_MULTIPLY == type;
}

// The arithmetic nodes whose equivalence is the default one (the nodes alike, then their
// children in order).
bool IsArithmeticInOrder(AENodeType in_type)
{
    return (AE_NT_SUBTRACT == in_type) || (AE_NT_DIVIDE == in_type) || (AE_NT_NEGATE == in_type);
}

// Whether two trees of arithmetic are alike, the operands of sums and products in either order,
// as a search with a work list instead of a recursion along the tree. Each pair to compare is a
// goal; the goals still to prove form a list that shares its tail with the lists saved at the
// choices (the other order of a sum or product), so going back to a choice costs nothing. Once
// a sum's or product's operands are proven, its choice and those below it are dropped: as in a
// recursive comparison, a proven pair is not proven again some other way.
class EitherOrderComparison
{
public:
    bool Run(const AENode* in_left, const AENode* in_right)
    {
        m_head = Push(in_left, in_right, NONE);
        for (;;)
        {
            if (NONE == m_head)
            {
                return true;
            }
            const Goal goal = m_goals[static_cast<size_t>(m_head)];
            m_head = goal.m_next;
            if (!Prove(goal))
            {
                if (m_choices.empty())
                {
                    return false;
                }
                const Choice choice = m_choices.back();
                m_choices.pop_back();
                m_head = choice.m_rest;
                PushOperandGoals(choice.m_left, choice.m_right, true, m_choices.size());
            }
        }
    }

private:
    static const int64_t NONE = -1;

    struct Goal
    {
        const AENode* m_left;
        const AENode* m_right;
        int64_t m_next;
        // A goal that only drops the choices from this depth on; NONE for a pair.
        int64_t m_cut;
    };

    struct Choice
    {
        const AENode* m_left;
        const AENode* m_right;
        int64_t m_rest;
    };

    int64_t Push(const AENode* in_left, const AENode* in_right, int64_t in_cut)
    {
        m_goals.push_back(Goal{in_left, in_right, m_head, in_cut});
        return static_cast<int64_t>(m_goals.size() - 1);
    }

    // The operands of two sums or products, in order or crossed, then the cut that commits them.
    void PushOperandGoals(const AENode* in_left, const AENode* in_right, bool in_isCrossed,
                          size_t in_cutDepth)
    {
        m_head = Push(nullptr, nullptr, static_cast<int64_t>(in_cutDepth));
        const AENode* right0 = in_right->GetChild(in_isCrossed ? 1 : 0);
        const AENode* right1 = in_right->GetChild(in_isCrossed ? 0 : 1);
        m_head = Push(in_left->GetChild(1), right1, NONE);
        m_head = Push(in_left->GetChild(0), right0, NONE);
    }

    bool Prove(const Goal& in_goal)
    {
        if (NONE != in_goal.m_cut)
        {
            m_choices.resize(static_cast<size_t>(in_goal.m_cut));
            return true;
        }
        const AENode* left = in_goal.m_left;
        const AENode* right = in_goal.m_right;
        if ((nullptr == left) || (nullptr == right))
        {
            return left == right;
        }
        const AENodeType type = left->GetNodeType();
        if (IsArithmeticCommutative(left))
        {
            if (!left->IsEqual(right) || (2 != right->GetChildCount()))
            {
                return false;
            }
            const size_t depth = m_choices.size();
            m_choices.push_back(Choice{left, right, m_head});
            PushOperandGoals(left, right, false, depth);
            return true;
        }
        if (IsArithmeticInOrder(type) || (AE_NT_ADD == type))
        {
            const uint32_t count = left->GetChildCount();
            if (!left->IsEqual(right) || (count != right->GetChildCount()))
            {
                return false;
            }
            for (uint32_t i = count; i > 0; --i)
            {
                m_head = Push(left->GetChild(i - 1), right->GetChild(i - 1), NONE);
            }
            return true;
        }
        // Any other node compares itself; its own comparison bounds its depth.
        return left->IsEquivalent(right);
    }

    std::vector<Goal> m_goals;
    std::vector<Choice> m_choices;
    int64_t m_head = NONE;
};

// How many characters an operand takes as text: a character type's length, the display size of
// any other type (a number's sign and digits), as CONCAT counts them.
uint64_t TextJoinLength(const SqlTypeMetadata& in_type)
{
    const uint32_t length = in_type.GetLengthOrIntervalPrecision();
    return in_type.IsAnyCharacterType() ? length : in_type.GetDisplaySize(length);
}

// The type of || over a character value and a value of another type, or two such values: the
// pairs CONCAT refuses (binary data, an interval beside text, ...) are refused
// ("IncompatibleBinaryOperandTypes"); otherwise varying text (a number's text varies in length) as
// long as both texts, wide unless a narrow character operand stands alone, long when a character
// operand is or the length passes the short types'.
AutoPtr<SqlTypeMetadata> TextJoinType(const SqlTypeMetadata& in_left, const SqlTypeMetadata& in_right)
{
    AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, in_left, in_right);
    bool hasText = false;
    bool isWide = false;
    bool isLong = false;
    for (const SqlTypeMetadata* operand : {&in_left, &in_right})
    {
        if (operand->IsAnyCharacterType())
        {
            hasText = true;
            isWide = isWide || operand->IsWideCharacterType();
            isLong = isLong || (SQL_LONGVARCHAR == operand->GetSqlType()) ||
                     (SQL_WLONGVARCHAR == operand->GetSqlType());
        }
    }
    isWide = isWide || !hasText;
    const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(
        TextJoinLength(in_left) + TextJoinLength(in_right), AE_ARITHMETIC_MAX_TEXT_LENGTH));
    isLong = isLong || (length > AE_ARITHMETIC_MAX_SHORT_CHAR_LENGTH);
    const int16_t sqlType =
        isWide ? (isLong ? SQL_WLONGVARCHAR : SQL_WVARCHAR) : (isLong ? SQL_LONGVARCHAR : SQL_VARCHAR);
    AutoPtr<SqlTypeMetadata> result =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(sqlType, false);
    result->SetLengthOrIntervalPrecision(length);
    AEMetadataUtils::CalcOctetLength(SE_OP_ADD, length, in_left, in_right, *result);
    return result;
}

} // namespace

AutoPtr<SqlTypeMetadata> DSIICoerceType(ICoercionHandler* in_handler, const SqlTypeMetadata& in_left,
                                        const SqlTypeMetadata& in_right, uint32_t in_leftSize,
                                        uint32_t in_rightSize, AELookupTableCode in_code)
{
    switch (in_code)
    {
    case AE_LUT_ADD:
        return in_handler->CoercePlusType(in_left, in_right, in_leftSize, in_rightSize);
    case AE_LUT_SUBTRACT:
        return in_handler->CoerceMinusType(in_left, in_right, in_leftSize, in_rightSize);
    case AE_LUT_DIVIDE:
        return in_handler->CoerceDivideType(in_left, in_right, in_leftSize, in_rightSize);
    case AE_LUT_MULTIPLY:
        return in_handler->CoerceMultiplyType(in_left, in_right, in_leftSize, in_rightSize);
    default:
        SETHROW_INVALID_ARG_IN(AEBINARYVALUEEXPR_SOURCE);
    }
}

void DSIICoerceColumnMetadata(ICoercionHandler* in_handler, const DSI::DSIColumnMetadata& in_left,
                              const DSI::DSIColumnMetadata& in_right, DSI::DSIColumnMetadata& io_result,
                              AELookupTableCode in_code)
{
    switch (in_code)
    {
    case AE_LUT_ADD:
        in_handler->CoercePlusColumnMetadata(in_left, in_right, io_result);
        return;
    case AE_LUT_SUBTRACT:
        in_handler->CoerceMinusColumnMetadata(in_left, in_right, io_result);
        return;
    case AE_LUT_DIVIDE:
        in_handler->CoerceDivideColumnMetadata(in_left, in_right, io_result);
        return;
    case AE_LUT_MULTIPLY:
        in_handler->CoerceMultiplyColumnMetadata(in_left, in_right, io_result);
        return;
    default:
        SETHROW_INVALID_ARG_IN(AEBINARYVALUEEXPR_SOURCE);
    }
}

AEBinaryValueExpr::AEBinaryValueExpr(ICoercionHandler* in_coercionHandler,
                                     Support::SharedPtr<AEValueExpr> in_left,
                                     Support::SharedPtr<AEValueExpr> in_right, bool in_joinsText)
    : ShapeT(std::move(in_left), std::move(in_right)), m_coercionHandler(in_coercionHandler),
      m_needsOperandConversion(true), m_joinsText(in_joinsText)
{
    SetDynamicParameterFlag(GetLeftOperand()->IsDynamicParameterExpr() ||
                            GetRightOperand()->IsDynamicParameterExpr());
}

AEBinaryValueExpr::AEBinaryValueExpr(const AEBinaryValueExpr& in_other)
    : ShapeT(in_other), m_coercionHandler(in_other.m_coercionHandler),
      m_needsOperandConversion(in_other.m_needsOperandConversion), m_joinsText(in_other.m_joinsText)
{
}

AEBinaryValueExpr::~AEBinaryValueExpr() {}

void AEBinaryValueExpr::UpdateLiteralMetadata(AELookupTableCode in_code)
{
    AEValueExpr* left = GetLeftOperand();
    AEValueExpr* right = GetRightOperand();
    const bool isLeftLiteral = (AE_NT_LITERAL == left->GetNodeType());
    const bool isRightLiteral = (AE_NT_LITERAL == right->GetNodeType());
    if (!isLeftLiteral && !isRightLiteral)
    {
        return;
    }
    const SqlTypeMetadata& leftType = ArithmeticOperandType(left, "UpdateLiteralMetadata");
    const SqlTypeMetadata& rightType = ArithmeticOperandType(right, "UpdateLiteralMetadata");
    if ((leftType.GetSqlType() == rightType.GetSqlType()) || !IsArithmeticNumber(leftType) ||
        !IsArithmeticNumber(rightType) || IsPlaceTypedParameter(isLeftLiteral ? right : left))
    {
        return;
    }
    const int16_t tableType = AESqlTypesLookupTable::GetEntry(in_code, leftType, rightType);
    if (isLeftLiteral)
    {
        left->GetAsLiteral()->UpdateSqlType(rightType.IsExactNumericType() ? rightType.GetSqlType()
                                                                           : tableType);
    }
    else
    {
        right->GetAsLiteral()->UpdateSqlType(leftType.IsExactNumericType() ? leftType.GetSqlType()
                                                                           : tableType);
    }
}

void AEBinaryValueExpr::InitializeMetadata(AELookupTableCode in_code)
{
    // A number joined as text keeps the type it was written with, and so its text.
    if (!m_joinsText)
    {
        UpdateLiteralMetadata(in_code);
    }
    ComputeResultMetadata(in_code);
}

void AEBinaryValueExpr::ComputeResultMetadata(AELookupTableCode in_code)
{
    AEValueExpr* left = GetLeftOperand();
    AEValueExpr* right = GetRightOperand();
    const SqlTypeMetadata& leftType = ArithmeticOperandType(left, "InitializeMetadata");
    const SqlTypeMetadata& rightType = ArithmeticOperandType(right, "InitializeMetadata");
    const uint32_t leftSize = left->GetColumnSize();
    const uint32_t rightSize = right->GetColumnSize();
    const SEOperatorID op = AESqlTypesLookupTable::LUTCodeToOperatorID(in_code);

    // Text joined with a number, a date or a time (||): the handler's sum of two numbers is no
    // answer.
    const bool isMixedTextJoin =
        m_joinsText && !(leftType.IsAnyCharacterType() && rightType.IsAnyCharacterType());
    AutoPtr<SqlTypeMetadata> handlerType;
    if ((nullptr != m_coercionHandler) && !isMixedTextJoin)
    {
        handlerType = DSIICoerceType(m_coercionHandler, leftType, rightType, leftSize, rightSize, in_code);
    }
    if (isMixedTextJoin)
    {
        // Each operand is converted to the text, so no date arithmetic is picked.
        m_needsOperandConversion = true;
        AutoPtr<SqlTypeMetadata> joined = TextJoinType(leftType, rightType);
        const uint32_t columnSize = joined->GetLengthOrIntervalPrecision();
        SetMetadata(std::move(joined));
        ColumnMetadata().m_columnLength = columnSize;
    }
    else if (!handlerType.IsNull())
    {
        SetMetadata(std::move(handlerType));
    }
    else
    {
        const SqlDataTypeUtilities& utilities = SqlDataTypeUtilities::GetInstance();
        int16_t resultType = AESqlTypesLookupTable::GetEntry(in_code, leftType, rightType);
        const bool isScaling = (AE_LUT_MULTIPLY == in_code) || (AE_LUT_DIVIDE == in_code);
        // Decided anew from the operands' types each time: a date bound before does not keep two
        // numbers from being converted to their result type.
        m_needsOperandConversion =
            !(IsArithmeticDateOrTimestamp(leftType) || IsArithmeticDateOrTimestamp(rightType) ||
              (isScaling && (IsArithmeticIntervalScaled(leftType, rightType) ||
                             IsArithmeticIntervalScaled(rightType, leftType))));

        int16_t precision = 0;
        int16_t scale = 0;
        uint32_t columnSize = 0;
        const bool isExact = utilities.IsExactNumericType(resultType);
        const bool isInterval = utilities.IsIntervalType(resultType);
        if (isExact)
        {
            precision = AEMetadataUtils::CalcPrecision(op, leftType.GetPrecision(), rightType.GetPrecision(),
                                                       leftType.GetScale(), rightType.GetScale());
            scale = AEMetadataUtils::CalcScale(op, leftType.GetPrecision(), rightType.GetPrecision(),
                                               leftType.GetScale(), rightType.GetScale());
            if (AE_LUT_DIVIDE == in_code)
            {
                scale = QuotientScale(leftType, rightType, precision, scale);
            }
            columnSize = static_cast<uint32_t>(std::max<int16_t>(0, precision));
        }
        else if (isInterval)
        {
            columnSize = AE_ARITHMETIC_INTERVAL_LEADING_PRECISION;
            if (utilities.IsNumericType(leftType.GetSqlType()))
            {
                precision = rightType.GetPrecision();
            }
            else if (utilities.IsNumericType(rightType.GetSqlType()))
            {
                precision = leftType.GetPrecision();
            }
            else
            {
                precision = std::max(leftType.GetPrecision(), rightType.GetPrecision());
            }
        }
        else
        {
            if (IsArithmeticTimestamp(leftType))
            {
                precision = leftType.GetPrecision();
            }
            else if (IsArithmeticTimestamp(rightType))
            {
                precision = rightType.GetPrecision();
            }
            const bool isSigned = !(leftType.IsUnsigned() && rightType.IsUnsigned());
            columnSize = AEMetadataUtils::CalcColumnSize(resultType, isSigned, leftSize, rightSize, op);
            if (columnSize > AE_ARITHMETIC_MAX_SHORT_CHAR_LENGTH)
            {
                if ((SQL_CHAR == resultType) || (SQL_VARCHAR == resultType))
                {
                    resultType = SQL_LONGVARCHAR;
                }
                else if ((SQL_WCHAR == resultType) || (SQL_WVARCHAR == resultType))
                {
                    resultType = SQL_WLONGVARCHAR;
                }
            }
        }

        AutoPtr<SqlTypeMetadata> result =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(resultType, false);
        if (isExact || IsArithmeticTimestamp(*result))
        {
            result->SetPrecision(precision);
            result->SetScale(scale);
        }
        else if (isInterval)
        {
            result->SetPrecision(precision);
        }
        result->SetLengthOrIntervalPrecision(columnSize);
        AEMetadataUtils::CalcOctetLength(op, columnSize, leftType, rightType, *result);
        SetMetadata(std::move(result));
        ColumnMetadata().m_columnLength = columnSize;
    }

    const SqlTypeMetadata& type = *GetMetadata();
    AEMetadataUtils::CoerceColumnMetadata(op, type.GetSqlType(), !type.IsUnsigned(),
                                          *left->GetColumnMetadata(), *right->GetColumnMetadata(),
                                          ColumnMetadata());
    if ((nullptr != m_coercionHandler) && !isMixedTextJoin)
    {
        DSIICoerceColumnMetadata(m_coercionHandler, *left->GetColumnMetadata(), *right->GetColumnMetadata(),
                                 ColumnMetadata(), in_code);
    }
}

void AEBinaryValueExpr::InitializeNewMetadata(AELookupTableCode in_code)
{
    try
    {
        InitializeMetadata(in_code);
    }
    catch (...)
    {
        for (AEValueExpr* operand : {GetLeftOperand(), GetRightOperand()})
        {
            if (this == operand->GetParent())
            {
                operand->SetParent(nullptr);
            }
        }
        throw;
    }
}

AELiteral* AEBinaryValueExpr::GetLiteralOperand()
{
    for (AEValueExpr* operand : {GetLeftOperand(), GetRightOperand()})
    {
        if (AE_NT_LITERAL == operand->GetNodeType())
        {
            return operand->GetAsLiteral();
        }
    }
    return nullptr;
}

bool AEBinaryValueExpr::DoUpdateMetadata(AELookupTableCode in_code)
{
    const SqlTypeMetadata before(*GetMetadata());
    const uint32_t beforeSize = ColumnMetadata().m_columnLength;
    // A literal operand was retyped for the operand beside it as that operand was typed then:
    // while the statement was prepared (a parameter's stand-in DOUBLE makes 100.001 a DOUBLE too,
    // where a bound DECIMAL keeps it exact), or by an earlier execution. It starts again from the
    // type it was written with.
    AELiteral* literal = GetLiteralOperand();
    if (nullptr != literal)
    {
        literal->RestoreWrittenType();
    }
    InitializeMetadata(in_code);
    // Only a result that changed is reported, also where the data engine's handler typed it.
    return !AEUtils::IsSameValueType(before, *GetMetadata()) ||
           (beforeSize != ColumnMetadata().m_columnLength);
}

bool AEBinaryValueExpr::IsEquivalentInEitherOrder(const AENode* in_other) const
{
    SECheckStackLeft();
    EitherOrderComparison comparison;
    return comparison.Run(this, in_other);
}

} // namespace SQLEngine
} // namespace Varav
