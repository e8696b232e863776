// Makes the results of one algebra statement: first the results that describe what the
// statement returns (right after prepare), then, for each parameter set, the execution of the
// statement and the results it leaves. Create chooses the kind by the statement: a result set
// for a query, a row count for a statement that changes data or definitions, the procedure's
// own results for a call.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTFACTORY_H

#include "SQLEngine/DSIExt/PushedParamData.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIResultSetColumns;
class IParameterSource;
class IResult;
class IResults;
} // namespace DSI

namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class AEParameter;
class AEStatement;
class DSIExtExecutorContext;
class DSIExtResultSet;
class ETNode;

class ETResultFactory
{
public:
    // The pushed pieces of one parameter set, by parameter number (from 1).
    typedef std::map<uint16_t, std::list<PushedParamData>> PushedParamDataMap;

    // A new factory for the statement, owned by the caller: a result set factory for a query,
    // a procedure factory for a call, a row-count factory for the other statements that change
    // data or definitions. ALTER TABLE, views, GRANT, REVOKE, SET CATALOG and SET SCHEMA are
    // refused (InvalidOperation); a null statement or context too (InvalidArgument). Reads the
    // connection's parameter-array answers (row counts and selects) once, here.
    static Support::AutoPtr<ETResultFactory> Create(AEStatement* in_statement,
                                                    DSIExtExecutorContext* in_context);

    virtual ~ETResultFactory();

    // New results describing, before any execution, what the statement returns.
    virtual Support::AutoPtr<DSI::IResults> CreateResultsForMetadata() = 0;

    // Runs the statement for the current parameter set. A parameter whose source reports a
    // pushed value takes the first piece of its list in in_pushed (null: no pieces for the set).
    // The factories of statements that do not run yet refuse with FeatureNotSupported (HYC00).
    virtual void ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>& in_inputs,
                                            std::vector<DSI::IParameterSource*>& in_outputs,
                                            PushedParamDataMap* in_pushed);

    // The execution tree as log text; empty while none is built.
    virtual Support::varav_wstring GetETreeLog();

    // New results of the executions so far: the describing ones while nothing ran.
    virtual Support::AutoPtr<DSI::IResults> GetResults();

    // Readies the factory for an execution over in_paramSetCount sets.
    virtual void Reset(uint32_t in_paramSetCount, bool in_hasBindingChanged);

    AEStatement* GetStatement() const { return m_statement; }
    DSIExtExecutorContext* GetExecutorContext() const { return m_context; }

    // Whether the connection reports one row count for all the sets of a parameter array.
    bool IsCumulativeRowCount() const { return m_isCumulativeRowCount; }

    // Wraps the columns in a result set that describes and has no rows; empty columns are
    // refused (InvalidArgument).
    static Support::AutoPtr<DSI::IResult>
    CreateMetadataOnlyResultSet(Support::AutoPtr<DSI::DSIResultSetColumns> in_columns);

    // Marks every parameter of the list as varying (or not) while the tree is optimized.
    static void SetParameterVariabilty(const std::vector<AEParameter*>& in_parameters, bool in_varies);

    ETResultFactory(const ETResultFactory&) = delete;
    ETResultFactory& operator=(const ETResultFactory&) = delete;

    // Whether the source's value is a NULL bound as such (not sent at execution, not the default).
    static bool IsBoundNull(DSI::IParameterSource* in_source);

    // Whether an input parameter's value (in_source's) is NULL where the binding it took last was
    // taken with a value, or the other way round: a NULL's binding types nothing, so the parameter
    // takes the binding anew, and nothing built for the binding before serves.
    static bool IsNullTurned(DSI::IParameterSource* in_source, AEParameter* in_parameter);

protected:
    // Neither is owned; both outlive the factory. No cumulative counts.
    ETResultFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context);

    // With the connection's parameter-array answers; a cumulative result set is refused
    // (InvalidArgument): the engine makes one result set per parameter set.
    ETResultFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context,
                    bool in_isCumulativeRowCount, bool in_isCumulativeResultSet);

    // Whether the statement has a parameter that does not stand for DEFAULT.
    bool HasParameters() const;

    // Binds the current set into the algebra parameters. The first set of an execution also
    // checks the sources (numbers, kinds, SQL types, defaults), takes the types of rebound
    // sources and re-derives the types of the expressions above the parameters (only when a
    // parameter's type changed since they were last derived: they follow from the parameters'
    // types alone); later sets only check the defaults.
    void UpdateParameters(std::vector<DSI::IParameterSource*>& in_inputs,
                          std::vector<DSI::IParameterSource*>& in_outputs, PushedParamDataMap* in_pushed,
                          bool in_isFirstSet);

    // The value the current set gives parameter in_number where its bound values are converted to
    // the type of its place (AEParameter::TakeBinding): a tree kept from an earlier set or
    // execution reads that value, not the bytes as bound, which are of another type. False, and
    // nothing given, for a parameter that takes its bound values as they are.
    bool GetConvertedValue(uint16_t in_number, const void*& out_data, uint32_t& out_length);

    // Marks every column the statement reads as needed in its table.
    void SetDataNeededAll(AEStatement* in_statement);

    // Writes the tree to "ETree.log" when the data engine asks for it (its execution-tree log
    // property is exactly "Y") and the driver logs at trace level.
    void LogETree(ETNode* in_root) const;

    uint32_t GetParameterSetCount() const { return m_parameterSetCount; }
    void SetParameterSetCount(uint32_t in_count) { m_parameterSetCount = in_count; }

    // The tables the prepared statement reads and changes, found at its first execution, before
    // any data engine replaced a part of it (or of a copy of it), and held from then on: the same
    // objects serve every execution of the statement.
    const std::vector<Support::SharedPtr<DSIExtResultSet>>& GetStatementTables();

    // Closes the cursor of each of the statement's tables, before an execution's first set opens
    // anything: an execution before that stopped part-way (an error, a time-out, a cancel) may
    // have left a table where it stopped, with an index's bookmarks attached to it, and the
    // next execution starts from nothing.
    void CloseStatementTables();

private:
    void ValidateParameterTypes(std::vector<DSI::IParameterSource*>& in_inputs,
                                std::vector<DSI::IParameterSource*>& in_outputs);
    void ValidateParameterType(DSI::IParameterSource* in_source, AEParameter* in_parameter);
    void CheckAndResetDefaultParameters(std::vector<DSI::IParameterSource*>& in_inputs,
                                        std::vector<DSI::IParameterSource*>& in_outputs);
    void CheckAndResetDefaultParameter(DSI::IParameterSource* in_source, AEParameter* in_parameter);
    void UpdateAEParameters(std::vector<DSI::IParameterSource*>& in_inputs,
                            std::vector<DSI::IParameterSource*>& in_outputs, PushedParamDataMap* in_pushed,
                            bool in_isFirstSet);
    static DSI::IParameterSource* GetParameterSource(std::vector<DSI::IParameterSource*>& in_sources,
                                                     uint16_t in_number);
    // Whether the parameter takes the source's binding anew: its binding changed, or it turned
    // (IsNullTurned).
    static bool IsRebound(DSI::IParameterSource* in_source, AEParameter* in_parameter);
    // The type of the source's binding: its SQL type, sign, length, precision and scale.
    static Support::AutoPtr<Support::SqlTypeMetadata> BoundMetadata(DSI::IParameterSource* in_source);
    void UpdateAETrees();

    AEStatement* m_statement;
    DSIExtExecutorContext* m_context;
    uint32_t m_parameterSetCount;
    bool m_isCumulativeRowCount;
    bool m_isCumulativeResultSet;
    // The expressions above the parameters have the types derived from the parameters' current
    // types: an execution whose bindings did not change derives nothing again.
    bool m_areTreesTyped;
    std::vector<Support::SharedPtr<DSIExtResultSet>> m_statementTables;
    bool m_areStatementTablesKnown;
};

} // namespace SQLEngine
} // namespace Varav

#endif
