// The character-string functions of the scalar function catalogue: the check of each call, the
// character type of its result and the types its arguments are converted to. A result's declared
// length holds whatever the function can deliver, so that a function around it never cuts it.
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SEOperatorID.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/EncodingInfo.h"
#include "Support/NumberConverter.h"
#include "Support/ProductException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SqlDataTypeUtilities;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

namespace
{

const char* const AESCALARFNSTRING_SOURCE = "AEBuilder/Value/AEScalarFnMetadataFactoryString";

// The length a character argument is typed by when it is a dynamic parameter.
const uint32_t STRFN_PARAMETER_LENGTH = 255;

// The length of a result that the arguments do not bound: the long types' largest.
const uint64_t STRFN_LONG_LENGTH = 2147483647;

// How the makers see an argument as text: a dynamic parameter is CHAR(255), or the long text it
// was typed as once nothing bounds it (a parameter beside text literals); a parameter typed by
// its binding (at execution) and anything else has the SQL type and length of its operand (a
// negation's operand). A function whose result carries the argument's text sees a parameter as
// text of the long length instead (StrFnCarriedShapeOf). m_textLength is how many characters the
// value takes as text: the length of a character type, the display size of the argument's own
// type otherwise (a number beside a string is converted to its text, sign included).
struct StrFnShape
{
    int16_t m_type;
    uint32_t m_length;
    uint32_t m_textLength;
};

bool StrFnIsNarrow(int16_t in_type)
{
    return SqlDataTypeUtilities::GetInstance().IsCharacterType(in_type);
}

bool StrFnIsWide(int16_t in_type)
{
    return SqlDataTypeUtilities::GetInstance().IsWideCharacterType(in_type);
}

// The expression that type checks look at: a negation's operand.
AEValueExpr* StrFnOperandOf(AEValueExpr* in_argument)
{
    AEValueExpr* operand = in_argument;
    while ((AE_NT_NEGATE == operand->GetNodeType()) && (0 < operand->GetChildCount()))
    {
        operand = operand->GetChild(0)->GetAsValueExpr();
    }
    return operand;
}

// The expression's own type; one without a type yet cannot be typed against.
const SqlTypeMetadata& StrFnTypeOf(AEValueExpr* in_expression)
{
    const SqlTypeMetadata* type = in_expression->GetMetadata();
    if (nullptr == type)
    {
        SETHROW_INVALID_OPR_IN("GetMetadata", AESCALARFNSTRING_SOURCE);
    }
    return *type;
}

StrFnShape StrFnShapeOf(AEValueExpr* in_argument)
{
    if (AE_NT_PARAMETER == in_argument->GetNodeType())
    {
        AEParameter* parameter = static_cast<AEParameter*>(in_argument);
        if (parameter->IsUnboundedText())
        {
            const int16_t type = parameter->GetMetadata()->GetSqlType();
            const uint32_t length = static_cast<uint32_t>(STRFN_LONG_LENGTH);
            return StrFnShape{type, length, length};
        }
        if (!parameter->IsTypedByBinding())
        {
            return StrFnShape{SQL_CHAR, STRFN_PARAMETER_LENGTH, STRFN_PARAMETER_LENGTH};
        }
    }
    const SqlTypeMetadata& operand = StrFnTypeOf(StrFnOperandOf(in_argument));
    const int16_t type = operand.GetSqlType();
    const uint32_t length = operand.GetLengthOrIntervalPrecision();
    if (StrFnIsNarrow(type) || StrFnIsWide(type))
    {
        return StrFnShape{type, length, length};
    }
    const SqlTypeMetadata& own = StrFnTypeOf(in_argument);
    return StrFnShape{type, length, own.GetDisplaySize(own.GetLengthOrIntervalPrecision())};
}

// How a function whose result carries the argument's text (a case, a trim, a part, a repetition,
// a replacement or a join of it) sees the argument: a parameter as text of the long length, of
// the kind (narrow or wide) it is typed as, narrow before it has a type; whatever length a value
// bound at one execution has, the result (described after SQLPrepare) holds every value any
// execution gives. A parameter bound with another type (a number) and anything else as
// StrFnShapeOf sees it.
StrFnShape StrFnCarriedShapeOf(AEValueExpr* in_argument)
{
    if (AE_NT_PARAMETER == in_argument->GetNodeType())
    {
        AEParameter* parameter = static_cast<AEParameter*>(in_argument);
        const uint32_t length = static_cast<uint32_t>(STRFN_LONG_LENGTH);
        if (!parameter->IsTyped())
        {
            return StrFnShape{SQL_CHAR, length, length};
        }
        const int16_t type = parameter->GetMetadata()->GetSqlType();
        if (StrFnIsNarrow(type) || StrFnIsWide(type))
        {
            return StrFnShape{type, length, length};
        }
    }
    return StrFnShapeOf(in_argument);
}

// The type whose class (narrow or wide characters) a result over several text arguments takes:
// the common type when it is a character type; otherwise the first character argument's, so that
// a number or a date beside a CHAR column keeps the result a CHAR type of the full length;
// otherwise a wide type.
int16_t StrFnTextClass(int16_t in_common, const StrFnShape* in_shapes, size_t in_count)
{
    if (StrFnIsNarrow(in_common) || StrFnIsWide(in_common))
    {
        return in_common;
    }
    for (size_t i = 0; i < in_count; ++i)
    {
        if (StrFnIsNarrow(in_shapes[i].m_type) || StrFnIsWide(in_shapes[i].m_type))
        {
            return in_shapes[i].m_type;
        }
    }
    return SQL_WCHAR;
}

// Sizes are worked out in 64 bits and kept within what the 32-bit fields hold.
uint32_t StrFnClampToSize(uint64_t in_size)
{
    return (in_size > UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(in_size);
}

AutoPtr<SqlTypeMetadata> StrFnNewType(int16_t in_sqlType)
{
    return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
}

// A copy of the argument's (its operand's) column description, sized to the result; the
// collation is shared.
AutoPtr<DSI::DSIColumnMetadata> StrFnCopiedColumn(AEValueExpr* in_argument, uint32_t in_columnSize)
{
    AutoPtr<DSI::DSIColumnMetadata> column(
        new DSI::DSIColumnMetadata(*StrFnOperandOf(in_argument)->GetColumnMetadata()));
    column->m_columnLength = in_columnSize;
    return column;
}

ICoercionHandler* StrFnCoercionHandler(DSIExtDataEngineContext* in_context)
{
    if (nullptr == in_context)
    {
        return nullptr;
    }
    DSIExtCustomBehaviorProvider* provider = in_context->GetCustomBehaviorProvider();
    return (nullptr == provider) ? nullptr : provider->GetCoercionHandler();
}

// The common SQL type of two text arguments: the data engine's answer when it gives one, the
// boolean coercion table's otherwise ("IncompatibleBinaryOperandTypes" for a pair it refuses).
int16_t StrFnCommonType(ICoercionHandler* in_handler, AEValueExpr* in_left, AEValueExpr* in_right)
{
    const SqlTypeMetadata& left = StrFnTypeOf(in_left);
    const SqlTypeMetadata& right = StrFnTypeOf(in_right);
    if (nullptr != in_handler)
    {
        AutoPtr<SqlTypeMetadata> common =
            in_handler->CoerceOtherType(left, right, in_left->GetColumnSize(), in_right->GetColumnSize());
        if (!common.IsNull())
        {
            return common->GetSqlType();
        }
    }
    return AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, left, right);
}

// A literal count (REPEAT, SPACE) read as the validator reads it, without raising: false when the
// argument is no literal or its text no 32-bit integer (the validator refuses that afterwards).
bool StrFnReadCount(AEValueExpr* in_argument, bool in_isLiteral, int64_t& out_count)
{
    if (!in_isLiteral)
    {
        return false;
    }
    const bool isNegated = (AE_NT_NEGATE == in_argument->GetNodeType());
    AEValueExpr* literal = isNegated ? in_argument->GetChild(0)->GetAsValueExpr() : in_argument;
    try
    {
        const int64_t value =
            Support::NumberConverter::ConvertWStringToInt32(literal->GetAsLiteral()->GetLiteralValue(), true);
        out_count = isNegated ? -value : value;
    }
    catch (const Support::ProductException&)
    {
        return false;
    }
    return true;
}

// Whether the argument is a character literal as written (no parameter, no negation), whose
// type's length is then exactly its value's.
bool StrFnIsTextLiteral(AEValueExpr* in_argument)
{
    if (AE_NT_LITERAL != in_argument->GetNodeType())
    {
        return false;
    }
    const int16_t type = StrFnTypeOf(in_argument).GetSqlType();
    return StrFnIsNarrow(type) || StrFnIsWide(type);
}

// A varying character type of the length worked out from the arguments; without such a bound, or
// beyond the long types' largest, the long type of 2,147,483,647. An empty result is still
// described one character long.
AutoPtr<SqlTypeMetadata> StrFnSizedResult(bool in_isWide, bool in_isBounded, uint64_t in_length)
{
    const bool isLong = !in_isBounded || (in_length > STRFN_LONG_LENGTH);
    const uint32_t length = isLong ? static_cast<uint32_t>(STRFN_LONG_LENGTH)
                                   : static_cast<uint32_t>(std::max<uint64_t>(in_length, 1));
    int16_t sqlType = isLong ? SQL_LONGVARCHAR : SQL_VARCHAR;
    if (in_isWide)
    {
        sqlType = isLong ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
    }
    AutoPtr<SqlTypeMetadata> type = StrFnNewType(sqlType);
    type->SetLengthOrIntervalPrecision(length);
    if (in_isWide)
    {
        type->SetEncoding(Support::ENC_UTF16_LE);
        type->SetOctetLength(StrFnClampToSize(static_cast<uint64_t>(length) * 2));
    }
    else
    {
        type->SetOctetLength(length);
    }
    return type;
}

// The longest REPLACE can make of a string of in_textLength characters when every occurrence of a
// search text of exactly in_searchLength characters becomes a replacement of in_replacementLength:
// the string's length when the replacement is not longer, its length times the replacement's
// otherwise. An empty search text is bounded as if the replacement went between every two
// characters and at both ends. Lengths beyond the long types' largest give a length beyond it.
uint64_t StrFnReplacedLength(uint64_t in_textLength, uint64_t in_searchLength, uint64_t in_replacementLength)
{
    const uint64_t text = std::min<uint64_t>(in_textLength, STRFN_LONG_LENGTH + 1);
    const uint64_t replacement = std::min<uint64_t>(in_replacementLength, STRFN_LONG_LENGTH + 1);
    if (0 == in_searchLength)
    {
        return text + (text + 1) * replacement;
    }
    if (replacement <= in_searchLength)
    {
        return text;
    }
    return text * replacement;
}

} // namespace

// ---- The routines the makers share ----

void AEScalarFnMetadataFactory::MakeSameStringMetadata(SEScalarFnID in_id, const varav_wstring& in_errorName,
                                                       AEValueList* in_arguments,
                                                       uint32_t in_integerArguments,
                                                       bool in_isParameterColumnOwn, TypeHolder& out_result,
                                                       ColumnHolder& out_columnMetadata,
                                                       ExpectedTypes& out_expectedArguments)
{
    ValidateArgumentCount(in_id, in_arguments, in_errorName);
    AEValueExpr* argument = in_arguments->GetElement(0);
    const StrFnShape text = StrFnCarriedShapeOf(argument);
    out_result = CreateStringMetadata(text.m_type, text.m_length);
    if (in_isParameterColumnOwn && IsParameterArgument(argument))
    {
        out_columnMetadata = CreateUnderivedColumnMetadata(STRFN_PARAMETER_LENGTH);
    }
    else
    {
        out_columnMetadata = StrFnCopiedColumn(argument, out_result->GetLengthOrIntervalPrecision());
    }
    // The argument is expected with its own type and length: a fixed length would cut a longer
    // value when the argument is converted.
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(text.m_type, text.m_length));
    for (uint32_t i = 0; i < in_integerArguments; ++i)
    {
        AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_INTEGER));
    }
}

void AEScalarFnMetadataFactory::MakeIntegerOfStringMetadata(SEScalarFnID in_id, AEValueList* in_arguments,
                                                            TypeHolder& out_result,
                                                            ExpectedTypes& out_expectedArguments)
{
    ValidateArgumentCount(in_id, in_arguments, GetNameText(in_id));
    const StrFnShape text = StrFnShapeOf(in_arguments->GetElement(0));
    out_result = CreateTypeMetadata(SQL_INTEGER);
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(text.m_type, text.m_length));
}

void AEScalarFnMetadataFactory::MakeLocateMetadata(SEScalarFnID in_id, DSIExtDataEngineContext* in_context,
                                                   AEValueList* in_arguments, bool in_hasStart,
                                                   TypeHolder& out_result,
                                                   ExpectedTypes& out_expectedArguments)
{
    ValidateArgumentCount(in_id, in_arguments, GetNameText(in_id));
    AEValueExpr* search = in_arguments->GetElement(0);
    AEValueExpr* text = in_arguments->GetElement(1);
    const StrFnShape shapes[] = {StrFnShapeOf(search), StrFnShapeOf(text)};
    const int16_t textClass =
        StrFnTextClass(StrFnCommonType(StrFnCoercionHandler(in_context), search, text), shapes, 2);
    out_result = CreateTypeMetadata(SQL_INTEGER);
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(textClass, shapes[0].m_textLength));
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(textClass, shapes[1].m_textLength));
    if (in_hasStart)
    {
        AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_INTEGER));
    }
}

void AEScalarFnMetadataFactory::MakeJoinedStringMetadata(SEScalarFnID in_id,
                                                         DSIExtDataEngineContext* in_context,
                                                         AEValueList* in_arguments, uint32_t in_secondIndex,
                                                         TypeHolder& out_result,
                                                         ColumnHolder& out_columnMetadata,
                                                         ExpectedTypes& out_expectedArguments)
{
    ValidateArgumentCount(in_id, in_arguments, GetNameText(in_id));
    AEValueExpr* first = in_arguments->GetElement(0);
    AEValueExpr* second = in_arguments->GetElement(in_secondIndex);
    // CONCAT and INSERT join text: a parameter is text joined with the other argument, never the
    // number a number beside it (INSERT's start and length) would make of it.
    for (AEValueExpr* argument : {first, second})
    {
        if (AE_NT_PARAMETER == argument->GetNodeType())
        {
            static_cast<AEParameter*>(argument)->TakeJoinedTextType((argument == first) ? second : first);
        }
    }
    ICoercionHandler* handler = StrFnCoercionHandler(in_context);
    const StrFnShape shapes[] = {StrFnCarriedShapeOf(first), StrFnCarriedShapeOf(second)};
    const int16_t common = StrFnCommonType(handler, first, second);
    const int16_t textClass = StrFnTextClass(common, shapes, 2);

    // A join longer than the long types' largest (an argument that nothing bounds) is of the long
    // type.
    const uint64_t joined = static_cast<uint64_t>(shapes[0].m_textLength) + shapes[1].m_textLength;
    out_result = (joined > STRFN_LONG_LENGTH) ? StrFnSizedResult(StrFnIsWide(textClass), false, joined)
                                              : CreateStringMetadata(textClass, static_cast<uint32_t>(joined));
    AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata());
    AEMetadataUtils::CoerceColumnMetadata(SE_OP_CONCAT, common, false, *first->GetColumnMetadata(),
                                          *second->GetColumnMetadata(), *column);
    if (nullptr != handler)
    {
        handler->CoerceOtherColumnMetadata(*first->GetColumnMetadata(), *second->GetColumnMetadata(),
                                           *column);
    }
    column->m_columnLength = out_result->GetLengthOrIntervalPrecision();
    out_columnMetadata = std::move(column);
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(textClass, shapes[0].m_textLength));
    for (uint32_t i = 1; i < in_secondIndex; ++i)
    {
        AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_INTEGER));
    }
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(textClass, shapes[1].m_textLength));
}

// ---- Makers ----

void AEScalarFnMetadataFactory::MakeNewMetadataAscii(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>&,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    MakeIntegerOfStringMetadata(SE_SCALAR_FN_ASCII, in_arguments, out_result, out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataChar(DSIExtDataEngineContext*, AEValueList*,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>&,
                                                    std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                    const varav_wstring&)
{
    out_result = CreateStringMetadata(SQL_CHAR, 1);
    AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_INTEGER));
}

void AEScalarFnMetadataFactory::MakeNewMetadataConcat(DSIExtDataEngineContext* in_context,
                                                      AEValueList* in_arguments,
                                                      AutoPtr<SqlTypeMetadata>& out_result,
                                                      AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                      std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                      const varav_wstring&)
{
    MakeJoinedStringMetadata(SE_SCALAR_FN_CONCAT, in_context, in_arguments, 1, out_result, out_columnMetadata,
                             out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataInsert(DSIExtDataEngineContext* in_context,
                                                      AEValueList* in_arguments,
                                                      AutoPtr<SqlTypeMetadata>& out_result,
                                                      AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                      std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                      const varav_wstring&)
{
    MakeJoinedStringMetadata(SE_SCALAR_FN_INSERT, in_context, in_arguments, 3, out_result, out_columnMetadata,
                             out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLCase(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring& in_name)
{
    MakeSameStringMetadata(SE_SCALAR_FN_LCASE, in_name, in_arguments, 0, true, out_result, out_columnMetadata,
                           out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLeft(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                    std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                    const varav_wstring&)
{
    MakeSameStringMetadata(SE_SCALAR_FN_LEFT, GetNameText(SE_SCALAR_FN_LEFT), in_arguments, 1, false,
                           out_result, out_columnMetadata, out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLength(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                      AutoPtr<SqlTypeMetadata>& out_result,
                                                      AutoPtr<DSI::DSIColumnMetadata>&,
                                                      std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                      const varav_wstring&)
{
    MakeIntegerOfStringMetadata(SE_SCALAR_FN_LENGTH, in_arguments, out_result, out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLocate2(DSIExtDataEngineContext* in_context,
                                                       AEValueList* in_arguments,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>&,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    MakeLocateMetadata(SE_SCALAR_FN_LOCATE_2, in_context, in_arguments, false, out_result,
                       out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLocate3(DSIExtDataEngineContext* in_context,
                                                       AEValueList* in_arguments,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>&,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    MakeLocateMetadata(SE_SCALAR_FN_LOCATE_3, in_context, in_arguments, true, out_result,
                       out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLTrim(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    MakeSameStringMetadata(SE_SCALAR_FN_LTRIM, GetNameText(SE_SCALAR_FN_LTRIM), in_arguments, 0, false,
                           out_result, out_columnMetadata, out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataRepeat(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                      AutoPtr<SqlTypeMetadata>& out_result,
                                                      AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                      std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                      const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_REPEAT, in_arguments);
    AEValueExpr* argument = in_arguments->GetElement(0);
    AEValueExpr* countArgument = in_arguments->GetElement(1);
    const StrFnShape text = StrFnCarriedShapeOf(argument);
    // The whole repetition is delivered: the string's length times a literal count (a count of
    // at most 2^31 - 1 times a 32-bit length stays within 64 bits); the long type otherwise.
    int64_t count = 0;
    const bool isBounded = StrFnReadCount(countArgument, HasDirectLiteralChild(countArgument), count);
    const uint64_t length =
        static_cast<uint64_t>(text.m_textLength) * static_cast<uint64_t>(std::max<int64_t>(count, 0));
    out_result = StrFnSizedResult(!StrFnIsNarrow(text.m_type), isBounded, length);
    out_columnMetadata = StrFnCopiedColumn(argument, out_result->GetLengthOrIntervalPrecision());
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(text.m_type, text.m_length));
    AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_INTEGER));
}

void AEScalarFnMetadataFactory::MakeNewMetadataReplace(DSIExtDataEngineContext* in_context,
                                                       AEValueList* in_arguments,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_REPLACE, in_arguments);
    ICoercionHandler* handler = StrFnCoercionHandler(in_context);
    AEValueExpr* text = in_arguments->GetElement(0);
    AEValueExpr* search = in_arguments->GetElement(1);
    AEValueExpr* replacement = in_arguments->GetElement(2);
    const SqlTypeMetadata& textType = StrFnTypeOf(text);
    const SqlTypeMetadata& searchType = StrFnTypeOf(search);
    const SqlTypeMetadata& replacementType = StrFnTypeOf(replacement);
    const StrFnShape shapes[] = {StrFnCarriedShapeOf(text), StrFnCarriedShapeOf(search),
                                 StrFnCarriedShapeOf(replacement)};

    AutoPtr<SqlTypeMetadata> firstCommon;
    if (nullptr != handler)
    {
        firstCommon =
            handler->CoerceOtherType(textType, searchType, text->GetColumnSize(), search->GetColumnSize());
    }
    AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata());
    int16_t common = 0;
    if (!firstCommon.IsNull())
    {
        handler->CoerceOtherColumnMetadata(*text->GetColumnMetadata(), *search->GetColumnMetadata(), *column);
        AutoPtr<SqlTypeMetadata> finalCommon = handler->CoerceOtherType(
            *firstCommon, replacementType, column->m_columnLength, replacement->GetColumnSize());
        // Without an answer for the third argument, the engine's table combines it with the
        // engine's first answer.
        common = finalCommon.IsNull()
                     ? AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, firstCommon->GetSqlType(),
                                                       firstCommon->IsUnsigned(), shapes[2].m_type,
                                                       replacementType.IsUnsigned())
                     : finalCommon->GetSqlType();
    }
    else
    {
        const int16_t pairCommon = AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, textType, searchType);
        AEMetadataUtils::CoerceColumnMetadata(SE_OP_COMPARISON, pairCommon, false, *text->GetColumnMetadata(),
                                              *search->GetColumnMetadata(), *column);
        const bool isPairUnsigned = textType.IsUnsigned() && searchType.IsUnsigned();
        common = AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, pairCommon, isPairUnsigned, shapes[2].m_type,
                                                 replacementType.IsUnsigned());
    }
    const int16_t textClass = StrFnTextClass(common, shapes, 3);

    // The whole result is delivered: bounded by the string's length when the search and
    // replacement texts are literals, whose lengths are then exact; the long type otherwise.
    const bool isBounded = StrFnIsTextLiteral(search) && StrFnIsTextLiteral(replacement);
    const uint64_t length =
        isBounded ? StrFnReplacedLength(shapes[0].m_textLength, shapes[1].m_length, shapes[2].m_length) : 0;
    out_result = StrFnSizedResult(StrFnIsWide(textClass), isBounded, length);
    column->m_columnLength = out_result->GetLengthOrIntervalPrecision();
    out_columnMetadata = std::move(column);
    for (const StrFnShape& shape : shapes)
    {
        AppendExpectedType(out_expectedArguments, CreateStringMetadata(textClass, shape.m_textLength));
    }
}

void AEScalarFnMetadataFactory::MakeNewMetadataRight(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    MakeSameStringMetadata(SE_SCALAR_FN_RIGHT, GetNameText(SE_SCALAR_FN_RIGHT), in_arguments, 1, false,
                           out_result, out_columnMetadata, out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataRTrim(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    MakeSameStringMetadata(SE_SCALAR_FN_RTRIM, GetNameText(SE_SCALAR_FN_RTRIM), in_arguments, 0, false,
                           out_result, out_columnMetadata, out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSoundEx(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_SOUNDEX, in_arguments);
    AEValueExpr* argument = in_arguments->GetElement(0);
    const StrFnShape text = StrFnShapeOf(argument);
    out_result = CreateStringMetadata(SQL_CHAR, 4);
    out_columnMetadata = StrFnCopiedColumn(argument, 4);
    AppendExpectedType(out_expectedArguments, CreateStringMetadata(text.m_type, text.m_length));
}

void AEScalarFnMetadataFactory::MakeNewMetadataSpace(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_SPACE, in_arguments);
    // As many blanks as a literal count asks for; the long type otherwise.
    AEValueExpr* countArgument = in_arguments->GetElement(0);
    int64_t count = 0;
    const bool isBounded = StrFnReadCount(countArgument, HasDirectLiteralChild(countArgument), count);
    out_result = StrFnSizedResult(true, isBounded, static_cast<uint64_t>(std::max<int64_t>(count, 0)));
    out_columnMetadata = CreateUnderivedColumnMetadata(out_result->GetLengthOrIntervalPrecision());
    AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_INTEGER));
}

void AEScalarFnMetadataFactory::MakeNewMetadataSubstring3(
    DSIExtDataEngineContext*, AEValueList* in_arguments, AutoPtr<SqlTypeMetadata>& out_result,
    AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata, std::vector<SqlTypeMetadata*>& out_expectedArguments,
    const varav_wstring&)
{
    MakeSameStringMetadata(SE_SCALAR_FN_SUBSTRING_3, GetNameText(SE_SCALAR_FN_SUBSTRING_3), in_arguments, 2,
                           false, out_result, out_columnMetadata, out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSubstring2(
    DSIExtDataEngineContext*, AEValueList* in_arguments, AutoPtr<SqlTypeMetadata>& out_result,
    AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata, std::vector<SqlTypeMetadata*>& out_expectedArguments,
    const varav_wstring&)
{
    MakeSameStringMetadata(SE_SCALAR_FN_SUBSTRING_2, GetNameText(SE_SCALAR_FN_SUBSTRING_2), in_arguments, 1,
                           false, out_result, out_columnMetadata, out_expectedArguments);
}

void AEScalarFnMetadataFactory::MakeNewMetadataUCase(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring& in_name)
{
    MakeSameStringMetadata(SE_SCALAR_FN_UCASE, in_name, in_arguments, 0, false, out_result,
                           out_columnMetadata, out_expectedArguments);
}

// ---- Validators ----

void AEScalarFnMetadataFactory::ValidateAscii(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_ASCII, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateChar(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_CHAR, in_arguments);
    // Only a code whose text is no 32-bit integer is refused; its value is not checked.
    ValidateIntegerLiteral(in_arguments->GetElement(0));
}

void AEScalarFnMetadataFactory::ValidateConcat(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                               const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_CONCAT, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateInsert(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                               const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_INSERT, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateLCase(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring& in_name)
{
    // LOWER is checked as LCASE but named as written.
    ValidateArgumentCount(SE_SCALAR_FN_LCASE, in_arguments, in_name);
    ValidateArgumentKinds(SE_SCALAR_FN_LCASE, SE_SCALAR_FN_LCASE, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateLeft(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_LEFT, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateLength(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                               const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_LENGTH, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateLocate2(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_LOCATE_2, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateLocate3(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_LOCATE_3, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateLTrim(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_LTRIM, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateRepeat(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                               const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_REPEAT, in_arguments);
    // A negative or zero count passes; only a count that is no 32-bit integer is refused.
    ValidateIntegerLiteral(in_arguments->GetElement(1));
}

void AEScalarFnMetadataFactory::ValidateReplace(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_REPLACE, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateRight(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_RIGHT, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateRTrim(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_RTRIM, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateSoundEx(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_SOUNDEX, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateSpace(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_SPACE, in_arguments);
    ValidateIntegerLiteral(in_arguments->GetElement(0));
}

void AEScalarFnMetadataFactory::ValidateSubstring3(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                   const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_SUBSTRING_3, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateSubstring2(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                   const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_SUBSTRING_2, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateUCase(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring& in_name)
{
    // UPPER is checked as UCASE but named as written.
    ValidateArgumentCount(SE_SCALAR_FN_UCASE, in_arguments, in_name);
    ValidateArgumentKinds(SE_SCALAR_FN_UCASE, SE_SCALAR_FN_UCASE, in_arguments);
}

} // namespace SQLEngine
} // namespace Varav
