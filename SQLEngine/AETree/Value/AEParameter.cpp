#include "SQLEngine/AETree/Value/AEParameter.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/AETypeDerivation.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Statement/AEInsert.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtParameterMetadata.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEPARAMETER_SOURCE = "AETree/Value/AEParameter";

// The precision of the DECIMAL a parameter compared with a decimal literal takes.
const int16_t AE_PARAMETER_MAX_DECIMAL_PRECISION = 38;

// The largest length of a character or binary value, the long types' size: the length of a value
// that nothing in the statement bounds.
const uint32_t AE_PARAMETER_LARGEST_LENGTH = 2147483647;

// Whether the type is a character or binary one.
bool IsTextOrBinary(const Support::SqlTypeMetadata* in_type)
{
    return (nullptr != in_type) &&
           (in_type->IsCharacterType() || in_type->IsWideCharacterType() || in_type->IsBinaryType());
}

// Whether the type is a character or binary one of the largest length, which nothing bounds.
bool IsUnboundedTextType(const Support::SqlTypeMetadata* in_type)
{
    return IsTextOrBinary(in_type) &&
           (AE_PARAMETER_LARGEST_LENGTH <= in_type->GetLengthOrIntervalPrecision());
}

// Whether the value is the ELSE of the CASE (simple or searched; not a simple CASE's operand).
bool IsCaseElse(AENode* in_case, AENode* in_value)
{
    AEValueExpr* caseNode = in_case->GetAsValueExpr();
    return (AE_NT_SIMPLE_CASE == in_case->GetNodeType())
               ? (caseNode->GetAsSimpleCase()->HasElseClause() &&
                  (caseNode->GetAsSimpleCase()->GetElseClause() == in_value))
               : (caseNode->GetAsSearchedCase()->HasElseClause() &&
                  (caseNode->GetAsSearchedCase()->GetElseClause() == in_value));
}

// Whether a negation takes a value of the type: a number or an interval.
bool IsNegatableType(const Support::SqlTypeMetadata& in_type)
{
    return in_type.IsIntegerType() || in_type.IsExactNumericType() || in_type.IsApproximateNumericType() ||
           in_type.IsIntervalType();
}

// Whether values of the kind of place compare the parameter with the value beside it.
bool IsComparingPlace(AENodeType in_place)
{
    return (AE_NT_COMPARISON == in_place) || (AE_NT_IN_PREDICATE == in_place) ||
           (AE_NT_QUANTIFIED_COMPARISON == in_place);
}

// Whether the kind of place is arithmetic on two numbers (+, -, *, /).
bool IsArithmeticPlace(AENodeType in_place)
{
    return (AE_NT_ADD == in_place) || (AE_NT_SUBTRACT == in_place) || (AE_NT_MULTIPLY == in_place) ||
           (AE_NT_DIVIDE == in_place);
}

// Frees the argument types a function's maker gave that no node took over.
class ExpectedArgumentTypes
{
public:
    ExpectedArgumentTypes() {}
    ExpectedArgumentTypes(const ExpectedArgumentTypes&) = delete;
    ExpectedArgumentTypes& operator=(const ExpectedArgumentTypes&) = delete;
    ~ExpectedArgumentTypes()
    {
        for (Support::SqlTypeMetadata* type : m_types)
        {
            delete type;
        }
    }

    std::vector<Support::SqlTypeMetadata*> m_types;
};

// Puts an argument back in its place in the list, however its stand-in's typing ends.
class ArgumentRestorer
{
public:
    ArgumentRestorer(AEValueList* io_arguments, uint32_t in_index,
                     Support::SharedPtr<AEValueExpr> in_argument)
        : m_arguments(io_arguments), m_index(in_index), m_argument(std::move(in_argument))
    {
    }
    ArgumentRestorer(const ArgumentRestorer&) = delete;
    ArgumentRestorer& operator=(const ArgumentRestorer&) = delete;
    ~ArgumentRestorer() { m_arguments->ReplaceNode(m_index, m_argument); }

private:
    AEValueList* m_arguments;
    uint32_t m_index;
    Support::SharedPtr<AEValueExpr> m_argument;
};

// Marks the parameter's inference as under way for as long as it runs.
class InferenceScope
{
public:
    explicit InferenceScope(bool& io_flag) : m_flag(io_flag) { m_flag = true; }
    ~InferenceScope() { m_flag = false; }
    InferenceScope(const InferenceScope&) = delete;
    InferenceScope& operator=(const InferenceScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

AEParameter::AEParameter(uint16_t in_index, bool in_useDefaultValue, DSIExtDataEngineContext* in_context)
    : m_parameterType(DSI::PARAM_INPUT), m_inputData(nullptr), m_outputData(nullptr), m_index(in_index),
      m_inputLength(0), m_maxCharLiteralLength(0), m_maxBinaryLiteralLength(0), m_nullable(1),
      m_hasDefaultValue(false), m_useDefaultValue(in_useDefaultValue), m_valueVariesDuringExecution(false),
      m_widenToLiteralLimits(true), m_isTyped(false), m_isInferring(false), m_isBesideNumericLiteral(false),
      m_isBesideNumericLiteralOperand(false), m_isTypedByBinding(false), m_hasStandInType(false),
      m_isValueRead(false), m_isTypedByNumberLiteral(false), m_siblingNode(nullptr),
      m_isBesideTextLiteral(false), m_isBesideTextValue(false), m_isBoundNull(false),
      m_literalOperation(AE_NT_ADD), m_literalOperandType(SQL_BIGINT)
{
    if ((0 == in_index) || ((AE_STATIC_DEFAULT_PARAMETER_INDEX == in_index) && !in_useDefaultValue))
    {
        throw SEInvalidArgumentException(Support::SI_EK_INVALID_ARG,
                                         AEPlaceParams(AEPARAMETER_SOURCE, __LINE__));
    }
    SetDynamicParameterFlag(true);
    if (nullptr != in_context)
    {
        m_maxCharLiteralLength =
            in_context->GetProperty(DSI::DSI_CONN_MAX_CHAR_LITERAL_LEN)->GetUInt32Value();
        m_maxBinaryLiteralLength =
            in_context->GetProperty(DSI::DSI_CONN_MAX_BINARY_LITERAL_LEN)->GetUInt32Value();
    }
    ColumnMetadata().m_collatingCoercibility = 0;
    if (nullptr != in_context)
    {
        m_widenToLiteralLimits =
            (Support::varav_wstring("Y") ==
             in_context->GetProperty(DSIEXT_DE_WIDEN_PARAMETER_LENGTH)->GetWStringValue());
    }
}

AEParameter::AEParameter(const AEParameter& in_other)
    : AETerminalExprT<AEValueExpr>(in_other), m_parameterType(in_other.m_parameterType),
      m_inputData(in_other.m_inputData), m_outputData(in_other.m_outputData), m_index(in_other.m_index),
      m_inputLength(in_other.m_inputLength), m_maxCharLiteralLength(in_other.m_maxCharLiteralLength),
      m_maxBinaryLiteralLength(in_other.m_maxBinaryLiteralLength), m_nullable(in_other.m_nullable),
      m_hasDefaultValue(in_other.m_hasDefaultValue), m_useDefaultValue(in_other.m_useDefaultValue),
      m_valueVariesDuringExecution(in_other.m_valueVariesDuringExecution),
      m_widenToLiteralLimits(in_other.m_widenToLiteralLimits), m_isTyped(in_other.m_isTyped),
      m_isInferring(false), m_isBesideNumericLiteral(in_other.m_isBesideNumericLiteral),
      m_isBesideNumericLiteralOperand(in_other.m_isBesideNumericLiteralOperand),
      m_isTypedByBinding(in_other.m_isTypedByBinding), m_hasStandInType(in_other.m_hasStandInType),
      m_isValueRead(in_other.m_isValueRead), m_isTypedByNumberLiteral(in_other.m_isTypedByNumberLiteral),
      m_siblingNode(nullptr), m_isBesideTextLiteral(in_other.m_isBesideTextLiteral),
      m_isBesideTextValue(in_other.m_isBesideTextValue), m_isBoundNull(in_other.m_isBoundNull),
      m_literalOperation(in_other.m_literalOperation), m_literalOperandType(in_other.m_literalOperandType)
{
    if (!in_other.m_placeType.IsNull())
    {
        m_placeType = AEUtils::CloneMetadata(*in_other.m_placeType);
    }
    if (!in_other.m_boundValueType.IsNull())
    {
        m_boundValueType = AEUtils::CloneMetadata(*in_other.m_boundValueType);
    }
}

AEParameter::~AEParameter() {}

void AEParameter::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitParameter(this);
}

bool AEParameter::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_PARAMETER != in_other->GetNodeType()))
    {
        return false;
    }
    const AEParameter* other = static_cast<const AEParameter*>(in_other);
    return (m_index == other->m_index) && (m_parameterType == other->m_parameterType);
}

void AEParameter::SetIndex(uint16_t in_index)
{
    if (0 == in_index)
    {
        throw SEInvalidArgumentException(Support::SI_EK_INVALID_ARG,
                                         AEPlaceParams(AEPARAMETER_SOURCE, __LINE__));
    }
    m_index = in_index;
}

void* AEParameter::GetInputData(uint32_t& out_length) const
{
    if (m_valueVariesDuringExecution)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_CANNOT_QUERY_PARAMETER_VALUE_DURING_PASSDOWN));
    }
    m_isValueRead = true;
    out_length = m_inputLength;
    return m_inputData;
}

void AEParameter::SetInputData(void* in_data, uint32_t in_length)
{
    m_inputData = in_data;
    m_inputLength = in_length;
}

bool AEParameter::UseDefaultValue() const
{
    if (m_valueVariesDuringExecution)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_CANNOT_QUERY_PARAMETER_VALUE_DURING_PASSDOWN));
    }
    m_isValueRead = true;
    return m_useDefaultValue;
}

Support::SqlTypeMetadata* AEParameter::GetMetadata()
{
    if (!m_isTyped)
    {
        if (m_isInferring)
        {
            // Asked again from within its own inference (two parameters of one CASE each
            // taking the other's type): no type here ends the cycle.
            return nullptr;
        }
        InferenceScope scope(m_isInferring);
        InitializeMetadata();
    }
    return AEValueExpr::GetMetadata();
}

bool AEParameter::IsUnboundedText()
{
    return m_isTyped && IsUnboundedTextType(AEValueExpr::GetMetadata());
}

uint32_t AEParameter::GetDescribedLength()
{
    const Support::SqlTypeMetadata* type = GetMetadata();
    if ((nullptr == type) || IsUnboundedTextType(type))
    {
        return 0;
    }
    return type->GetLengthOrIntervalPrecision();
}

void AEParameter::SetMetadata(Support::SqlTypeMetadata* in_metadata)
{
    if (nullptr == in_metadata)
    {
        throw SEInvalidArgumentException(Support::SI_EK_INVALID_ARG,
                                         AEPlaceParams(AEPARAMETER_SOURCE, __LINE__));
    }
    const uint32_t length = in_metadata->GetLengthOrIntervalPrecision();
    if (!m_isTyped || (AEValueExpr::GetMetadata() != in_metadata))
    {
        AEValueExpr::SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata>(in_metadata));
    }
    ColumnMetadata().m_columnLength = length;
    m_isTyped = true;
}

void AEParameter::SetBoundMetadata(Support::SqlTypeMetadata* in_metadata)
{
    SetMetadata(in_metadata);
    m_isTypedByBinding = true;
}

bool AEParameter::IsSubQueryResult()
{
    // Up through the value expressions to a select list or an aggregation's list.
    AENode* from = this;
    AENode* node = GetParent();
    while ((nullptr != node) && (node->IsValueExpr() || (AE_NT_VALUE_LIST == node->GetNodeType())))
    {
        from = node;
        node = node->GetParent();
    }
    if ((nullptr == node) || (AE_NT_VALUE_LIST != from->GetNodeType()) ||
        ((AE_NT_PROJECT != node->GetNodeType()) && (AE_NT_AGGREGATE != node->GetNodeType())))
    {
        return false;
    }
    // Up through what passes the values on as columns of one query, to what reads them.
    for (node = node->GetParent(); nullptr != node; node = node->GetParent())
    {
        switch (node->GetNodeType())
        {
        case AE_NT_PROJECT:
        case AE_NT_AGGREGATE:
        case AE_NT_SELECT:
        case AE_NT_SORT:
        case AE_NT_TOP:
        case AE_NT_TOP_N_SORT:
        case AE_NT_DISTINCT:
        case AE_NT_UNION:
        case AE_NT_EXCEPT:
        case AE_NT_INTERSECT:
            continue;
        case AE_NT_SUB_QUERY:
        {
            // The columns of an EXISTS sub-query are never read.
            AENode* parent = node->GetParent();
            return (nullptr != parent) && (AE_NT_EXISTS_PREDICATE != parent->GetNodeType());
        }
        default:
            return !node->IsStatement();
        }
    }
    return false;
}

bool AEParameter::IsSameValueFamily(const Support::SqlTypeMetadata& in_bound,
                                    const Support::SqlTypeMetadata& in_place)
{
    const Support::SqlDataTypeUtilities& types = Support::SqlDataTypeUtilities::GetInstance();
    const int16_t bound = in_bound.GetSqlType();
    const int16_t place = in_place.GetSqlType();
    return (types.IsNumericType(bound) && types.IsNumericType(place)) ||
           (types.IsAnyCharacterType(bound) && types.IsAnyCharacterType(place)) ||
           (types.IsDatetimeType(bound) && types.IsDatetimeType(place)) ||
           (types.IsBinaryType(bound) && types.IsBinaryType(place));
}

bool AEParameter::IsScalarFnArgument() const
{
    const AENode* node = GetParent();
    while ((nullptr != node) && (AE_NT_VALUE_LIST == node->GetNodeType()))
    {
        node = node->GetParent();
    }
    return (nullptr != node) && (AE_NT_SCALAR_FN == node->GetNodeType());
}

bool AEParameter::IsIfNullArgument() const
{
    const AENode* list = GetParent();
    const AENode* function = (nullptr == list) ? nullptr : list->GetParent();
    return (nullptr != function) && (AE_NT_VALUE_LIST == list->GetNodeType()) &&
           (AE_NT_SCALAR_FN == function->GetNodeType()) &&
           (SE_SCALAR_FN_IFNULL == static_cast<const AEScalarFn*>(function)->GetScalarFnID());
}

bool AEParameter::IsArithmeticOperand()
{
    AENode* from = this;
    AENode* node = GetParent();
    while ((nullptr != node) &&
           ((AE_NT_NEGATE == node->GetNodeType()) || (AE_NT_RENAME == node->GetNodeType())))
    {
        from = node;
        node = node->GetParent();
    }
    if ((nullptr == node) || (2 != node->GetChildCount()) ||
        ((AE_NT_ADD != node->GetNodeType()) && (AE_NT_SUBTRACT != node->GetNodeType()) &&
         (AE_NT_MULTIPLY != node->GetNodeType()) && (AE_NT_DIVIDE != node->GetNodeType())))
    {
        return false;
    }
    AENode* other = (node->GetChild(0) == from) ? node->GetChild(1) : node->GetChild(0);
    if (nullptr == other)
    {
        return false;
    }
    // The other operand's type is its own only without parameters in it.
    for (AETreeWalker walker(other); walker.HasMore();)
    {
        if (AE_NT_PARAMETER == walker.GetNext()->GetNodeType())
        {
            return false;
        }
    }
    return true;
}

bool AEParameter::ConvertsBinding(const Support::SqlTypeMetadata& in_bound, bool in_isNull)
{
    if (m_placeType.IsNull() && m_isTyped && !m_isTypedByBinding && !m_hasStandInType)
    {
        m_placeType = AEUtils::CloneMetadata(*AEValueExpr::GetMetadata());
    }
    if ((DSI::PARAM_INPUT != m_parameterType) || m_placeType.IsNull())
    {
        return false;
    }
    const bool isText = in_bound.IsCharacterType() || in_bound.IsWideCharacterType();
    const bool isConvertible = AEUtils::IsConversionLegal(in_bound.GetSqlType(), m_placeType->GetSqlType());
    if (in_isNull && isConvertible)
    {
        // A NULL says nothing of the values its place takes (a client binds it one character or
        // digit wide): it keeps the place's type, so that the values beside it keep theirs. A
        // type that never converts to the place's is refused by its binding, as a value's is.
        return true;
    }
    // A value bound where nothing bounds the text (text, or a number, a date or a time that joins as
    // its text) keeps the place's type, of any length, so that the types above the parameter (a
    // function's result column) do not follow what one execution binds: an application that bound
    // its columns after an execution reads a longer value of the next one whole.
    if (m_placeType->IsAnyCharacterType() && IsUnboundedTextType(m_placeType.Get()) &&
        !in_bound.IsBinaryType() && isConvertible)
    {
        return true;
    }
    // A value of a sub-query's result of the kind its place gives (a number where a number
    // stands, text where text does) keeps its own type, as it does at the top level: the query
    // around the sub-query takes the column's new type (a DECIMAL computed exactly, text at its
    // length). A value of another kind that converts to the place's type is converted to it.
    // An argument of a scalar function bound with a type that never converts to the one the
    // function gave it (a number where a date/time function wants a timestamp) is typed as bound
    // wherever it stands: the function then refuses it as it does at the top level, instead of
    // each value failing to convert.
    if (isText && AEUtils::IsTypeNumeric(*m_placeType) &&
        (IsArithmeticOperand() || (nullptr != FindNegation())))
    {
        return isConvertible || !IsScalarFnArgument();
    }
    // So is a value that a CASE, COALESCE, IFNULL or NULLIF passes on, or NULLIF compares, whose
    // values meet the others' in one type there (a str bound beside a date).
    return !IsSameValueFamily(in_bound, *m_placeType) && isConvertible &&
           (IsSubQueryResult() || MayFollowItsPlace());
}

void AEParameter::TakeBinding(Support::AutoPtr<Support::SqlTypeMetadata> in_bound, bool in_isConverted,
                              bool in_isNull)
{
    if (in_bound.IsNull() || (in_isConverted && m_placeType.IsNull()))
    {
        throw SEInvalidArgumentException(Support::SI_EK_INVALID_ARG,
                                         AEPlaceParams(AEPARAMETER_SOURCE, __LINE__));
    }
    m_isBoundNull = in_isNull;
    if (!in_isConverted)
    {
        m_boundValueType.Clear();
        SetBoundMetadata(in_bound.Detach());
        return;
    }
    if (m_isTypedByBinding)
    {
        SetMetadata(AEUtils::CloneMetadata(*m_placeType).Detach());
        m_isTypedByBinding = false;
    }
    m_boundValueType = std::move(in_bound);
}

void AEParameter::SetConvertedInputData(const Support::SqlTypeMetadata* in_sourceType, const void* in_data,
                                        uint32_t in_length, Support::IWarningListener& in_listener)
{
    if (m_boundValueType.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetConvertedInputData", AEPARAMETER_SOURCE);
    }
    if (nullptr == in_data)
    {
        SetInputData(nullptr, 0);
        return;
    }
    Support::AutoPtr<Support::SqlTypeMetadata> sourceType =
        AEUtils::CloneMetadata((nullptr == in_sourceType) ? *m_boundValueType : *in_sourceType);
    Support::AutoPtr<Support::SqlData> source =
        Support::SqlDataFactory::GetInstance().CreateNewSqlData(sourceType.Get());
    source->SetNull(false);
    source->SetLength(in_length);
    const uint32_t copied = std::min(in_length, source->GetLength());
    if (0 != copied)
    {
        std::memcpy(source->GetBuffer(), in_data, copied);
    }
    Support::SqlTypeMetadata* ownType = AEValueExpr::GetMetadata();
    if (m_convertedInput.IsNull() || (m_convertedInput->GetMetadata() != ownType))
    {
        m_convertedInput = Support::SqlDataFactory::GetInstance().CreateNewSqlData(ownType);
    }
    m_convertedInput->SetNull(false);
    Support::AutoPtr<Support::ISqlToSqlConverter> converter =
        Support::SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*source, *m_convertedInput,
                                                                               &in_listener);
    Support::AutoPtr<Support::ConversionResult> result = converter->Convert(*source, *m_convertedInput);
    if (!result.IsNull())
    {
        if (Support::CONV_FRACTIONAL_TRUNCATION == result->GetConversionState())
        {
            // A bound number whose fraction the type cannot hold is refused, never cut.
            throw SESqlErrorException(SESqlError(SE_ERR_RIGHT_DATA_TRUNCATION));
        }
        Support::ConversionUtilities::CheckConversionResult(in_listener, std::move(result), 0, 0);
    }
    SetInputData(m_convertedInput->GetBuffer(), m_convertedInput->GetLength());
}

void AEParameter::AdoptType(const Support::SqlTypeMetadata& in_type, uint32_t in_length,
                            uint32_t in_octetLength)
{
    Support::AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            in_type.GetSqlType(), in_type.IsUnsigned(), Support::ZOV_BUFFER_OWNED);
    type->SetPrecision(in_type.GetPrecision());
    type->SetScale(in_type.GetScale());
    type->SetLengthOrIntervalPrecision(in_length);
    type->SetOctetLength(in_octetLength);
    AEValueExpr::SetMetadata(std::move(type));
    ColumnMetadata().m_columnLength = in_length;
    m_isTyped = true;
}

void AEParameter::AdoptWidenedType(const Support::SqlTypeMetadata& in_type, uint32_t in_length,
                                   uint32_t in_octetLength)
{
    uint32_t length = in_length;
    uint32_t octetLength = in_octetLength;
    if (in_type.IsCharacterType())
    {
        if (m_widenToLiteralLimits)
        {
            length = std::max(length, m_maxCharLiteralLength);
            octetLength = std::max(octetLength, m_maxCharLiteralLength);
        }
    }
    else if (in_type.IsWideCharacterType())
    {
        if (m_widenToLiteralLimits)
        {
            length = std::max(length, m_maxCharLiteralLength);
        }
        Support::AutoPtr<Support::SqlTypeMetadata> probe =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                in_type.GetSqlType(), in_type.IsUnsigned(), Support::ZOV_BUFFER_OWNED);
        const uint64_t octets =
            static_cast<uint64_t>(length) *
            static_cast<uint64_t>(Support::EncodingInfo::GetNumBytesInCodeUnit(probe->GetEncoding()));
        octetLength = static_cast<uint32_t>(std::min<uint64_t>(octets, UINT32_MAX));
    }
    else if (in_type.IsBinaryType())
    {
        if (m_widenToLiteralLimits)
        {
            length = std::max(length, m_maxBinaryLiteralLength);
            octetLength = std::max(octetLength, m_maxBinaryLiteralLength);
        }
    }
    AdoptType(in_type, length, octetLength);
}

Support::SqlTypeMetadata* AEParameter::GetValueMetadata(AENode* in_node)
{
    return in_node->GetAsValueExpr()->GetMetadata();
}

void AEParameter::InitializeMetadata()
{
    SECheckStackLeft();
    m_isTypedByNumberLiteral = false;
    AENode* parent = GetParent();
    if ((nullptr != parent) && (AE_NT_VALUE_LIST == parent->GetNodeType()) &&
        (nullptr != parent->GetParent()))
    {
        AENode* grandParent = parent->GetParent();
        switch (grandParent->GetNodeType())
        {
        case AE_NT_SCALAR_FN:
            if (SE_SCALAR_FN_IFNULL == grandParent->GetAsValueExpr()->GetAsScalarFn()->GetScalarFnID())
            {
                // IFNULL passes its arguments on: the value beside, or beside the IFNULL, types
                // them, as it does while the function is built.
                break;
            }
            InitializeScalarFnArgument(grandParent->GetAsValueExpr()->GetAsScalarFn());
            return;
        case AE_NT_PROCEDURE:
            InitializeProcedureArgument(grandParent->GetAsRelationalExpr()->GetAsProcedure());
            return;
        case AE_NT_TABLE_CONSTRUCTOR:
        case AE_NT_INSERTION_TABLE:
        {
            AEInsert* insert = FindInsertOfRow(grandParent);
            if (nullptr != insert)
            {
                InitializeInsertParameter(insert, parent->GetAsValueList());
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    if ((nullptr != parent) && (AE_NT_ADD == parent->GetNodeType()) &&
        static_cast<AEAdd*>(parent)->JoinsText())
    {
        // An operand of || is text, whatever the other operand is.
        AdoptJoinedTextType((parent->GetChild(0) == this) ? parent->GetChild(1) : parent->GetChild(0));
        return;
    }
    if ((nullptr != parent) && (AE_NT_TOP == parent->GetNodeType()))
    {
        // A row count, or a percentage of the rows.
        Support::AutoPtr<Support::SqlTypeMetadata> count =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                parent->GetAsRelationalExpr()->GetAsTop()->IsPercent() ? SQL_DOUBLE : SQL_BIGINT, true);
        AdoptType(*count, count->GetLengthOrIntervalPrecision(), count->GetOctetLength());
        AEValueExpr::GetMetadata()->SetIsUnsigned(true);
        return;
    }
    // A negated value is a number (or an interval), whatever its place: the column it lands in
    // types it when that column is of such a type, and no other type of its place is taken.
    AENode* const negation = FindNegation();
    if ((nullptr != negation) && AdoptNegatedTargetType(negation))
    {
        return;
    }
    m_isBesideNumericLiteral = false;
    m_isBesideNumericLiteralOperand = false;
    m_siblingNode = nullptr;
    Support::SqlTypeMetadata* sibling = GetSiblingMetadata(parent, this);
    if (nullptr == sibling)
    {
        // Nothing beside the parameter gives a type: what beside the value that passes it on
        // (a CASE, COALESCE, IFNULL or NULLIF it is a result or argument of) gives one.
        sibling = GetPassedOnSiblingMetadata();
    }
    if ((nullptr != negation) && (nullptr != sibling) && !IsNegatableType(*sibling))
    {
        // A date, a time or text beside the negation gives it no type: the default number,
        // which the place then takes or refuses as it takes or refuses any number.
        m_isBesideNumericLiteral = false;
        m_isBesideNumericLiteralOperand = false;
        m_siblingNode = nullptr;
        AdoptNegatedDefaultType();
        return;
    }
    AdoptSiblingType(sibling, m_siblingNode);
    m_siblingNode = nullptr;
}

void AEParameter::AdoptSiblingType(Support::SqlTypeMetadata* in_sibling, AENode* in_siblingNode)
{
    m_isBesideTextLiteral = (nullptr != in_sibling) && IsTextLiteralValue(in_siblingNode);
    m_isBesideTextValue = (nullptr != in_sibling) && !m_isBesideTextLiteral && IsOwnTextValue(in_siblingNode);
    const bool isBesideNumberLiteral = (nullptr != in_sibling) && IsNumberLiteralValue(in_siblingNode);
    if (nullptr == in_sibling)
    {
        // Nothing beside it gives a type, but the column its value goes into does.
        if (AdoptSelectedTargetType())
        {
            return;
        }
        AdoptStandInType();
        return;
    }
    if (m_isBesideNumericLiteral)
    {
        AdoptLiteralFamilyType(*in_sibling);
        return;
    }
    if (m_isBesideNumericLiteralOperand)
    {
        AdoptArithmeticLiteralType();
        return;
    }
    AdoptWidenedType(*in_sibling, in_sibling->GetLengthOrIntervalPrecision(), in_sibling->GetOctetLength());
    m_isTypedByNumberLiteral = isBesideNumberLiteral;
}

void AEParameter::AdoptStandInType()
{
    Support::AutoPtr<Support::SqlTypeMetadata> integer =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, false);
    AdoptType(*integer, integer->GetLengthOrIntervalPrecision(), integer->GetOctetLength());
    m_hasStandInType = true;
}

void AEParameter::AdoptNegatedDefaultType()
{
    // The type a parameter whose place gives none stands in with, but the place's own: values
    // bound as text are numbers here, and a date or a time is refused.
    Support::AutoPtr<Support::SqlTypeMetadata> integer =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, false);
    AdoptType(*integer, integer->GetLengthOrIntervalPrecision(), integer->GetOctetLength());
}

AENode* AEParameter::FindNegation()
{
    AENode* negation = nullptr;
    for (AENode* node = GetParent(); (nullptr != node) && (AE_NT_NEGATE == node->GetNodeType());
         node = node->GetParent())
    {
        negation = node;
    }
    return negation;
}

bool AEParameter::AdoptNegatedTargetType(AENode* in_negation)
{
    const Support::SqlTypeMetadata* type = nullptr;
    uint32_t columnSize = 0;
    int32_t nullable = 1;
    // Through a select item's name, and what passes the negation's value on.
    AENode* const value = FindHoldingValue(in_negation, false);
    AENode* const row = value->GetParent();
    AENode* const rows = (nullptr == row) ? nullptr : row->GetParent();
    if ((nullptr != rows) && (AE_NT_VALUE_LIST == row->GetNodeType()) &&
        (AE_NT_INSERTION_TABLE == rows->GetNodeType()))
    {
        // A row of an INSERT's VALUES, whose values are typed as the rows are built, before the
        // statement holds them: the table's columns are the target columns, in the row's order.
        for (uint32_t i = 0; i < row->GetChildCount(); ++i)
        {
            if (row->GetChild(i) == value)
            {
                DSI::IColumn* column = rows->GetAsRelationalExpr()->GetColumn(static_cast<uint16_t>(i));
                type = column->GetMetadata();
                columnSize = column->GetColumnSize();
            }
        }
    }
    if ((nullptr == type) && !FindLandingColumn(value, type, columnSize, nullable))
    {
        return false;
    }
    m_isBesideTextLiteral = false;
    m_isBesideTextValue = false;
    m_isTypedByNumberLiteral = false;
    if (!IsNegatableType(*type))
    {
        // A number into a date, a time or text: the default number, which the column takes or
        // refuses as it takes or refuses any number.
        AdoptNegatedDefaultType();
        return true;
    }
    const uint32_t length = type->IsIntervalType() ? type->GetLengthOrIntervalPrecision() : columnSize;
    AdoptWidenedType(*type, length, columnSize);
    return true;
}

void AEParameter::NoteLiteralSibling(AENodeType in_predicate, AENode* in_sibling)
{
    const bool isCompared = IsComparingPlace(in_predicate);
    m_isBesideNumericLiteral = isCompared && (AE_NT_LITERAL == in_sibling->GetNodeType()) &&
                               AEUtils::IsTypeNumeric(*GetValueMetadata(in_sibling));
}

void AEParameter::AdoptLiteralFamilyType(const Support::SqlTypeMetadata& in_literal)
{
    // A literal's type is the narrowest that holds the literal (2 is an unsigned SMALLINT);
    // the value compared with it may be any of the literal's kind: a signed BIGINT for an
    // integer, the widest DECIMAL of the literal's scale for an exact number.
    const int16_t literalType = in_literal.GetSqlType();
    const bool isInteger = (SQL_TINYINT == literalType) || (SQL_SMALLINT == literalType) ||
                           (SQL_INTEGER == literalType) || (SQL_BIGINT == literalType);
    const bool isExact = (SQL_DECIMAL == literalType) || (SQL_NUMERIC == literalType);
    if (!isInteger && !isExact)
    {
        AdoptType(in_literal, in_literal.GetLengthOrIntervalPrecision(), in_literal.GetOctetLength());
        AEValueExpr::GetMetadata()->SetIsUnsigned(false);
        return;
    }
    Support::AutoPtr<Support::SqlTypeMetadata> family =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(isInteger ? SQL_BIGINT
                                                                                          : SQL_DECIMAL,
                                                                                false);
    if (isExact)
    {
        family->SetPrecision(AE_PARAMETER_MAX_DECIMAL_PRECISION);
        family->SetScale(in_literal.GetScale());
        family->SetLengthOrIntervalPrecision(AE_PARAMETER_MAX_DECIMAL_PRECISION);
    }
    AdoptType(*family, family->GetLengthOrIntervalPrecision(), family->GetOctetLength());
}

void AEParameter::NoteArithmeticLiteralSibling(AENodeType in_operation, AENode* in_sibling)
{
    AENode* literal = in_sibling;
    while ((nullptr != literal) && (AE_NT_NEGATE == literal->GetNodeType()))
    {
        literal = literal->GetChild(0);
    }
    m_isBesideNumericLiteralOperand = false;
    if ((nullptr == literal) || (AE_NT_LITERAL != literal->GetNodeType()))
    {
        return;
    }
    const Support::SqlTypeMetadata& literalType = *GetValueMetadata(literal);
    m_isBesideNumericLiteralOperand = literalType.IsIntegerType() || literalType.IsExactNumericType() ||
                                      literalType.IsApproximateNumericType();
    m_literalOperation = in_operation;
    m_literalOperandType = literalType.GetSqlType();
}

void AEParameter::AdoptArithmeticLiteralType()
{
    // A literal's type is the narrowest that holds it (1 is an unsigned SMALLINT, 1.5 a DECIMAL of
    // scale 1), which says nothing of the number beside it. Beside an integer literal the parameter
    // takes the type the operation gives any two integers; beside a decimal or approximate one, the
    // type the operation gives the literal and a DOUBLE, the widest number bound at the top level.
    // Either holds whatever the result holds, so a value converted to it (in a result column of a
    // sub-query) keeps its magnitude and fraction (to a DOUBLE's precision), never refused where
    // the top level, which computes with the bound type, answers.
    AELookupTableCode operation = AE_LUT_ADD;
    switch (m_literalOperation)
    {
    case AE_NT_SUBTRACT:
        operation = AE_LUT_SUBTRACT;
        break;
    case AE_NT_MULTIPLY:
        operation = AE_LUT_MULTIPLY;
        break;
    case AE_NT_DIVIDE:
        operation = AE_LUT_DIVIDE;
        break;
    default:
        break;
    }
    const bool isInteger = (SQL_TINYINT == m_literalOperandType) || (SQL_SMALLINT == m_literalOperandType) ||
                           (SQL_INTEGER == m_literalOperandType) || (SQL_BIGINT == m_literalOperandType);
    const int16_t resultType =
        isInteger
            ? AESqlTypesLookupTable::GetEntry(operation, SQL_BIGINT, false, SQL_BIGINT, false)
            : AESqlTypesLookupTable::GetEntry(operation, m_literalOperandType, false, SQL_DOUBLE, false);
    Support::AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(resultType, false);
    AdoptType(*type, type->GetLengthOrIntervalPrecision(), type->GetOctetLength());
}

void AEParameter::InitializeScalarFnArgument(AEScalarFn* in_function)
{
    AEValueList* arguments = in_function->GetArguments();
    const std::vector<Support::SqlTypeMetadata*>& expected = in_function->GetExpectedArgMetadata();
    const uint32_t count = (nullptr == arguments) ? 0 : arguments->GetChildCount();
    for (uint32_t i = 0; (i < count) && (i < expected.size()); ++i)
    {
        if ((nullptr != expected[i]) && arguments->GetElement(i)->IsEquivalent(this))
        {
            AdoptScalarFnArgumentType(in_function->GetScalarFnID(), arguments, *expected[i], i);
            return;
        }
    }
    throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEPARAMETER_SOURCE, __LINE__));
}

void AEParameter::AdoptScalarFnArgumentType(SEScalarFnID in_id, AEValueList* in_arguments,
                                            const Support::SqlTypeMetadata& in_expected, uint32_t in_position)
{
    AdoptType(in_expected, in_expected.GetLengthOrIntervalPrecision(), in_expected.GetOctetLength());
    // Joined with a text literal by CONCAT, it is sized as a parameter beside one is.
    m_isBesideTextLiteral = false;
    if (SE_SCALAR_FN_CONCAT == in_id)
    {
        for (uint32_t j = 0; j < in_arguments->GetChildCount(); ++j)
        {
            m_isBesideTextLiteral = m_isBesideTextLiteral ||
                                    ((j != in_position) && IsTextLiteralValue(in_arguments->GetElement(j)));
        }
    }
}

void AEParameter::TakeJoinedTextType(AENode* in_other)
{
    if (m_isTyped || m_isInferring)
    {
        return;
    }
    InferenceScope scope(m_isInferring);
    AdoptJoinedTextType(in_other);
}

void AEParameter::AdoptJoinedTextType(AENode* in_other)
{
    // The other value's text kind where it has a type of its own; another parameter gives none.
    const Support::SqlTypeMetadata* other = ((nullptr == in_other) || AEUtils::IsDynamicParameter(in_other))
                                                ? nullptr
                                                : GetValueMetadata(in_other);
    if ((nullptr != other) && other->IsAnyCharacterType())
    {
        AdoptWidenedType(*other, other->GetLengthOrIntervalPrecision(), other->GetOctetLength());
    }
    else
    {
        Support::AutoPtr<Support::SqlTypeMetadata> text =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_WVARCHAR, false);
        text->SetLengthOrIntervalPrecision(1);
        AdoptWidenedType(*text, 1, text->GetOctetLength());
    }
    // Nothing but its place bounds what is joined: sized as a parameter beside a text literal is.
    m_isBesideTextLiteral = true;
}

void AEParameter::InitializeProcedureArgument(AEProcedure* in_procedure)
{
    AEValueList* arguments = in_procedure->HasArguments() ? in_procedure->GetArguments() : nullptr;
    const uint32_t count = (nullptr == arguments) ? 0 : arguments->GetChildCount();
    uint32_t position = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (arguments->GetElement(i) == this)
        {
            position = i;
            break;
        }
    }
    if (position == count)
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEPARAMETER_SOURCE, __LINE__));
    }
    DSIExtProcedure* procedure = in_procedure->GetProcedure();
    const bool callHasReturnValue = in_procedure->HasReturnValue();
    const bool procedureReturnsValue = procedure->HasReturnValue();
    if (callHasReturnValue && !procedureReturnsValue)
    {
        if (0 == position)
        {
            // {? = CALL p(...)} of a procedure that returns nothing: the placeholder receives
            // an INTEGER.
            Support::AutoPtr<Support::SqlTypeMetadata> integer =
                Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, false);
            AdoptType(*integer, integer->GetLengthOrIntervalPrecision(), integer->GetOctetLength());
            m_parameterType = DSI::PARAM_OUTPUT;
            return;
        }
        --position;
    }
    else if (!callHasReturnValue && procedureReturnsValue)
    {
        ++position;
    }
    const Support::AutoVector<Support::SqlTypeMetadata>& expected = in_procedure->GetExpectedArgMetadata();
    std::vector<DSIExtParameterMetadata>* descriptions = procedure->GetParameters();
    if ((position >= expected.size()) || (nullptr == expected[position]) || (nullptr == descriptions) ||
        (position >= descriptions->size()))
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEPARAMETER_SOURCE, __LINE__));
    }
    const Support::SqlTypeMetadata& type = *expected[position];
    const DSIExtParameterMetadata& description = (*descriptions)[position];
    AdoptType(type, type.GetLengthOrIntervalPrecision(), type.GetOctetLength());
    m_hasDefaultValue = description.HasDefaultValue();
    m_parameterType = description.GetParameterType();
    if (!description.IsUnnamed())
    {
        ColumnMetadata().m_name = description.GetName();
        ColumnMetadata().m_unnamed = false;
    }
}

AEInsert* AEParameter::FindInsertOfRow(AENode* in_rowSource)
{
    // The rows of a multi-row VALUES list meet the insert through the set operations that
    // join them, those of a query also through DISTINCT, sorts and TOP.
    AENode* node = in_rowSource;
    AENode* parent = node->GetParent();
    while ((nullptr != parent) &&
           ((AE_NT_UNION == parent->GetNodeType()) || (AE_NT_EXCEPT == parent->GetNodeType()) ||
            (AE_NT_INTERSECT == parent->GetNodeType()) || (AE_NT_DISTINCT == parent->GetNodeType()) ||
            (AE_NT_SORT == parent->GetNodeType()) || (AE_NT_TOP == parent->GetNodeType()) ||
            (AE_NT_TOP_N_SORT == parent->GetNodeType())))
    {
        node = parent;
        parent = node->GetParent();
    }
    if ((nullptr == parent) || (AE_NT_INSERT != parent->GetNodeType()))
    {
        return nullptr;
    }
    AEInsert* insert = parent->GetAsStatement()->GetAsInsert();
    return (insert->GetSource() == node) ? insert : nullptr;
}

void AEParameter::InitializeInsertParameter(AEInsert* in_insert, AEValueList* in_row)
{
    uint32_t position = in_row->GetChildCount();
    for (uint32_t i = 0; i < in_row->GetChildCount(); ++i)
    {
        if (in_row->GetElement(i) == this)
        {
            position = i;
            break;
        }
    }
    const Support::SqlTypeMetadata* type = nullptr;
    uint32_t columnSize = 0;
    int32_t nullable = 1;
    GetInsertTarget(in_insert, position, type, columnSize, nullable);
    uint32_t length = columnSize;
    uint32_t octetLength = columnSize;
    if (type->IsIntervalType())
    {
        length = type->GetLengthOrIntervalPrecision();
    }
    m_nullable = nullable;
    AdoptWidenedType(*type, length, octetLength);
}

bool AEParameter::FindSelectedTarget(AENode* in_value, AEInsert*& out_insert, uint32_t& out_position)
{
    AENode* list = in_value->GetParent();
    AENode* rows = (nullptr == list) ? nullptr : list->GetParent();
    if ((nullptr == rows) || (AE_NT_VALUE_LIST != list->GetNodeType()) ||
        ((AE_NT_PROJECT != rows->GetNodeType()) && (AE_NT_TABLE_CONSTRUCTOR != rows->GetNodeType()) &&
         (AE_NT_INSERTION_TABLE != rows->GetNodeType())))
    {
        return false;
    }
    AEInsert* insert = FindInsertOfRow(rows);
    if (nullptr == insert)
    {
        return false;
    }
    // A row of VALUES, or the projection's list, whose select items come first in the order of
    // the result's columns: each a target column's in turn; a value past them lands in none.
    AEValueList* columns = insert->GetInsertColumns();
    const uint32_t targets = ((nullptr != columns) && (0 < columns->GetChildCount()))
                                 ? columns->GetChildCount()
                                 : insert->GetTable()->GetColumnCount();
    const uint32_t count = std::min(list->GetChildCount(), targets);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (list->GetChild(i) == in_value)
        {
            out_insert = insert;
            out_position = i;
            return true;
        }
    }
    return false;
}

bool AEParameter::FindLandingColumn(AENode* in_value, const Support::SqlTypeMetadata*& out_type,
                                    uint32_t& out_size, int32_t& out_nullable)
{
    AENode* place = in_value->GetParent();
    if ((nullptr != place) && (AE_NT_SET_CLAUSE == place->GetNodeType()))
    {
        AENode* target = place->GetChild(0);
        if ((place->GetChild(1) != in_value) || (nullptr == target) || (AE_NT_COLUMN != target->GetNodeType()))
        {
            return false;
        }
        AEColumn* column = target->GetAsValueExpr()->GetAsColumn();
        out_type = column->GetMetadata();
        out_size = column->GetColumnSize();
        out_nullable = column->GetColumnMetadata()->m_nullable;
        return nullptr != out_type;
    }
    AEInsert* insert = nullptr;
    uint32_t position = 0;
    if (!FindSelectedTarget(in_value, insert, position))
    {
        return false;
    }
    GetInsertTarget(insert, position, out_type, out_size, out_nullable);
    return true;
}

bool AEParameter::AdoptSelectedTargetType()
{
    // Only through what passes the value on unchanged: an operand of || or CONCAT, or of
    // arithmetic, is no value of the column.
    AENode* value = FindHoldingValue(this, false);
    const Support::SqlTypeMetadata* type = nullptr;
    uint32_t columnSize = 0;
    int32_t nullable = 1;
    if (!FindLandingColumn(value, type, columnSize, nullable))
    {
        return false;
    }
    const uint32_t length = type->IsIntervalType() ? type->GetLengthOrIntervalPrecision() : columnSize;
    // A select item alone may be NULL where its column may; one among a CASE's results or a
    // COALESCE's arguments may be NULL while the value is not.
    const bool isItem = (value == this) || ((AE_NT_RENAME == value->GetNodeType()) && (GetParent() == value));
    m_nullable = isItem ? nullable : 1;
    AdoptWidenedType(*type, length, columnSize);
    return true;
}

void AEParameter::TakeTargetColumnTypes(AENode* in_root, std::vector<AENode*>& out_retyped)
{
    // A negated parameter whose negation lands in a column (a select item of the query an INSERT
    // reads) was typed while the query was built, before anything gave it the column: it takes the
    // column's number now.
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        AEParameter* parameter =
            (AE_NT_PARAMETER == node->GetNodeType()) ? node->GetAsValueExpr()->GetAsParameter() : nullptr;
        AENode* negation = (nullptr == parameter) ? nullptr : parameter->FindNegation();
        if ((nullptr == negation) || !parameter->m_isTyped || parameter->m_isTypedByBinding ||
            parameter->m_isInferring)
        {
            continue;
        }
        InferenceScope scope(parameter->m_isInferring);
        if (parameter->AdoptNegatedTargetType(negation))
        {
            // Counted as standing in until the nodes above derive their types (TakePlaceTypes).
            parameter->m_hasStandInType = true;
            out_retyped.push_back(parameter);
        }
    }

    // The values each value that lands in a column passes on.
    struct Item
    {
        std::vector<AEParameter*> m_parameters;
        bool m_hasOwnValue = false;
    };
    std::map<AENode*, Item> items;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (!node->IsValueExpr())
        {
            continue;
        }
        AENode* value = FindHoldingValue(node, false);
        const Support::SqlTypeMetadata* type = nullptr;
        uint32_t size = 0;
        int32_t nullable = 1;
        if (!FindLandingColumn(value, type, size, nullable))
        {
            continue;
        }
        switch (node->GetNodeType())
        {
        case AE_NT_PARAMETER:
            items[value].m_parameters.push_back(node->GetAsValueExpr()->GetAsParameter());
            break;
        case AE_NT_NULL:
            break;
        case AE_NT_LITERAL:
            // A number literal beside parameters in a number column stands for a value of the
            // column as they do: they take the column's type, and the literal is converted to it.
            items[value].m_hasOwnValue = items[value].m_hasOwnValue ||
                                         !AEUtils::IsTypeNumeric(*GetValueMetadata(node)) ||
                                         !AEUtils::IsTypeNumeric(*type);
            break;
        case AE_NT_RENAME:
        case AE_NT_SEARCHED_CASE:
        case AE_NT_SIMPLE_CASE:
        case AE_NT_COALESCE:
        case AE_NT_NULLIF:
            // What passes its values on: the values are below.
            break;
        case AE_NT_SCALAR_FN:
            if (SE_SCALAR_FN_IFNULL == node->GetAsValueExpr()->GetAsScalarFn()->GetScalarFnID())
            {
                break;
            }
            items[value].m_hasOwnValue = true;
            break;
        default:
            items[value].m_hasOwnValue = true;
            break;
        }
    }
    for (const std::pair<AENode* const, Item>& item : items)
    {
        const Support::SqlTypeMetadata* type = nullptr;
        uint32_t columnSize = 0;
        int32_t nullable = 1;
        const bool isNumberColumn =
            FindLandingColumn(item.first, type, columnSize, nullable) && AEUtils::IsTypeNumeric(*type);
        // Parameters none of which stands in took their types from their places already (a SET
        // value alone, a value alone in a row of VALUES) or take them when asked. A number
        // literal's type is none of a number column's: the parameters typed by one take the
        // column's, beside a value of its own too.
        bool hasStandIn = false;
        for (const AEParameter* parameter : item.second.m_parameters)
        {
            hasStandIn = hasStandIn ||
                         (parameter->m_isTyped && (parameter->m_hasStandInType ||
                                                   (isNumberColumn && parameter->m_isTypedByNumberLiteral)));
        }
        const bool isEachRetyped = !item.second.m_hasOwnValue && hasStandIn;
        for (AEParameter* parameter : item.second.m_parameters)
        {
            if (parameter->m_isTypedByBinding || parameter->m_isInferring ||
                (!isEachRetyped &&
                 !(isNumberColumn && parameter->m_isTyped && parameter->m_isTypedByNumberLiteral)))
            {
                continue;
            }
            InferenceScope scope(parameter->m_isInferring);
            if (parameter->AdoptSelectedTargetType())
            {
                // Counted as standing in until the nodes above derive their types
                // (TakePlaceTypes).
                parameter->m_hasStandInType = true;
                parameter->m_isTypedByNumberLiteral = false;
                out_retyped.push_back(parameter);
            }
        }
        if (!isNumberColumn)
        {
            continue;
        }
        // NULLIF's second argument takes the first's type: one typed by number literals, beside
        // a value that lands in the column, takes the column's, however deep the NULLIFs are.
        const uint32_t length = type->IsIntervalType() ? type->GetLengthOrIntervalPrecision() : columnSize;
        for (AETreeWalker walker(item.first); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_PARAMETER != node->GetNodeType())
            {
                continue;
            }
            AEParameter* parameter = node->GetAsValueExpr()->GetAsParameter();
            if (!parameter->m_isTyped || !parameter->m_isTypedByNumberLiteral ||
                parameter->m_isTypedByBinding || parameter->m_isInferring)
            {
                continue;
            }
            AENode* value = FindHoldingValue(parameter, false);
            for (AENode* nullIf = FindComparingNullIf(value); (item.first != value) && (nullptr != nullIf);
                 nullIf = FindComparingNullIf(value))
            {
                value = FindHoldingValue(nullIf, false);
            }
            if ((item.first != value) || (FindHoldingValue(parameter, false) == item.first))
            {
                continue;
            }
            InferenceScope scope(parameter->m_isInferring);
            parameter->m_nullable = 1;
            parameter->AdoptWidenedType(*type, length, columnSize);
            parameter->m_hasStandInType = true;
            parameter->m_isTypedByNumberLiteral = false;
            out_retyped.push_back(parameter);
        }
    }
}

AENode* AEParameter::FindComparingNullIf(AENode* in_value)
{
    // NULLIF's second argument: the right operand of the comparison under the NULLIF.
    AENode* list = in_value->GetParent();
    AENode* comparison = (nullptr == list) ? nullptr : list->GetParent();
    if ((nullptr == comparison) || (AE_NT_VALUE_LIST != list->GetNodeType()) ||
        (AE_NT_COMPARISON != comparison->GetNodeType()) || (comparison->GetChild(1) != list) ||
        (nullptr == comparison->GetParent()) || (AE_NT_NULLIF != comparison->GetParent()->GetNodeType()))
    {
        return nullptr;
    }
    return comparison->GetParent();
}

void AEParameter::TypeStandInsByPlace(AENode* in_root, std::vector<AENode*>& out_retyped)
{
    std::vector<AEParameter*> parameters;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_PARAMETER == node->GetNodeType())
        {
            parameters.push_back(node->GetAsValueExpr()->GetAsParameter());
        }
    }
    for (AEParameter* parameter : parameters)
    {
        // An argument of a scalar function takes the type the function expects, as it did; and
        // only a parameter that something passes on, or NULLIF's second argument, has a place
        // that gives it more now than when it was built.
        if (!parameter->m_isTyped || !parameter->m_hasStandInType || parameter->m_isTypedByBinding ||
            parameter->m_isInferring || (parameter->IsScalarFnArgument() && !parameter->IsIfNullArgument()) ||
            !parameter->MayFollowItsPlace())
        {
            continue;
        }
        const int32_t nullable = parameter->m_nullable;
        parameter->m_isTyped = false;
        parameter->m_hasStandInType = false;
        parameter->GetMetadata();
        if (parameter->m_hasStandInType)
        {
            // Still nothing gives it a type: the INTEGER stands in as before.
            parameter->m_nullable = nullable;
            continue;
        }
        // Counted as standing in until the nodes above derive their types (TakePlaceTypes).
        parameter->m_hasStandInType = true;
        out_retyped.push_back(parameter);
    }
}

void AEParameter::TypeStandInsAmong(const std::vector<AEValueExpr*>& in_values,
                                    const std::vector<AENode*>& in_roots, DSIExtDataEngineContext* in_context)
{
    // The first value with a type of its own (a parameter alone has none yet).
    AEValueExpr* typed = nullptr;
    for (AEValueExpr* value : in_values)
    {
        if ((nullptr != value) && (AE_NT_NULL != value->GetNodeType()) && !AEUtils::IsDynamicParameter(value) &&
            (nullptr != value->GetMetadata()) && !AEUtils::HasStandInType(value))
        {
            typed = value;
            break;
        }
    }
    if (nullptr == typed)
    {
        return;
    }
    for (size_t i = 0; i < in_values.size(); ++i)
    {
        if (in_values[i] != typed)
        {
            TypeStandInsBeside(in_values[i], typed, in_context, (i < in_roots.size()) ? in_roots[i] : nullptr);
        }
    }
}

void AEParameter::TypeStandInsBeside(AEValueExpr* in_value, AEValueExpr* in_other,
                                     DSIExtDataEngineContext* in_context, AENode* in_root)
{
    if ((nullptr == in_value) || (nullptr == in_other) || (AE_NT_NULL == in_other->GetNodeType()) ||
        AEUtils::IsDynamicParameter(in_value) || AEUtils::IsDynamicParameter(in_other))
    {
        // A parameter alone takes its type from its place once that is whole: typed here, it
        // would find nothing beside it yet.
        return;
    }
    // Typed first: whether a type stands in shows once it is inferred.
    const Support::SqlTypeMetadata* type = in_other->GetMetadata();
    const Support::SqlTypeMetadata* standIn = in_value->GetMetadata();
    if ((nullptr == type) || (nullptr == standIn) || !AEUtils::HasStandInType(in_value) ||
        AEUtils::HasStandInType(in_other) ||
        ((AE_NT_LITERAL == in_other->GetNodeType()) && IsSameValueFamily(*standIn, *type)))
    {
        // A number literal beside the INTEGER standing in types the parameters later as a
        // parameter beside a literal, by the literal's kind.
        return;
    }
    // The parameters the value passes on (the value is no part of a tree yet).
    std::vector<AENode*> retyped;
    for (AEParameter* parameter : FindStandIns(in_value))
    {
        parameter->AdoptWidenedType(*type, type->GetLengthOrIntervalPrecision(), type->GetOctetLength());
        parameter->m_isBesideTextLiteral = IsTextLiteralValue(in_other);
        parameter->m_isBesideTextValue = !parameter->m_isBesideTextLiteral && IsOwnTextValue(in_other);
        parameter->m_isTypedByNumberLiteral = IsNumberLiteralValue(in_other);
        retyped.push_back(parameter);
    }
    if (retyped.empty())
    {
        return;
    }
    DeriveAboveStandIns(retyped, (nullptr == in_root) ? in_value : in_root, in_context);
}

std::vector<AEParameter*> AEParameter::FindStandIns(AEValueExpr* in_value)
{
    std::vector<AEParameter*> parameters;
    // A parameter alone takes its type from its place once that is whole: asked here, it would
    // find nothing beside it yet. Any other value is typed first: whether its type stands in
    // shows once its parameters are inferred.
    if ((nullptr == in_value) || AEUtils::IsDynamicParameter(in_value) ||
        (nullptr == in_value->GetMetadata()) || !AEUtils::HasStandInType(in_value))
    {
        return parameters;
    }
    for (AETreeWalker walker(in_value); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_PARAMETER != node->GetNodeType())
        {
            continue;
        }
        AEParameter* parameter = node->GetAsValueExpr()->GetAsParameter();
        if (!parameter->m_isTyped || !parameter->m_hasStandInType || parameter->m_isTypedByBinding ||
            parameter->m_isInferring)
        {
            continue;
        }
        // Through what passes its value on, and NULLIF's second argument, compared with the first
        // in the first's type.
        AENode* value = parameter;
        for (AENode* holder = value; nullptr != holder;)
        {
            value = holder;
            holder = FindHolder(value, false);
            holder = (nullptr == holder) ? FindComparingNullIf(value) : holder;
        }
        if (value == in_value)
        {
            parameters.push_back(parameter);
        }
    }
    return parameters;
}

void AEParameter::TypeStandInsAtPlace(AEValueExpr* in_value, AENodeType in_place, AENode* in_other,
                                      uint32_t in_column, DSIExtDataEngineContext* in_context)
{
    if ((nullptr == in_value) || (nullptr == in_other) || IsNullResult(in_other))
    {
        return;
    }
    Support::SqlTypeMetadata* type = nullptr;
    AENode* sibling = nullptr;
    if (in_other->IsRelationalExpr())
    {
        // IN, ANY or ALL over a sub-query: its column at the value's place.
        AERelationalExpr* relation = in_other->GetAsRelationalExpr();
        type = (in_column < relation->GetColumnCount()) ? relation->GetColumn(in_column)->GetMetadata()
                                                        : nullptr;
    }
    else if (in_other->IsValueExpr() && !AEUtils::IsDynamicParameter(in_other))
    {
        type = GetValueMetadata(in_other);
        sibling = in_other;
        if (AEUtils::HasStandInType(in_other))
        {
            // Its type only stands in for its parameters': it gives none.
            type = nullptr;
        }
    }
    if (nullptr == type)
    {
        return;
    }
    std::vector<AENode*> retyped;
    for (AEParameter* parameter : FindStandIns(in_value))
    {
        // As the inference from its place types a parameter standing there.
        InferenceScope scope(parameter->m_isInferring);
        parameter->m_isBesideNumericLiteral = false;
        parameter->m_isBesideNumericLiteralOperand = false;
        parameter->m_isTypedByNumberLiteral = false;
        if (nullptr != sibling)
        {
            parameter->NoteLiteralSibling(in_place, sibling);
            if (IsArithmeticPlace(in_place))
            {
                parameter->NoteArithmeticLiteralSibling(in_place, sibling);
            }
        }
        parameter->AdoptSiblingType(type, sibling);
        retyped.push_back(parameter);
    }
    if (!retyped.empty())
    {
        DeriveAboveStandIns(retyped, in_value, in_context);
    }
}

void AEParameter::TypeStandInsJoined(AEValueExpr* in_value, AENode* in_other,
                                     DSIExtDataEngineContext* in_context)
{
    std::vector<AENode*> retyped;
    for (AEParameter* parameter : FindStandIns(in_value))
    {
        InferenceScope scope(parameter->m_isInferring);
        parameter->AdoptJoinedTextType(in_other);
        retyped.push_back(parameter);
    }
    if (!retyped.empty())
    {
        DeriveAboveStandIns(retyped, in_value, in_context);
    }
}

void AEParameter::TypeStandInArguments(AEValueList* in_arguments, SEScalarFnID in_id,
                                       const Support::varav_wstring& in_name,
                                       DSIExtDataEngineContext* in_context)
{
    if ((nullptr == in_arguments) || (SE_SCALAR_FN_IFNULL == in_id))
    {
        return;
    }
    const bool isConversion = (SE_SCALAR_FN_CAST == in_id) || (SE_SCALAR_FN_CONVERT == in_id);
    const uint32_t count =
        isConversion ? std::min<uint32_t>(1, in_arguments->GetChildCount()) : in_arguments->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::vector<AEParameter*> standIns = FindStandIns(in_arguments->GetElement(i));
        if (standIns.empty())
        {
            continue;
        }
        // A parameter standing in the argument's place, asked of by the function's maker as one
        // there is: typed by it (beside another argument), or by the type it expects there.
        AEParameter* const probe = new AEParameter(1, false, in_context);
        Support::SharedPtr<AEValueExpr> probeHolder(probe);
        {
            ArgumentRestorer restorer(in_arguments, i, in_arguments->ReplaceNode(i, probeHolder));
            Support::AutoPtr<Support::SqlTypeMetadata> result;
            Support::AutoPtr<DSI::DSIColumnMetadata> column;
            ExpectedArgumentTypes expected;
            AEScalarFnMetadataFactory::MakeNewMetadata(in_context, in_name, in_id, in_arguments, result,
                                                       column, expected.m_types);
            if (!probe->m_isTyped && (i < expected.m_types.size()) && (nullptr != expected.m_types[i]))
            {
                probe->AdoptScalarFnArgumentType(in_id, in_arguments, *expected.m_types[i], i);
            }
        }
        if (!probe->m_isTyped || probe->m_hasStandInType)
        {
            // Nothing there gives a parameter a type: the INTEGER stands in as before.
            continue;
        }
        const Support::SqlTypeMetadata& type = *probe->AEValueExpr::GetMetadata();
        std::vector<AENode*> retyped;
        for (AEParameter* parameter : standIns)
        {
            InferenceScope scope(parameter->m_isInferring);
            parameter->AdoptType(type, type.GetLengthOrIntervalPrecision(), type.GetOctetLength());
            parameter->m_isBesideTextLiteral = probe->m_isBesideTextLiteral;
            parameter->m_isBesideTextValue = probe->m_isBesideTextValue;
            parameter->m_isTypedByNumberLiteral = probe->m_isTypedByNumberLiteral;
            retyped.push_back(parameter);
        }
        DeriveAboveStandIns(retyped, in_arguments->GetElement(i), in_context);
    }
}

void AEParameter::DeriveAboveStandIns(const std::vector<AENode*>& in_retyped, AENode* in_root,
                                      DSIExtDataEngineContext* in_context)
{
    // The nodes above derive their types while the parameters still stand in: a comparison
    // then takes its new compare type as the one it was prepared with, not as a binding's
    // that must keep to the old one.
    AETypeDerivation::DeriveAbove(in_retyped, in_root, in_context);
    for (AENode* node : in_retyped)
    {
        node->GetAsValueExpr()->GetAsParameter()->m_hasStandInType = false;
    }
}

bool AEParameter::MayFollowItsPlace()
{
    AENode* holder = FindHolder(this, false);
    if ((nullptr != holder) && (AE_NT_RENAME != holder->GetNodeType()))
    {
        return true;
    }
    return nullptr != FindComparingNullIf(this);
}

void AEParameter::TakePlaceTypes(AENode* in_values, AENode* in_root, DSIExtDataEngineContext* in_context,
                                 std::vector<AENode*>& out_retyped)
{
    std::vector<AENode*> round;
    TakeTargetColumnTypes(in_values, round);
    if (round.empty())
    {
        TypeStandInsByPlace(in_values, round);
    }
    while (!round.empty())
    {
        DeriveAboveStandIns(round, in_root, in_context);
        out_retyped.insert(out_retyped.end(), round.begin(), round.end());
        round.clear();
        // Then the parameters that follow them, each round derived above before the next: a
        // parameter that no longer stands in never stands in again, so the rounds end.
        TypeStandInsByPlace(in_values, round);
    }
}

void AEParameter::GetInsertTarget(AEInsert* in_insert, uint32_t in_position,
                                  const Support::SqlTypeMetadata*& out_type, uint32_t& out_size,
                                  int32_t& out_nullable)
{
    AEValueList* columns = in_insert->GetInsertColumns();
    if ((nullptr != columns) && (0 < columns->GetChildCount()))
    {
        // In the order the statement names the target columns.
        AEColumn* column = columns->GetElement(in_position)->GetAsColumn();
        out_type = column->GetMetadata();
        out_size = column->GetColumnSize();
        out_nullable = column->GetColumnMetadata()->m_nullable;
        return;
    }
    if (in_position > UINT16_MAX)
    {
        throw SEInvalidArgumentException(Support::SI_EK_INVALID_ARG,
                                         AEPlaceParams(AEPARAMETER_SOURCE, __LINE__));
    }
    DSI::IColumn* column = in_insert->GetTable()->GetColumn(static_cast<uint16_t>(in_position));
    out_type = column->GetMetadata();
    // The size the column is described with, as a listed column gives it (a number's length is
    // no part of its column metadata).
    out_size = column->GetColumnSize();
    out_nullable = column->GetColumnMetadata()->m_nullable;
}

bool AEParameter::IsOwnTextValue(AENode* in_node)
{
    AENode* node = in_node;
    if ((nullptr != node) && ((AE_NT_SIMPLE_WHEN_CLAUSE == node->GetNodeType()) ||
                              (AE_NT_SEARCHED_WHEN_CLAUSE == node->GetNodeType())))
    {
        node = node->GetChild(1);
    }
    return (nullptr != node) && node->IsValueExpr() && !AEUtils::IsDynamicParameter(node) &&
           IsTextOrBinary(GetValueMetadata(node));
}

AENode* AEParameter::ShownValue(AENode* in_node)
{
    if ((nullptr != in_node) && ((AE_NT_SIMPLE_WHEN_CLAUSE == in_node->GetNodeType()) ||
                                 (AE_NT_SEARCHED_WHEN_CLAUSE == in_node->GetNodeType())))
    {
        return in_node->GetChild(1);
    }
    return in_node;
}

bool AEParameter::IsTextLiteralValue(AENode* in_node)
{
    AENode* node = in_node;
    if ((nullptr != node) && ((AE_NT_SIMPLE_WHEN_CLAUSE == node->GetNodeType()) ||
                              (AE_NT_SEARCHED_WHEN_CLAUSE == node->GetNodeType())))
    {
        node = node->GetChild(1);
    }
    if ((nullptr == node) || (AE_NT_LITERAL != node->GetNodeType()))
    {
        return false;
    }
    return IsTextOrBinary(GetValueMetadata(node));
}

bool AEParameter::IsNumberLiteralValue(AENode* in_node)
{
    AENode* const value = ShownValue(in_node);
    if ((nullptr == value) || !value->IsValueExpr())
    {
        return false;
    }
    bool hasLiteral = false;
    for (AETreeWalker walker(value); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (!node->IsValueExpr())
        {
            continue;
        }
        // Only what the value passes on (not a WHEN condition, nor NULLIF's second argument), and
        // of IFNULL only the first argument, whose type IFNULL takes.
        AENode* holder = node;
        while ((nullptr != holder) && (value != holder))
        {
            AENode* const from = holder;
            holder = FindHolder(from, false);
            if ((nullptr != holder) && (AE_NT_SCALAR_FN == holder->GetNodeType()) &&
                (from->GetParent()->GetChild(0) != from))
            {
                holder = nullptr;
            }
        }
        if (nullptr == holder)
        {
            continue;
        }
        switch (node->GetNodeType())
        {
        case AE_NT_LITERAL:
            if (!AEUtils::IsTypeNumeric(*GetValueMetadata(node)))
            {
                return false;
            }
            hasLiteral = true;
            break;
        case AE_NT_PARAMETER:
            if (!node->GetAsValueExpr()->GetAsParameter()->m_isTypedByNumberLiteral)
            {
                return false;
            }
            hasLiteral = true;
            break;
        case AE_NT_NULL:
        case AE_NT_RENAME:
        case AE_NT_SEARCHED_CASE:
        case AE_NT_SIMPLE_CASE:
        case AE_NT_COALESCE:
        case AE_NT_NULLIF:
            break;
        case AE_NT_SCALAR_FN:
            if (SE_SCALAR_FN_IFNULL == node->GetAsValueExpr()->GetAsScalarFn()->GetScalarFnID())
            {
                break;
            }
            return false;
        default:
            return false;
        }
    }
    return hasLiteral;
}

AENode* AEParameter::FindHolder(AENode* in_value, bool in_throughJoins)
{
    AENode* const value = in_value;
    AENode* parent = value->GetParent();
    if (nullptr == parent)
    {
        return nullptr;
    }
    AENode* holder = nullptr;
    switch (parent->GetNodeType())
    {
    case AE_NT_RENAME:
        // A select item's name: the value it names lands where the item does.
        holder = parent;
        break;
    case AE_NT_ADD:
    {
        // || joins text (+ adds numbers): the joined value holds the operand.
        if (in_throughJoins && IsTextOrBinary(GetValueMetadata(parent)))
        {
            holder = parent;
        }
        break;
    }
    case AE_NT_VALUE_LIST:
    {
        // An argument of COALESCE, IFNULL or CONCAT, or the first of NULLIF (its comparison's
        // left operand).
        AENode* owner = parent->GetParent();
        if (nullptr == owner)
        {
            break;
        }
        const AEScalarFn* function = (AE_NT_SCALAR_FN == owner->GetNodeType())
                                         ? owner->GetAsValueExpr()->GetAsScalarFn()
                                         : nullptr;
        if ((AE_NT_COALESCE == owner->GetNodeType()) ||
            ((nullptr != function) &&
             ((SE_SCALAR_FN_IFNULL == function->GetScalarFnID()) ||
              (in_throughJoins && (SE_SCALAR_FN_CONCAT == function->GetScalarFnID())))))
        {
            holder = owner;
        }
        else if ((AE_NT_COMPARISON == owner->GetNodeType()) && (owner->GetChild(0) == parent) &&
                 (nullptr != owner->GetParent()) && (AE_NT_NULLIF == owner->GetParent()->GetNodeType()))
        {
            holder = owner->GetParent();
        }
        break;
    }
    case AE_NT_SIMPLE_WHEN_CLAUSE:
    case AE_NT_SEARCHED_WHEN_CLAUSE:
        // A THEN result (not a WHEN value or condition): the CASE above its list.
        if ((parent->GetChild(1) == value) && (nullptr != parent->GetParent()))
        {
            holder = parent->GetParent()->GetParent();
        }
        break;
    case AE_NT_SIMPLE_CASE:
    case AE_NT_SEARCHED_CASE:
        // The ELSE (not a simple CASE's operand).
        holder = IsCaseElse(parent, value) ? parent : nullptr;
        break;
    default:
        break;
    }
    return holder;
}

AENode* AEParameter::FindHoldingValue(AENode* in_value, bool in_throughJoins)
{
    AENode* value = in_value;
    for (AENode* holder = FindHolder(value, in_throughJoins); nullptr != holder;
         holder = FindHolder(value, in_throughJoins))
    {
        value = holder;
    }
    return value;
}

bool AEParameter::IsPassedOnPlace(AENode* in_holder)
{
    AENode* place = in_holder->GetParent();
    if (nullptr == place)
    {
        return false;
    }
    switch (place->GetNodeType())
    {
    case AE_NT_VALUE_LIST:
    {
        // Beside the other arguments of COALESCE or IFNULL, or compared.
        AENode* owner = place->GetParent();
        if (nullptr == owner)
        {
            return false;
        }
        switch (owner->GetNodeType())
        {
        case AE_NT_COALESCE:
        case AE_NT_COMPARISON:
        case AE_NT_IN_PREDICATE:
        case AE_NT_QUANTIFIED_COMPARISON:
            return true;
        case AE_NT_SCALAR_FN:
            return SE_SCALAR_FN_IFNULL == owner->GetAsValueExpr()->GetAsScalarFn()->GetScalarFnID();
        default:
            return false;
        }
    }
    case AE_NT_SIMPLE_WHEN_CLAUSE:
    case AE_NT_SEARCHED_WHEN_CLAUSE:
        // Among a CASE's results.
        return place->GetChild(1) == in_holder;
    case AE_NT_SIMPLE_CASE:
    case AE_NT_SEARCHED_CASE:
        // A CASE's ELSE.
        return IsCaseElse(place, in_holder);
    case AE_NT_LIKE_PREDICATE:
        return true;
    default:
        return false;
    }
}

Support::SqlTypeMetadata* AEParameter::GetPassedOnSiblingMetadata()
{
    for (AENode* holder = FindHolder(this, false); nullptr != holder; holder = FindHolder(holder, false))
    {
        if (!IsPassedOnPlace(holder))
        {
            continue;
        }
        m_siblingNode = nullptr;
        Support::SqlTypeMetadata* type = GetSiblingMetadata(holder->GetParent(), holder);
        if (nullptr != type)
        {
            return type;
        }
    }
    return nullptr;
}

AENode* AEParameter::FindScalarSubQuery(AENode* in_value)
{
    // The first select item of a projection, up through what passes its rows on as the columns of
    // one query, to a scalar sub-query.
    AENode* list = in_value->GetParent();
    AENode* node = (nullptr == list) ? nullptr : list->GetParent();
    if ((nullptr == node) || (AE_NT_VALUE_LIST != list->GetNodeType()) || (list->GetChild(0) != in_value) ||
        ((AE_NT_PROJECT != node->GetNodeType()) && (AE_NT_AGGREGATE != node->GetNodeType())))
    {
        return nullptr;
    }
    for (node = node->GetParent(); nullptr != node; node = node->GetParent())
    {
        switch (node->GetNodeType())
        {
        case AE_NT_SELECT:
        case AE_NT_SORT:
        case AE_NT_TOP:
        case AE_NT_TOP_N_SORT:
        case AE_NT_DISTINCT:
            continue;
        case AE_NT_VALUE_SUB_QUERY:
            return node;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

bool AEParameter::FindCastSize(AENode* in_value, const Support::SqlTypeMetadata& in_type, uint32_t& out_size)
{
    AENode* list = in_value->GetParent();
    AENode* function = (nullptr == list) ? nullptr : list->GetParent();
    if ((nullptr == function) || (AE_NT_VALUE_LIST != list->GetNodeType()) ||
        (list->GetChild(0) != in_value) || (AE_NT_SCALAR_FN != function->GetNodeType()))
    {
        return false;
    }
    const SEScalarFnID id = function->GetAsValueExpr()->GetAsScalarFn()->GetScalarFnID();
    const Support::SqlTypeMetadata* target = GetValueMetadata(function);
    if (((SE_SCALAR_FN_CAST != id) && (SE_SCALAR_FN_CONVERT != id)) || (nullptr == target) ||
        (0 == target->GetLengthOrIntervalPrecision()))
    {
        return false;
    }
    if (in_type.IsAnyCharacterType() && target->IsBinaryType())
    {
        // Text becomes bytes two hexadecimal digits a byte: longer text gives no more of them (and
        // text of no length bound converts to no binary type).
        out_size = static_cast<uint32_t>(std::min<uint64_t>(
            2 * static_cast<uint64_t>(target->GetLengthOrIntervalPrecision()), AE_PARAMETER_LARGEST_LENGTH));
        return true;
    }
    if ((SE_SCALAR_FN_CAST != id) || !IsSameValueFamily(in_type, *target))
    {
        return false;
    }
    out_size = target->GetLengthOrIntervalPrecision();
    return true;
}

bool AEParameter::FindTargetSize(AENode* in_value, const Support::SqlTypeMetadata& in_type,
                                 uint32_t& out_size)
{
    AENode* place = in_value->GetParent();
    if (nullptr == place)
    {
        return false;
    }
    const Support::SqlTypeMetadata* target = nullptr;
    uint32_t size = 0;
    if ((AE_NT_SET_CLAUSE == place->GetNodeType()) && (place->GetChild(1) == in_value))
    {
        target = GetValueMetadata(place->GetChild(0));
        size = (nullptr == target) ? 0 : target->GetLengthOrIntervalPrecision();
    }
    else if (AE_NT_VALUE_LIST == place->GetNodeType())
    {
        // A row of VALUES, or the select list of a projection.
        AENode* rows = place->GetParent();
        AEInsert* insert = nullptr;
        if ((nullptr != rows) && ((AE_NT_TABLE_CONSTRUCTOR == rows->GetNodeType()) ||
                                  (AE_NT_INSERTION_TABLE == rows->GetNodeType()) ||
                                  (AE_NT_PROJECT == rows->GetNodeType())))
        {
            insert = FindInsertOfRow(rows);
        }
        const uint32_t count = place->GetChildCount();
        uint32_t position = count;
        for (uint32_t i = 0; (nullptr != insert) && (i < count); ++i)
        {
            if (place->GetChild(i) == in_value)
            {
                position = i;
                break;
            }
        }
        if ((nullptr == insert) || (position == count))
        {
            return false;
        }
        AEValueList* columns = insert->GetInsertColumns();
        const uint32_t targets = ((nullptr != columns) && (0 < columns->GetChildCount()))
                                     ? columns->GetChildCount()
                                     : insert->GetTable()->GetColumnCount();
        if (position >= targets)
        {
            return false;
        }
        int32_t nullable = 1;
        GetInsertTarget(insert, position, target, size, nullable);
    }
    if ((nullptr == target) || (0 == size))
    {
        return false;
    }
    const bool isText = in_type.IsCharacterType() || in_type.IsWideCharacterType();
    const bool isTargetText = target->IsCharacterType() || target->IsWideCharacterType();
    if ((isText != isTargetText) || (!isText && !(in_type.IsBinaryType() && target->IsBinaryType())))
    {
        return false;
    }
    out_size = size;
    return true;
}

bool AEParameter::TakeOwnTextSize(AENode* in_node, uint32_t in_column,
                                  const Support::SqlTypeMetadata& in_type, uint32_t& io_size,
                                  bool& io_readsData)
{
    if ((nullptr == in_node) || IsNullResult(in_node))
    {
        return false;
    }
    bool readsData = in_node->IsRelationalExpr();
    // A parameter anywhere but in a condition (a filter, a WHEN, a sub-query's WHERE) may give the
    // node its type, a bound value's, which bounds nothing; a NULLIF's value stands in its
    // comparison.
    for (AETreeWalker walker(in_node); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_PARAMETER == node->GetNodeType())
        {
            return false;
        }
        readsData = readsData || (AE_NT_COLUMN == node->GetNodeType()) ||
                    (AE_NT_PROXY_COLUMN == node->GetNodeType()) ||
                    (AE_NT_VALUE_SUB_QUERY == node->GetNodeType());
        AENode* parent = node->GetParent();
        if (node->IsBooleanExpr() && (node != in_node) &&
            ((nullptr == parent) || (AE_NT_NULLIF != parent->GetNodeType())))
        {
            walker.SkipCurSubTree();
        }
    }
    const Support::SqlTypeMetadata* type = nullptr;
    if (in_node->IsRelationalExpr())
    {
        AERelationalExpr* relation = in_node->GetAsRelationalExpr();
        type = (in_column < relation->GetColumnCount()) ? relation->GetColumn(in_column)->GetMetadata()
                                                        : nullptr;
    }
    else if (in_node->IsValueExpr())
    {
        type = GetValueMetadata(in_node);
    }
    if ((nullptr == type) || !IsSameValueFamily(in_type, *type))
    {
        return false;
    }
    io_size = std::max(io_size, type->GetLengthOrIntervalPrecision());
    io_readsData = io_readsData || readsData;
    return true;
}

bool AEParameter::FindComparedSize(AENode* in_value, const Support::SqlTypeMetadata& in_type,
                                   uint32_t& out_size)
{
    AENode* place = in_value->GetParent();
    if (nullptr == place)
    {
        return false;
    }
    uint32_t size = 0;
    // Literals alone bound nothing: any value may be compared with them.
    bool readsData = false;
    if (AE_NT_LIKE_PREDICATE == place->GetNodeType())
    {
        // The match expression meets the pattern; the pattern and the escape character meet the
        // match expression.
        AENode* other = (place->GetChild(0) == in_value) ? place->GetChild(1) : place->GetChild(0);
        if (!TakeOwnTextSize(other, 0, in_type, size, readsData) || !readsData)
        {
            return false;
        }
        out_size = size;
        return true;
    }
    // A NULLIF's second argument is compared with its first too.
    AENode* predicate = place->GetParent();
    if ((AE_NT_VALUE_LIST != place->GetNodeType()) || (nullptr == predicate) ||
        ((AE_NT_COMPARISON != predicate->GetNodeType()) && (AE_NT_IN_PREDICATE != predicate->GetNodeType()) &&
         (AE_NT_QUANTIFIED_COMPARISON != predicate->GetNodeType())))
    {
        return false;
    }
    const uint32_t count = place->GetChildCount();
    uint32_t position = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (place->GetChild(i) == in_value)
        {
            position = i;
            break;
        }
    }
    AENode* left = predicate->GetChild(0);
    AENode* right = predicate->GetChild(1);
    if ((position == count) || (nullptr == left) || (nullptr == right) ||
        (AE_NT_VALUE_LIST != left->GetNodeType()))
    {
        return false;
    }
    const bool isIn = (AE_NT_IN_PREDICATE == predicate->GetNodeType());
    bool isOwn = false;
    if (place == right)
    {
        // A value of the right list meets the left list's value at its place; an element of an
        // IN list meets the tested value.
        const uint32_t column = isIn ? 0 : position;
        isOwn = (!isIn || (1 == left->GetChildCount())) && (column < left->GetChildCount()) &&
                TakeOwnTextSize(left->GetChild(column), 0, in_type, size, readsData);
    }
    else if (place == left)
    {
        if (right->IsRelationalExpr())
        {
            // IN, ANY or ALL over a sub-query: its column at the value's place.
            isOwn = TakeOwnTextSize(right, position, in_type, size, readsData);
        }
        else if ((AE_NT_VALUE_LIST == right->GetNodeType()) && !isIn)
        {
            isOwn = (position < right->GetChildCount()) &&
                    TakeOwnTextSize(right->GetChild(position), 0, in_type, size, readsData);
        }
        else if ((AE_NT_VALUE_LIST == right->GetNodeType()) && (1 == count))
        {
            // The tested value of an IN list may equal any of its values but a NULL.
            for (uint32_t i = 0; i < right->GetChildCount(); ++i)
            {
                AENode* element = right->GetChild(i);
                if ((nullptr != element) && (AE_NT_NULL == element->GetNodeType()))
                {
                    continue;
                }
                isOwn = TakeOwnTextSize(element, 0, in_type, size, readsData);
                if (!isOwn)
                {
                    break;
                }
            }
        }
    }
    if (!isOwn || !readsData)
    {
        return false;
    }
    out_size = size;
    return true;
}

bool AEParameter::FindBesideTextLiteralSize(uint32_t& out_size)
{
    // Beside a text value of its own (a column) only where it is part of a value that COALESCE,
    // NULLIF, CASE or IFNULL makes: compared with the column alone, it is bounded as ever.
    const bool isBesideText =
        m_isBesideTextLiteral || (m_isBesideTextValue && (FindHoldingValue(this) != this));
    if (!isBesideText || m_isTypedByBinding || !m_isTyped)
    {
        return false;
    }
    // Settled once: the place does not change.
    m_isBesideTextLiteral = false;
    m_isBesideTextValue = false;
    const Support::SqlTypeMetadata& current = *AEValueExpr::GetMetadata();
    AENode* const value = FindHoldingValue(this);
    uint32_t size = 0;
    bool isBounded = false;
    // The value, or a scalar sub-query whose value it is, cast, stored or compared.
    for (AENode* place = value; (nullptr != place) && !isBounded;)
    {
        isBounded = FindCastSize(place, current, size) || FindTargetSize(place, current, size);
        if (!isBounded && FindComparedSize(place, current, size))
        {
            // As a parameter alone in that comparison, yet never shorter than the literal.
            size = std::max(size, current.GetLengthOrIntervalPrecision());
            isBounded = true;
        }
        AENode* subQuery = isBounded ? nullptr : FindScalarSubQuery(place);
        place = (nullptr == subQuery) ? nullptr : FindHoldingValue(subQuery);
    }
    if (!isBounded)
    {
        // A connection without a limit, or with one past the largest length, takes any length.
        const uint32_t limit = current.IsBinaryType() ? m_maxBinaryLiteralLength : m_maxCharLiteralLength;
        size = ((0 == limit) || (AE_PARAMETER_LARGEST_LENGTH < limit)) ? AE_PARAMETER_LARGEST_LENGTH : limit;
    }
    out_size = size;
    return true;
}

bool AEParameter::FindComparedOnlySize(uint32_t& out_size)
{
    if (!m_isTyped || m_isTypedByBinding || !IsTextOrBinary(AEValueExpr::GetMetadata()))
    {
        return false;
    }
    AENode* nullIf = FindComparingNullIf(this);
    if (nullptr == nullIf)
    {
        return false;
    }
    AENode* comparison = GetParent()->GetParent();
    const Support::SqlTypeMetadata& current = *AEValueExpr::GetMetadata();
    uint32_t size = 0;
    // A NULLIF that is itself another's second argument is compared with that one's first
    // argument, and so on up to the NULLIF whose value lands in a column.
    bool isStored = false;
    for (AENode* outer = nullIf; (nullptr != outer) && !isStored;)
    {
        AENode* value = FindHoldingValue(outer);
        isStored = FindTargetSize(value, current, size);
        outer = FindComparingNullIf(value);
    }
    if (!isStored)
    {
        // Nothing stores the value: sized as beside a text literal (FindBesideTextLiteralSize).
        return false;
    }
    AENode* first = comparison->GetChild(0)->GetChild(0);
    const Support::SqlTypeMetadata* firstType = (nullptr == first) ? nullptr : GetValueMetadata(first);
    if ((nullptr != firstType) && IsTextOrBinary(firstType))
    {
        size = std::max(size, firstType->GetLengthOrIntervalPrecision());
    }
    // Settled once, as FindBesideTextLiteralSize settles it; a length that holds the column's
    // already stays.
    m_isBesideTextLiteral = false;
    m_isBesideTextValue = false;
    if (size <= current.GetLengthOrIntervalPrecision())
    {
        return false;
    }
    out_size = size;
    return true;
}

void AEParameter::AdoptBesideTextLiteralSize(uint32_t in_size)
{
    Support::AutoPtr<Support::SqlTypeMetadata> type = AEUtils::CloneMetadata(*AEValueExpr::GetMetadata());
    if (AE_PARAMETER_LARGEST_LENGTH <= in_size)
    {
        // A value that nothing bounds is of the long type, as the engine's other such values
        // (REPEAT of a column) are: no fixed length of 2,147,483,647 characters.
        int16_t longType = SQL_LONGVARBINARY;
        if (type->IsCharacterType())
        {
            longType = SQL_LONGVARCHAR;
        }
        else if (type->IsWideCharacterType())
        {
            longType = SQL_WLONGVARCHAR;
        }
        Support::AutoPtr<Support::SqlTypeMetadata> unbounded =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                longType, type->IsUnsigned(), Support::ZOV_BUFFER_OWNED);
        unbounded->SetPrecision(type->GetPrecision());
        type = std::move(unbounded);
    }
    AdoptWidenedType(*type, in_size, in_size);
}

void AEParameter::SizeBesideTextLiterals(const std::vector<AEParameter*>& in_parameters,
                                         DSIExtDataEngineContext* in_context)
{
    // The copies of one marker (BETWEEN compares its tested value twice) read one value: each
    // takes the largest length any of them needs.
    std::vector<AEParameter*> sized;
    std::map<uint16_t, uint32_t> sizes;
    for (AEParameter* parameter : in_parameters)
    {
        uint32_t size = 0;
        if (parameter->FindComparedOnlySize(size) || parameter->FindBesideTextLiteralSize(size))
        {
            sized.push_back(parameter);
            uint32_t& largest = sizes[parameter->GetIndex()];
            largest = std::max(largest, size);
        }
    }
    for (AEParameter* parameter : sized)
    {
        parameter->AdoptBesideTextLiteralSize(sizes[parameter->GetIndex()]);
    }
    // Everything above them derives its type again, as an execution's binding has it: the values
    // they are part of, and what shows those (a UNION's column, a scalar sub-query, a derived
    // table's column read elsewhere), so that the statement is described as every execution
    // will describe it.
    if (!sized.empty())
    {
        AETypeDerivation::DeriveAbove(std::vector<AENode*>(sized.begin(), sized.end()),
                                      sized.front()->GetRoot(), in_context);
    }
}

Support::SqlTypeMetadata* AEParameter::GetSiblingMetadata(AENode* in_node, AENode* in_from)
{
    SECheckStackLeft();
    // The search climbs by iteration (a parameter under a long chain of negations climbs as
    // far); only a THEN result's fallback to its ELSE recurses, once per CASE.
    AENode* node = in_node;
    AENode* from = in_from;
    for (;;)
    {
        if (nullptr == node)
        {
            return nullptr;
        }
        switch (node->GetNodeType())
        {
        case AE_NT_SUB_QUERY:
        case AE_NT_TOP:
        case AE_NT_TOP_N_SORT:
            return nullptr;

        case AE_NT_COMPARISON:
        case AE_NT_QUANTIFIED_COMPARISON:
        case AE_NT_IN_PREDICATE:
        case AE_NT_LIKE_PREDICATE:
        case AE_NT_ADD:
        case AE_NT_SUBTRACT:
        case AE_NT_MULTIPLY:
        case AE_NT_DIVIDE:
        {
            AENode* other = node->GetChild(0);
            if (other == from)
            {
                other = node->GetChild(1);
            }
            if ((nullptr == other) || AEUtils::IsDynamicParameter(other))
            {
                return nullptr;
            }
            if (other->IsRelationalExpr())
            {
                // ? IN (SELECT ...), ? = ANY (SELECT ...): the sub-query's column.
                AERelationalExpr* relation = other->GetAsRelationalExpr();
                return (0 == relation->GetColumnCount()) ? nullptr : relation->GetColumn(0)->GetMetadata();
            }
            if (AE_NT_VALUE_LIST != other->GetNodeType())
            {
                NoteLiteralSibling(node->GetNodeType(), other);
                if (node->IsValueExpr())
                {
                    NoteArithmeticLiteralSibling(node->GetNodeType(), other);
                }
                m_siblingNode = other;
                return GetValueMetadata(other);
            }
            from = node;
            node = other;
            continue;
        }

        case AE_NT_NEGATE:
        case AE_NT_RENAME:
            from = node;
            node = node->GetParent();
            continue;

        case AE_NT_VALUE_LIST:
        {
            AENode* parent = node->GetParent();
            const bool isOutputList = (nullptr != parent) && ((AE_NT_PROJECT == parent->GetNodeType()) ||
                                                              (AE_NT_SELECT == parent->GetNodeType()) ||
                                                              (AE_NT_AGGREGATE == parent->GetNodeType()));
            // NULLIF's first argument, reached from its second: the second takes its type, a
            // parameter's too, unless that only stands in.
            const bool isNullIfValue = (nullptr != parent) && (parent == from) &&
                                       (AE_NT_COMPARISON == parent->GetNodeType()) &&
                                       (parent->GetChild(0) == node) && (nullptr != parent->GetParent()) &&
                                       (AE_NT_NULLIF == parent->GetParent()->GetNodeType());
            if (!isOutputList)
            {
                const uint32_t count = node->GetChildCount();
                for (uint32_t i = 0; i < count; ++i)
                {
                    AENode* child = node->GetChild(i);
                    if ((nullptr == child) || (child == from) ||
                        (AEUtils::IsDynamicParameter(child) && !isNullIfValue) || IsNullResult(child))
                    {
                        continue;
                    }
                    // A child still without a type (its own type waits for this parameter's)
                    // gives none; the next one may. Nor does a value whose type stands in for
                    // parameters' (a CASE of parameters alone).
                    Support::SqlTypeMetadata* type = GetValueMetadata(child);
                    if ((nullptr != type) && AEUtils::HasStandInType(ShownValue(child)))
                    {
                        if (isNullIfValue)
                        {
                            return nullptr;
                        }
                        type = nullptr;
                    }
                    if (nullptr != type)
                    {
                        NoteLiteralSibling((nullptr == parent) ? AE_NT_VALUE_LIST : parent->GetNodeType(),
                                           child);
                        m_siblingNode = child;
                        return type;
                    }
                }
            }
            if ((nullptr == parent) || (parent == from) ||
                ((AE_NT_COMPARISON != parent->GetNodeType()) &&
                 (AE_NT_IN_PREDICATE != parent->GetNodeType()) &&
                 (AE_NT_QUANTIFIED_COMPARISON != parent->GetNodeType())))
            {
                return nullptr;
            }
            from = node;
            node = parent;
            continue;
        }

        case AE_NT_SIMPLE_CASE:
        {
            AESimpleCase* simpleCase = node->GetAsValueExpr()->GetAsSimpleCase();
            if (simpleCase->HasElseClause() && (simpleCase->GetElseClause() == from))
            {
                node = simpleCase->GetWhenClauseList();
                continue;
            }
            // The operand meets the WHEN values.
            return simpleCase->GetWhenClauseMetadata();
        }

        case AE_NT_SEARCHED_CASE:
        {
            // The ELSE takes the type of the THEN results.
            AESearchedCase* searchedCase = node->GetAsValueExpr()->GetAsSearchedCase();
            if (searchedCase->HasElseClause() && (searchedCase->GetElseClause() == from))
            {
                node = searchedCase->GetWhenClauseList();
                continue;
            }
            return nullptr;
        }

        case AE_NT_SIMPLE_WHEN_CLAUSE:
        case AE_NT_SEARCHED_WHEN_CLAUSE:
            return GetWhenClauseSiblingMetadata(node, from);

        case AE_NT_SET_CLAUSE:
            return GetValueMetadata(node->GetChild(0));

        default:
            AETHROW_INVALID_AET_IN(AEPARAMETER_SOURCE);
        }
    }
}

bool AEParameter::IsNullResult(AENode* in_node)
{
    // A NULL has no type of its own (its WCHAR is a placeholder): a CASE takes its type from
    // its other results, and so does a parameter beside it.
    if (AE_NT_NULL == in_node->GetNodeType())
    {
        return true;
    }
    if ((AE_NT_SIMPLE_WHEN_CLAUSE == in_node->GetNodeType()) ||
        (AE_NT_SEARCHED_WHEN_CLAUSE == in_node->GetNodeType()))
    {
        AENode* result = in_node->GetChild(1);
        return (nullptr != result) && (AE_NT_NULL == result->GetNodeType());
    }
    return false;
}

Support::SqlTypeMetadata* AEParameter::GetWhenClauseSiblingMetadata(AENode* in_clause, AENode* in_from)
{
    AENode* list = in_clause->GetParent();
    AENode* caseNode = (nullptr == list) ? nullptr : list->GetParent();
    if (nullptr == caseNode)
    {
        return nullptr;
    }
    AEValueExpr* elseClause = nullptr;
    if (AE_NT_SIMPLE_WHEN_CLAUSE == in_clause->GetNodeType())
    {
        if (AE_NT_SIMPLE_CASE != caseNode->GetNodeType())
        {
            return nullptr;
        }
        AESimpleCase* simpleCase = caseNode->GetAsValueExpr()->GetAsSimpleCase();
        if (in_clause->GetChild(0) == in_from)
        {
            // The WHEN value is compared with the CASE operand.
            return GetValueMetadata(simpleCase->GetCaseOperand());
        }
        elseClause = simpleCase->HasElseClause() ? simpleCase->GetElseClause() : nullptr;
    }
    else
    {
        if (AE_NT_SEARCHED_CASE != caseNode->GetNodeType())
        {
            return nullptr;
        }
        AESearchedCase* searchedCase = caseNode->GetAsValueExpr()->GetAsSearchedCase();
        elseClause = searchedCase->HasElseClause() ? searchedCase->GetElseClause() : nullptr;
    }
    // A THEN result takes the type of the other results, failing that the ELSE's; with neither
    // it has none, and becomes an INTEGER.
    Support::SqlTypeMetadata* type = GetSiblingMetadata(list, in_clause);
    if ((nullptr == type) && (nullptr != elseClause) && !IsNullResult(elseClause))
    {
        // Nor does an ELSE whose type stands in for parameters' (known once it is typed).
        m_siblingNode = elseClause;
        type = GetValueMetadata(elseClause);
        if (AEUtils::HasStandInType(elseClause))
        {
            m_siblingNode = nullptr;
            type = nullptr;
        }
    }
    return type;
}

} // namespace SQLEngine
} // namespace Varav
