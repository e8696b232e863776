/*
 * Chooses the factory that executes a statement and feeds bound parameter values into the
 * statement's tree. Create maps the node type to a factory for queries, procedure calls or row
 * count statements and throws for other types. UpdateParameters then serves each parameter set:
 * the first set checks the bindings, takes their types and has the tree's types derived again,
 * while later sets only settle the use of defaults and replace values. The parameter nodes,
 * reached through the data engine context, carry this state, and m_areTreesTyped tells whether the
 * derived types still fit the bindings.
 */
#include "SQLEngine/Executor/ETree/ETResultFactory.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IParameterSource.h"
#include "DSI/Client/IResults.h"
#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/AETypeDerivation.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETMetadataResultSet.h"
#include "SQLEngine/Executor/ETree/ETNode.h"
#include "SQLEngine/Executor/ETree/ETProcedureResultFactory.h"
#include "SQLEngine/Executor/ETree/ETResultSetFactory.h"
#include "SQLEngine/Executor/ETree/ETRowCountResultFactory.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <map>
#include <set>
#include <utility>
#include <stdexcept>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETResultFactoryTables
{

const char kSource[] = "Executor/ETree/ETResultFactory";

// The statements whose result is the number of rows they changed (none for definitions).
const AENodeType kRowCountStatementTypes[] = {
    AE_NT_INSERT,       AE_NT_INSERT_DEFAULTS, AE_NT_SEARCHED_UPDATE, AE_NT_SEARCHED_DELETE,
    AE_NT_CREATE_TABLE, AE_NT_DROP_TABLE,      AE_NT_CREATE_INDEX,    AE_NT_DROP_INDEX,
};

// The statements the engine does not execute, with the name their refusal gives.
struct Refused
{
    AENodeType m_type;
    const char* m_visit;
};

const Refused kRefusedStatements[] = {
    {AE_NT_ALTER_TABLE, "VisitAlterTable"}, {AE_NT_CREATE_VIEW, "VisitCreateView"},
    {AE_NT_DROP_VIEW, "VisitDropView"},     {AE_NT_GRANT, "VisitGrant"},
    {AE_NT_REVOKE, "VisitRevoke"},          {AE_NT_SET_CATALOG, "VisitSetCatalog"},
    {AE_NT_SET_SCHEMA, "VisitSetSchema"},
};

// The ODBC answer that reports one row count, or one result set, for a whole parameter array.
const uint32_t kOneForTheWholeArray = 2;

// The length of text or bytes bound without a size: the long types' largest.
const uint32_t kUnsizedBoundLength = 2147483647;

bool IsRowCountType(AENodeType in_type)
{
    for (AENodeType type : kRowCountStatementTypes)
    {
        if (type == in_type)
        {
            return true;
        }
    }
    return false;
}

// An unsigned connection answer, whatever integer width it is stored in; 0 when the connection
// does not have it (a connection made for a purpose that answers only some properties).
uint32_t ReadConnectionUInt32(DSIExtDataEngineContext* in_context, DSI::DSIConnPropertyKey in_key)
{
    const AttributeData* value = nullptr;
    try
    {
        // A property the connection lacks may show as either exception or as null. These cases
        // give 0, and so does a value that is not a 16 or 32 bit integer.
        value = in_context->GetProperty(in_key);
    }
    catch (const ErrorException&)
    {
        return 0;
    }
    catch (const std::out_of_range&)
    {
        return 0;
    }
    if (nullptr == value)
    {
        return 0;
    }
    switch (value->GetType())
    {
    case ATTR_INT16:
        // A negative value wraps: -1 becomes 4294967295, which cannot be mistaken for the answer 2
        // that Create looks for.
        return static_cast<uint32_t>(value->GetInt16Value());
    case ATTR_UINT16:
        return value->GetUInt16Value();
    case ATTR_INT32:
        return static_cast<uint32_t>(value->GetInt32Value());
    case ATTR_UINT32:
        return value->GetUInt32Value();
    default:
        return 0;
    }
}

// A return value counts as an output.
DSI::ParameterType AsOutputKind(DSI::ParameterType in_kind)
{
    return (DSI::PARAM_RETURN_VALUE == in_kind) ? DSI::PARAM_OUTPUT : in_kind;
}

} // namespace ETResultFactoryTables

AutoPtr<ETResultFactory> ETResultFactory::Create(AEStatement* in_statement, DSIExtExecutorContext* in_context)
{
    using namespace ETResultFactoryTables;
    // The order of the tests matters, since the last one already calls through in_context.
    if ((nullptr == in_statement) || (nullptr == in_context) ||
        (nullptr == in_context->GetDataEngineContext()))
    {
        SETHROW_INVALID_ARG_IN(kSource);
    }
    DSIExtDataEngineContext* dataEngineContext = in_context->GetDataEngineContext();
    // Only the answer 2 sets the flag; a property that could not be read comes back as 0 and
    // leaves it false.
    const bool isCumulativeRowCount =
        (kOneForTheWholeArray ==
         ReadConnectionUInt32(dataEngineContext, DSI::DSI_CONN_PARAM_ARRAY_ROW_COUNTS));
    const bool isCumulativeResultSet =
        (kOneForTheWholeArray == ReadConnectionUInt32(dataEngineContext, DSI::DSI_CONN_PARAM_ARRAY_SELECTS));

    const AENodeType type = in_statement->GetNodeType();
    if (AE_NT_QUERY == type)
    {
        return AutoPtr<ETResultFactory>(new ETResultSetFactory(in_statement->GetAsQuery(), in_context,
                                                               isCumulativeRowCount, isCumulativeResultSet));
    }
    if (AE_NT_PROCEDURE_CALL == type)
    {
        return AutoPtr<ETResultFactory>(
            new ETProcedureResultFactory(static_cast<AEProcedureCall*>(in_statement), in_context,
                                         isCumulativeRowCount, isCumulativeResultSet));
    }
    for (const Refused& refused : kRefusedStatements)
    {
        if (refused.m_type == type)
        {
            throw SEInvalidOperationException(SI_EK_INVALID_OPR,
                                              SEPlaceParams(refused.m_visit, kSource, __LINE__));
        }
    }
    // The cast below relies on kRowCountStatementTypes listing only types whose nodes derive from
    // AERowCountStatement.
    if (IsRowCountType(type))
    {
        return AutoPtr<ETResultFactory>(
            new ETRowCountResultFactory(static_cast<AERowCountStatement*>(in_statement), in_context,
                                        isCumulativeRowCount, isCumulativeResultSet));
    }
    // Reached by a type that no branch or table above knows; a new statement type has to be added
    // there before it can be executed.
    throw SELogicErrorException(SE_EK_LOGIC_ERROR, SEPlaceParams("Create", kSource, __LINE__));
}

ETResultFactory::ETResultFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context)
    : ETResultFactory(in_statement, in_context, false, false)
{
}

ETResultFactory::ETResultFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context,
                                 bool in_isCumulativeRowCount, bool in_isCumulativeResultSet)
    : m_statement(in_statement), m_context(in_context), m_parameterSetCount(0),
      m_isCumulativeRowCount(in_isCumulativeRowCount), m_isCumulativeResultSet(in_isCumulativeResultSet),
      m_areTreesTyped(false), m_areStatementTablesKnown(false)
{
    // One result set for a whole parameter array is not supported, so that flag is refused in the
    // same way as a null argument.
    if ((nullptr == in_statement) || (nullptr == in_context) || m_isCumulativeResultSet)
    {
        SETHROW_INVALID_ARG_IN(ETResultFactoryTables::kSource);
    }
}

ETResultFactory::~ETResultFactory() {}

void ETResultFactory::ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>&,
                                                 std::vector<DSI::IParameterSource*>&, PushedParamDataMap*)
{
    // Statements other than queries do not run yet.
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// A factory that keeps no executable tree answers with an empty log instead of throwing.
varav_wstring ETResultFactory::GetETreeLog()
{
    return varav_wstring();
}

// Without an override nothing has been executed, so the results only describe the statement.
AutoPtr<DSI::IResults> ETResultFactory::GetResults()
{
    return CreateResultsForMetadata();
}

void ETResultFactory::Reset(uint32_t in_paramSetCount, bool)
{
    // Zero sets are accepted here, whereas the procedure call factory throws for them in its own
    // Reset.
    m_parameterSetCount = in_paramSetCount;
}

AutoPtr<DSI::IResult>
ETResultFactory::CreateMetadataOnlyResultSet(AutoPtr<DSI::DSIResultSetColumns> in_columns)
{
    if (in_columns.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETResultFactoryTables::kSource);
    }
    return AutoPtr<DSI::IResult>(new ETMetadataResultSet(std::move(in_columns)));
}

void ETResultFactory::SetParameterVariabilty(const std::vector<AEParameter*>& in_parameters, bool in_varies)
{
    for (AEParameter* parameter : in_parameters)
    {
        parameter->SetValueVariesDuringExecution(in_varies);
    }
}

bool ETResultFactory::HasParameters() const
{
    DSIExtDataEngineContext* context = m_context->GetDataEngineContext();
    return (nullptr != context) && !context->GetNonDefaultParameters().empty();
}

// Gathers the tables of m_statement on the first call and keeps the list. There is one entry per
// table node, without removal of duplicates, and tables that exist only in a clone of the
// statement are not in it.
const std::vector<SharedPtr<DSIExtResultSet>>& ETResultFactory::GetStatementTables()
{
    if (!m_areStatementTablesKnown)
    {
        for (AETreeWalker walker(m_statement); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_TABLE == node->GetNodeType())
            {
                m_statementTables.push_back(node->GetAsRelationalExpr()->GetAsTable()->GetTable());
            }
        }
        // A flag marks the walk as done, because an empty list would not tell a statement without
        // tables from one not yet walked.
        m_areStatementTablesKnown = true;
    }
    return m_statementTables;
}

void ETResultFactory::CloseStatementTables()
{
    for (const SharedPtr<DSIExtResultSet>& table : GetStatementTables())
    {
        table->CloseCursor();
    }
}

void ETResultFactory::SetDataNeededAll(AEStatement* in_statement)
{
    m_context->GetDataEngineContext()->SetDataNeededAll(in_statement);
}

void ETResultFactory::LogETree(ETNode* in_root) const
{
    DSIExtDataEngineContext* context = m_context->GetDataEngineContext();
    // The context is tested before its property is read, and the log object is made only after
    // this test, so a run that did not ask for the tree never creates one.
    if ((nullptr == in_root) || (nullptr == context) ||
        !ETTreeLog::IsRequested(context->GetProperty(DSIEXT_DE_LOG_EXECUTION_TREE)))
    {
        return;
    }
    ETTreeLog log(varav_wstring("ETree.log"));
    if (!log.IsEnabled())
    {
        return;
    }
    log.LogTrace("Varav::SQLEngine", "ETResult", "LogETree", "%s",
                 "ETree ==========================================================");
    log.DumpToLog(in_root);
}

// The parameters are looked up by their number: a marker that stands more than once in the tree
// (BETWEEN reads its value twice) is listed once per place, so list positions are not numbers.
namespace ETResultFactoryParameters
{

// Returns the first place with the number, or null. Copies of one parameter share a number, so
// code that must reach each copy loops over the list itself.
AEParameter* Find(std::vector<AEParameter*>& in_parameters, uint16_t in_number)
{
    for (AEParameter* parameter : in_parameters)
    {
        if (in_number == parameter->GetIndex())
        {
            return parameter;
        }
    }
    return nullptr;
}

// Counts distinct numbers, not places: numbers 1, 2, 2 and 3 give 3. Static defaults are left out,
// as they take no value from a binding.
size_t CountNumbers(const std::vector<AEParameter*>& in_parameters)
{
    std::set<uint16_t> numbers;
    for (const AEParameter* parameter : in_parameters)
    {
        if (!parameter->IsStaticDefault())
        {
            numbers.insert(parameter->GetIndex());
        }
    }
    return numbers.size();
}

} // namespace ETResultFactoryParameters

void ETResultFactory::UpdateParameters(std::vector<DSI::IParameterSource*>& in_inputs,
                                       std::vector<DSI::IParameterSource*>& in_outputs,
                                       PushedParamDataMap* in_pushed, bool in_isFirstSet)
{
    if (in_isFirstSet)
    {
        // Validation comes first, so that types from a binding that does not fit are never stored.
        // The derivation comes last because it reads the types that UpdateAEParameters has just
        // stored.
        ValidateParameterTypes(in_inputs, in_outputs);
        UpdateAEParameters(in_inputs, in_outputs, in_pushed, true);
        // A statement with DEFAULT parameters may run its own tree, which the optimizer
        // rewrites: its types are derived every time.
        if (!m_areTreesTyped || !m_context->GetDataEngineContext()->GetDefaultParameters().empty())
        {
            // Cleared before the derivation, so that an exception from UpdateAETrees leaves the
            // flag false and the next first set derives the types again.
            m_areTreesTyped = false;
            UpdateAETrees();
            m_areTreesTyped = true;
        }
    }
    else
    {
        // Later sets keep the types of the first one, so there is no type check or derivation
        // here; what can change is the value and whether DEFAULT is used.
        CheckAndResetDefaultParameters(in_inputs, in_outputs);
        UpdateAEParameters(in_inputs, in_outputs, in_pushed, false);
    }
}

void ETResultFactory::ValidateParameterTypes(std::vector<DSI::IParameterSource*>& in_inputs,
                                             std::vector<DSI::IParameterSource*>& in_outputs)
{
    std::vector<AEParameter*>& parameters = m_context->GetDataEngineContext()->GetNonDefaultParameters();
    const size_t count = ETResultFactoryParameters::CountNumbers(parameters);
    // The walk goes over the sources, so a parameter without a source is not noticed here;
    // GetParameterSource throws for it when UpdateAEParameters asks.
    for (std::vector<DSI::IParameterSource*>* sources : {&in_inputs, &in_outputs})
    {
        for (DSI::IParameterSource* source : *sources)
        {
            const uint16_t number = source->GetParameterNumber();
            AEParameter* parameter = ETResultFactoryParameters::Find(parameters, number);
            // Valid numbers run from 1 to the count of distinct numbers. With a count of 2,
            // sources numbered 0 or 3 are refused and the message names 2; a number in range that
            // matches no parameter is refused too.
            if ((0 == number) || (number > count) || (nullptr == parameter))
            {
                throw SESqlErrorException(
                    SESqlError(SE_ERR_INVALID_NUMBER_PARAMETERS),
                    {NumberConverter::ConvertIntNativeToWString(static_cast<int>(count))});
            }
            ValidateParameterType(source, parameter);
        }
    }
}

void ETResultFactory::ValidateParameterType(DSI::IParameterSource* in_source, AEParameter* in_parameter)
{
    // Both kinds are mapped before they are compared, so a return value parameter accepts an
    // output binding and an output parameter accepts a return value binding.
    const DSI::ParameterType expected = ETResultFactoryTables::AsOutputKind(in_parameter->GetParameterType());
    const DSI::ParameterType given = in_source->GetParameterType();
    const DSI::ParameterType supplied = ETResultFactoryTables::AsOutputKind(given);
    // An input/output binding suits any parameter kind.
    const bool isChecked = (DSI::PARAM_INPUT_OUTPUT != given);
    // Done for input/output bindings too, and ahead of the kind check, so a wrong use of DEFAULT
    // is reported before a wrong kind.
    CheckAndResetDefaultParameter(in_source, in_parameter);
    if (isChecked && (supplied != expected))
    {
        throw SESqlEngineException(
            DIAG_INVALID_PARAM_TYPE, varav_wstring("IncompatibleParameterTypes"),
            {NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_source->GetParameterNumber()))});
    }
    // An input may be bound with another SQL type, because UpdateAEParameters takes the bound type
    // or converts the value. Parameters that give data back must pass the comparison of types
    // below.
    if (DSI::PARAM_INPUT == expected)
    {
        return;
    }
    const SqlTypeMetadata* metadata = in_parameter->GetMetadata();
    const int16_t suppliedType = in_source->GetSqlType();
    const int16_t parameterType = metadata->GetSqlType();
    if (suppliedType == parameterType)
    {
        return;
    }
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    // The types may differ within one family, as SQL_CHAR and SQL_VARCHAR do; a pair that shares
    // no family falls through to the error.
    if ((types.IsCharacterType(parameterType) && types.IsCharacterType(suppliedType)) ||
        (types.IsWideCharacterType(parameterType) && types.IsWideCharacterType(suppliedType)) ||
        (types.IsBinaryType(parameterType) && types.IsBinaryType(suppliedType)))
    {
        return;
    }
    varav_wstring suppliedName;
    DSI::DSITypeUtilities::GetDefaultTypeName(suppliedType, suppliedName);
    throw SESqlEngineException(
        DIAG_GENERAL_ERROR, varav_wstring("IncompatibleParameterSqlTypes"),
        {NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_source->GetParameterNumber())),
         suppliedName, metadata->GetTypeName()});
}

void ETResultFactory::CheckAndResetDefaultParameters(std::vector<DSI::IParameterSource*>& in_inputs,
                                                     std::vector<DSI::IParameterSource*>& in_outputs)
{
    std::vector<AEParameter*>& parameters = m_context->GetDataEngineContext()->GetNonDefaultParameters();
    for (std::vector<DSI::IParameterSource*>* sources : {&in_inputs, &in_outputs})
    {
        for (DSI::IParameterSource* source : *sources)
        {
            AEParameter* parameter =
                ETResultFactoryParameters::Find(parameters, source->GetParameterNumber());
            if (nullptr == parameter)
            {
                // The numbers were checked on the first set; a later set cannot bring new ones.
                SETHROW_INVALID_ARG_IN(ETResultFactoryTables::kSource);
            }
            CheckAndResetDefaultParameter(source, parameter);
        }
    }
}

// Settles whether a parameter uses its default for the current set, from its kind, the mark left
// by earlier sets and the wish of the source. The answer goes to the algebra parameter and also to
// the executable one, so that a tree already built follows the change.
void ETResultFactory::CheckAndResetDefaultParameter(DSI::IParameterSource* in_source,
                                                    AEParameter* in_parameter)
{
    const DSI::ParameterType kind = in_parameter->GetParameterType();
    bool useDefault = in_source->IsInputDefaultValue();
    // An input/output parameter already marked to use its default keeps the mark, even when the
    // source of this set brings a value.
    const bool isKeptDefault = (DSI::PARAM_INPUT_OUTPUT == kind) && in_parameter->UseDefaultValue();
    if (!isKeptDefault)
    {
        // A pure output reads no input, so a DEFAULT given for it is an error.
        if (useDefault && (DSI::PARAM_OUTPUT == kind))
        {
            throw SESqlErrorException(
                SESqlError(SE_ERR_INVALID_DEFAULT_PARAM),
                {NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_parameter->GetIndex()) - 1)});
        }
    }
    if (isKeptDefault || useDefault)
    {
        if (!in_parameter->HasDefaultValue())
        {
            throw SESqlErrorException(
                SESqlError(SE_ERR_DEFAULT_SPEC_FOR_NON_DEFAULT_PARAM),
                {NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_parameter->GetIndex()) - 1)});
        }
        // useDefault is still false here when only the kept mark led into this branch.
        useDefault = true;
    }
    // Stored even when false, so that a set which brings a value cancels the default of the set
    // before, apart from the kept input/output case.
    in_parameter->SetUseDefaultValue(useDefault);
    ETValueExpr* node = in_parameter->GetMaterializedExpr();
    ETParameter* executed = (nullptr == node) ? nullptr : node->GetAsParameter();
    // There is no executable parameter before the first materialization; then only the algebra
    // parameter carries the mark.
    if (nullptr != executed)
    {
        executed->SetIsDefaultValue(useDefault);
    }
}

// Goes over the parameter places twice. The first pass decides for each input number whether its
// value is to be converted, and the second hands types, values and output targets to each place.
// The passes cannot be merged, because a copy late in the list can change the decision for an
// earlier one.
void ETResultFactory::UpdateAEParameters(std::vector<DSI::IParameterSource*>& in_inputs,
                                         std::vector<DSI::IParameterSource*>& in_outputs,
                                         PushedParamDataMap* in_pushed, bool in_isFirstSet)
{
    std::vector<AEParameter*>& parameters = m_context->GetDataEngineContext()->GetNonDefaultParameters();
    // The copies of one parameter (BETWEEN tests its value twice) read one value: it is converted
    // to their places' type only when every copy would convert it, else each takes the bound type.
    std::map<uint16_t, bool> converted;
    for (AEParameter* parameter : parameters)
    {
        // Only pure inputs are asked, since TakeBinding, the one user of the answer, is called for
        // that kind alone.
        if (parameter->IsStaticDefault() || (DSI::PARAM_INPUT != parameter->GetParameterType()))
        {
            continue;
        }
        DSI::IParameterSource* source = GetParameterSource(in_inputs, parameter->GetIndex());
        if (in_isFirstSet && IsRebound(source, parameter))
        {
            const bool converts = parameter->ConvertsBinding(*BoundMetadata(source), IsBoundNull(source));
            const std::map<uint16_t, bool>::iterator found = converted.find(parameter->GetIndex());
            if (converted.end() == found)
            {
                converted[parameter->GetIndex()] = converts;
            }
            else
            {
                // One refusal decides for all copies: if two places of number 1 answer true and
                // then false, the entry becomes true && false, and both take the bound type.
                found->second = found->second && converts;
            }
        }
    }
    for (AEParameter* parameter : parameters)
    {
        if (parameter->IsStaticDefault())
        {
            continue;
        }
        const DSI::ParameterType kind = parameter->GetParameterType();
        const uint16_t number = parameter->GetIndex();
        if ((DSI::PARAM_INPUT == kind) || (DSI::PARAM_INPUT_OUTPUT == kind))
        {
            DSI::IParameterSource* source = GetParameterSource(in_inputs, number);
            // Later sets skip this step, and so does a binding that has not changed, for which the
            // parameter already holds the type.
            if (in_isFirstSet && IsRebound(source, parameter))
            {
                if (DSI::PARAM_INPUT == kind)
                {
                    // The entry exists, because the first pass applied the same tests to this
                    // place; otherwise operator[] would quietly insert false.
                    parameter->TakeBinding(BoundMetadata(source), converted[number], IsBoundNull(source));
                }
                else
                {
                    // An input/output parameter takes the bound type as it is, without conversion.
                    // Detach gives the metadata up, so the parameter must own it from here on.
                    parameter->SetBoundMetadata(BoundMetadata(source).Detach());
                }
                // The types above this parameter may no longer fit, and the cleared flag makes
                // UpdateParameters derive them again after this method returns.
                m_areTreesTyped = false;
            }
            if (!source->IsInputDefaultValue())
            {
                // Without a map the iterator is only a placeholder; isPushed tests in_pushed
                // first, so the placeholder is never compared or read.
                PushedParamDataMap::iterator pushed =
                    (nullptr == in_pushed) ? PushedParamDataMap::iterator() : in_pushed->find(number);
                // Null data with length 0 is how NULL reaches the parameter: both keep these
                // values when nothing was pushed and the source is NULL.
                void* data = nullptr;
                uint32_t length = 0;
                const bool isPushed =
                    (nullptr != in_pushed) && (pushed != in_pushed->end()) && !pushed->second.empty();
                // A pushed value takes precedence, and in that case the source's own value is not
                // read.
                if (isPushed)
                {
                    PushedParamData& piece = pushed->second.front();
                    data = piece.m_data;
                    length = piece.m_length;
                }
                else if (!source->IsNull())
                {
                    data = const_cast<void*>(source->GetInputData(length));
                    // GetInputData reports the length through its argument; null data must not
                    // carry a length along.
                    length = (nullptr == data) ? 0 : length;
                }
                if (parameter->IsBoundValueConverted() && (nullptr != data))
                {
                    // The value as bound, converted to the type the parameter's place gives it. A
                    // value sent at execution came in pieces of the bound type, which the
                    // parameter kept. A NULL is NULL in any type.
                    SqlData* bound = isPushed ? nullptr : source->GetInputSqlData();
                    const SqlTypeMetadata* boundType = (nullptr == bound) ? nullptr : bound->GetMetadata();
                    parameter->SetConvertedInputData(boundType, data, length,
                                                     *m_context->GetWarningListener());
                }
                else
                {
                    parameter->SetInputData(data, length);
                }
            }
        }
        // This is a second test and not an else branch, because an input/output parameter passes
        // through both halves and takes a source from each list.
        if ((DSI::PARAM_INPUT_OUTPUT == kind) || (DSI::PARAM_OUTPUT == kind) ||
            (DSI::PARAM_RETURN_VALUE == kind))
        {
            DSI::IParameterSource* source = GetParameterSource(in_outputs, number);
            // An input/output parameter already took its type in the input half, and a return
            // value takes none here.
            if ((DSI::PARAM_OUTPUT == kind) && in_isFirstSet && source->HasBindingChanged())
            {
                parameter->SetBoundMetadata(BoundMetadata(source).Detach());
                m_areTreesTyped = false;
            }
            // The target is fetched again for each set, so that a run writes to the place the
            // source names for that set.
            parameter->SetOutputData(source->GetSqlDataForOutput());
        }
    }
}

// Gives the converted form of an input value. Looking at the first place with the number is
// enough, because its copies are converted together or not at all. False leaves the out parameters
// untouched; true with null data and length 0 stands for a converted NULL.
bool ETResultFactory::GetConvertedValue(uint16_t in_number, const void*& out_data, uint32_t& out_length)
{
    AEParameter* parameter = ETResultFactoryParameters::Find(
        m_context->GetDataEngineContext()->GetNonDefaultParameters(), in_number);
    if ((nullptr == parameter) || !parameter->IsBoundValueConverted())
    {
        return false;
    }
    out_data = parameter->GetConvertedInputData(out_length);
    out_length = (nullptr == out_data) ? 0 : out_length;
    return true;
}

bool ETResultFactory::IsBoundNull(DSI::IParameterSource* in_source)
{
    // IsNull counts only for a value given in the binding itself; a pushed value or a default is
    // not treated as a bound NULL, whatever IsNull would say.
    return !in_source->IsPushedValue() && !in_source->IsInputDefaultValue() && in_source->IsNull();
}

// Detects a change between NULL and a value since the binding was last taken. Other kinds than
// pure input give false, since only TakeBinding is told whether the bound value is NULL.
bool ETResultFactory::IsNullTurned(DSI::IParameterSource* in_source, AEParameter* in_parameter)
{
    return (DSI::PARAM_INPUT == in_parameter->GetParameterType()) &&
           (in_parameter->IsBoundNull() != IsBoundNull(in_source));
}

// A binding can count as new although its description is the same: if the last execution bound
// NULL and this one binds 5 in the same way, HasBindingChanged may be false, but the NULL state
// has turned and the type decision is made again.
bool ETResultFactory::IsRebound(DSI::IParameterSource* in_source, AEParameter* in_parameter)
{
    return in_source->HasBindingChanged() || IsNullTurned(in_source, in_parameter);
}

// Matches by number, as the order of the sources need not follow the parameters. A missing source
// throws, so callers use the returned pointer without a null test.
DSI::IParameterSource* ETResultFactory::GetParameterSource(std::vector<DSI::IParameterSource*>& in_sources,
                                                           uint16_t in_number)
{
    for (DSI::IParameterSource* source : in_sources)
    {
        if (in_number == source->GetParameterNumber())
        {
            return source;
        }
    }
    SETHROW_INVALID_ARG_IN(ETResultFactoryTables::kSource);
}

AutoPtr<SqlTypeMetadata> ETResultFactory::BoundMetadata(DSI::IParameterSource* in_source)
{
    AutoPtr<SqlTypeMetadata> metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        in_source->GetSqlType(), in_source->IsUnsigned(), ZOV_BUFFER_OWNED);
    uint32_t length = in_source->GetLength();
    // The replacement applies to text and bytes only; an integer bound with length 0 keeps its
    // type. A SQL_VARCHAR bound with length 20 keeps type and length, while one with length 0
    // becomes the long type of its kind with length 2147483647.
    if ((0 == length) &&
        (metadata->IsCharacterType() || metadata->IsWideCharacterType() || metadata->IsBinaryType()))
    {
        // Text or bytes bound without a size (as a parameter described with none is bound) take
        // any length, as the binding's own check of the values does: the types above the
        // parameter hold every value. Of the kind's long type, as the engine's other values that
        // nothing bounds: rows that hold them (DISTINCT, a sort) keep them as long data, not in
        // cells of that length.
        length = ETResultFactoryTables::kUnsizedBoundLength;
        metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            AEUtils::LongTypeOfKind(*metadata), in_source->IsUnsigned(), ZOV_BUFFER_OWNED);
    }
    // Length, precision and scale are set last, because the metadata object may have been replaced
    // just above and would lose earlier settings.
    metadata->SetLengthOrIntervalPrecision(length);
    metadata->SetPrecision(in_source->GetPrecision());
    metadata->SetScale(in_source->GetScale());
    return metadata;
}

void ETResultFactory::UpdateAETrees()
{
    // Each node above a parameter derives its type again from the parameter's type as now bound.
    DSIExtDataEngineContext* context = m_context->GetDataEngineContext();
    // This is the context's GetParameters list, not the non-default one that the binding methods
    // of this class work on.
    const std::vector<AEParameter*>& parameters = context->GetParameters();
    // The pointers are copied into a new vector because a vector of AEParameter pointers does not
    // convert to one of AENode pointers.
    AETypeDerivation::DeriveAbove(std::vector<AENode*>(parameters.begin(), parameters.end()), m_statement,
                                  context);
}

} // namespace SQLEngine
} // namespace Varav
