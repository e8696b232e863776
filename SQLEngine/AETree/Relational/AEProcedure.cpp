/*
 * Implements a procedure call used as a relation: the procedure, its argument list as the single
 * optional child, and the type metadata expected for each parameter. Construction stores the
 * arguments, builds the metadata from the procedure's parameters and then validates the call
 * against both, in that order, because validation compares the argument count with the metadata's
 * size. The relation's columns are those of the procedure's current result. A return value may be
 * declared by the procedure, by the call, or by both, and validation shifts positions to line the
 * two up.
 */
#include "SQLEngine/AETree/Relational/AEProcedure.h"

#include "DSI/Client/IColumns.h"
#include "DSI/Client/IParameterSource.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <cstdint>
#include <vector>

using Varav::Support::AutoPtr;
using Varav::Support::NumberConverter;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AEPROCEDURE_SOURCE = "AETree/Relational/AEProcedure";

// Covers parameters that carry a value out of the procedure but none into it. Input/output
// parameters are not among them.
bool IsOutputOnly(DSI::ParameterType in_type)
{
    return (DSI::PARAM_OUTPUT == in_type) || (DSI::PARAM_RETURN_VALUE == in_type);
}

varav_wstring AsText(int64_t in_value)
{
    return NumberConverter::ConvertInt64ToWString(in_value);
}

[[noreturn]] void ThrowSqlError(SESqlErrorType in_type, std::vector<varav_wstring> in_params = {})
{
    throw SESqlErrorException(SESqlError(in_type), in_params);
}

} // namespace

AEProcedure::AEProcedure(Support::SharedPtr<DSIExtProcedure> in_procedure, AutoPtr<AEValueList> in_arguments,
                         bool in_hasReturnValue)
    : m_procedure(std::move(in_procedure)), m_hasReturnValue(in_hasReturnValue)
{
    // The procedure is checked first because both the metadata and the validation below read from
    // it.
    if (m_procedure.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEPROCEDURE_SOURCE);
    }
    if (!in_arguments.IsNull())
    {
        SetArguments(std::move(in_arguments));
    }
    InitializeExpectedArgMetadata();
    Validate();
}

AEProcedure::AEProcedure(const AEProcedure& in_other)
    : AERelationalExpr(in_other), m_procedure(in_other.m_procedure),
      m_hasReturnValue(in_other.m_hasReturnValue)
{
    // The procedure holder is copied from the source, while the arguments are cloned under this
    // node and the metadata is built afresh. Validate is not run again on the copy.
    AENode::CloneChild(m_arguments, in_other.m_arguments.Get(), this);
    InitializeExpectedArgMetadata();
}

AEProcedure::~AEProcedure()
{
    m_expectedArgMetadata.DeleteResize(0);
    m_procedure.Clear();
    AENode::ReleaseChild(m_arguments);
}

void AEProcedure::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitProcedure(this);
}

uint32_t AEProcedure::GetChildCount() const
{
    // An argument list with no values still counts as a child, unlike in HasArguments, which asks
    // for at least one value.
    return m_arguments.IsNull() ? 0 : 1;
}

AENode* AEProcedure::GetChild(uint32_t in_index)
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN(AEPROCEDURE_SOURCE);
    }
    if (m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetChild", AEPROCEDURE_SOURCE);
    }
    return m_arguments.Get();
}

const AENode* AEProcedure::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN(AEPROCEDURE_SOURCE);
    }
    if (m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetChild", AEPROCEDURE_SOURCE);
    }
    return m_arguments.Get();
}

uint16_t AEProcedure::GetColumnCount() const
{
    DSI::IResult* result = GetCurrentResult();
    DSI::IColumns* columns = (nullptr == result) ? nullptr : result->GetSelectColumns();
    // Without a current result, or with one that has no select columns, the node cannot act as a
    // relation, so this throws rather than reporting zero columns.
    if (nullptr == columns)
    {
        AETHROW_INVALID_AET_IN(AEPROCEDURE_SOURCE);
    }
    return columns->GetColumnCount();
}

DSI::IColumn* AEProcedure::GetColumn(uint16_t in_column)
{
    DSI::IResult* result = GetCurrentResult();
    DSI::IColumns* columns = (nullptr == result) ? nullptr : result->GetSelectColumns();
    if (nullptr == columns)
    {
        AETHROW_INVALID_AET_IN(AEPROCEDURE_SOURCE);
    }
    if (in_column >= columns->GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(AEPROCEDURE_SOURCE);
    }
    return columns->GetColumn(in_column);
}

void AEProcedure::SetArguments(AutoPtr<AEValueList> in_arguments)
{
    if (in_arguments.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEPROCEDURE_SOURCE);
    }
    // Only a list that holds values blocks the call. An empty list is released below and replaced.
    if (HasArguments())
    {
        SETHROW_INVALID_OPR_IN("SetArguments", AEPROCEDURE_SOURCE);
    }
    AENode::ReleaseChild(m_arguments);
    AENode::TakeHolder(m_arguments, in_arguments);
    m_arguments->SetParent(this);
}

AEValueList* AEProcedure::GetArguments()
{
    if (m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetArguments", AEPROCEDURE_SOURCE);
    }
    return m_arguments.Get();
}

AutoPtr<AEValueList> AEProcedure::TakeArguments()
{
    if (m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeArguments", AEPROCEDURE_SOURCE);
    }
    AutoPtr<AEValueList> arguments;
    // The node is left without an argument list, so GetChildCount drops to 0 and SetArguments may
    // be called again.
    AENode::TakeHolder(arguments, m_arguments);
    return arguments;
}

bool AEProcedure::HasArguments() const
{
    return !m_arguments.IsNull() && (0 < m_arguments->GetChildCount());
}

DSIExtProcedure* AEProcedure::GetProcedure() const
{
    if (m_procedure.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetProcedure", AEPROCEDURE_SOURCE);
    }
    return m_procedure.Get();
}

DSI::IResult* AEProcedure::GetCurrentResult() const
{
    DSI::IResults* results = GetProcedure()->GetResults();
    // Null stands for both no results at all and no current one; the column methods treat the two
    // alike.
    return (nullptr == results) ? nullptr : results->GetCurrentResult();
}

// Fills m_expectedArgMetadata so that the index is the parameter number, with a return value at 0.
// The numbers must cover 0 to count - 1 exactly: each has to be below the count and none may
// repeat, so a list that passes leaves no slot empty. With 3 parameters, 0, 1 and 2 are accepted
// in any order, and 3 throws.
void AEProcedure::InitializeExpectedArgMetadata()
{
    if (m_procedure.IsNull())
    {
        SETHROW_INVALID_OPR_IN("InitializeExpectedArgMetadata", AEPROCEDURE_SOURCE);
    }
    std::vector<DSIExtParameterMetadata>* parameters = m_procedure->GetParameters();
    if (nullptr == parameters)
    {
        return;
    }
    const size_t count = parameters->size();
    // Shrinking to zero first drops entries from an earlier run, so that the duplicate check below
    // does not take them for repeated numbers.
    m_expectedArgMetadata.DeleteResize(0);
    m_expectedArgMetadata.DeleteResize(count);
    for (const DSIExtParameterMetadata& parameter : *parameters)
    {
        const DSI::ParameterType type = parameter.GetParameterType();
        const uint16_t number = parameter.GetParameterNumber();
        // A default stands in for an input value that was not given, so it makes no sense on a
        // parameter that takes no input.
        if (IsOutputOnly(type) && parameter.HasDefaultValue())
        {
            ThrowSqlError(SE_ERR_INVALID_DEFAULT_PARAM, {AsText(number)});
        }
        AutoPtr<SqlTypeMetadata> expected =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(parameter.GetSqlType(),
                                                                                    parameter.IsUnsigned());
        if ((0 != number) && (DSI::PARAM_RETURN_VALUE == type))
        {
            ThrowSqlError(SE_ERR_INVALID_RETURN_VALUE_INDEX);
        }
        if (number >= count)
        {
            ThrowSqlError(SE_ERR_INVALID_PARAMETER_INDEX, {AsText(number)});
        }
        expected->SetPrecision(parameter.GetPrecision());
        expected->SetScale(parameter.GetScale());
        expected->SetLengthOrIntervalPrecision(static_cast<uint32_t>(parameter.GetIntervalPrecision()));
        expected->SetEncoding(parameter.GetEncoding());
        if (nullptr != m_expectedArgMetadata[number])
        {
            ThrowSqlError(SE_ERR_DUPLICATE_PARAMETER_INDEX, {AsText(number)});
        }
        // The vector takes ownership only here; until then the AutoPtr frees the metadata if one
        // of the checks throws.
        m_expectedArgMetadata[number] = expected.Detach();
    }
}

// The position is signed so that a shifted value such as -1 is caught as out of range instead of
// wrapping to a large index.
AEValueExpr* AEProcedure::GetArgumentAt(int64_t in_position) const
{
    if (m_arguments.IsNull() || (in_position < 0) ||
        (in_position >= static_cast<int64_t>(m_arguments->GetChildCount())))
    {
        SETHROW_INVALID_ARG_IN(AEPROCEDURE_SOURCE);
    }
    return m_arguments->GetElement(static_cast<uint32_t>(in_position));
}

void AEProcedure::Validate()
{
    DSIExtProcedure* procedure = GetProcedure();
    const bool procedureReturns = procedure->HasReturnValue();

    // Return values are left out on both sides. A procedure with a return value and 2 parameters
    // has 3 metadata entries and expects 2; a call with a placeholder and 2 arguments holds 3
    // values and gives 2.
    const int64_t expected = static_cast<int64_t>(m_expectedArgMetadata.size()) - (procedureReturns ? 1 : 0);
    int64_t given = 0;
    // Without this test, a call that has a placeholder flag but no values would count as -1
    // arguments.
    if (HasArguments())
    {
        given = static_cast<int64_t>(m_arguments->GetChildCount()) - (m_hasReturnValue ? 1 : 0);
    }
    if (given != expected)
    {
        varav_wstring name;
        procedure->GetProcedureName(name);
        ThrowSqlError(SE_ERR_INVALID_NUMBER_PROCEDURE_PARAMETERS, {name, AsText(expected), AsText(given)});
    }

    // From a parameter's position to its argument's: the call's return-value placeholder comes
    // first in the list, the procedure's return value first among its parameters.
    int64_t offset = 0;
    // If only the call has a return value, parameter 0 pairs with argument 1. If only the
    // procedure has one, parameter 1 pairs with argument 0. If both or neither have one, the
    // positions agree.
    if (m_hasReturnValue && !procedureReturns)
    {
        offset = 1;
    }
    else if (!m_hasReturnValue && procedureReturns)
    {
        offset = -1;
    }

    std::vector<DSIExtParameterMetadata>* parameters = procedure->GetParameters();
    if (nullptr != parameters)
    {
        for (size_t j = 0; j < parameters->size(); ++j)
        {
            const DSIExtParameterMetadata& parameter = (*parameters)[j];
            const DSI::ParameterType type = parameter.GetParameterType();
            // The call left no place for the return value, so there is no argument to check; with
            // the offset of -1, position 0 would become -1 and throw.
            if ((DSI::PARAM_RETURN_VALUE == type) && !m_hasReturnValue)
            {
                continue;
            }
            // The pairing goes by place in the parameter list, not by parameter number, so the
            // return value has to come first in that list.
            const int64_t position = static_cast<int64_t>(j) + offset;
            AEValueExpr* argument = GetArgumentAt(position);
            if (AE_NT_PARAMETER == argument->GetNodeType())
            {
                const AEParameter* marker = argument->GetAsParameter();
                // A marker that asks for the default value needs a parameter that has one. Markers
                // used only for output are exempt, as they send nothing in.
                if (!IsOutputOnly(marker->GetParameterType()) && marker->UseDefaultValue() &&
                    !parameter.HasDefaultValue())
                {
                    ThrowSqlError(SE_ERR_DEFAULT_SPEC_FOR_NON_DEFAULT_PARAM, {AsText(position + 1)});
                }
            }
            else if (IsOutputOnly(type))
            {
                ThrowSqlError(SE_ERR_INVALID_OUTPUT_PARAMETER, {AsText(position)});
            }
        }
    }

    DSI::IResults* results = procedure->GetResults();
    // Exactly one result is required, since the columns of this relation are read from the
    // procedure's current result.
    if ((nullptr == results) || (1 != results->GetResultsCount()))
    {
        ThrowSqlError(SE_ERR_INVALID_NUMBER_STORED_PROCEDURE_RESULTS);
    }

    AENode::Validate();
}

} // namespace SQLEngine
} // namespace Varav
