// The Vidovev driver's only road to the query server: every call is one Avatica request.
#ifndef VARAV_VIDOVEV_IPOCLIENT_H
#define VARAV_VIDOVEV_IPOCLIENT_H

#include "DSI/DSIMetadataTableID.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Vidovev/POCancelFlag.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace DSI
{
class IParameterSetIter;
class IResult;
} // namespace DSI

namespace Support
{
class SqlData;
} // namespace Support

namespace Vidovev
{

class IExecutionContext;
class _IPOFetchBuffer;

// One parameter of the set being executed: its ODBC SQL type and its value (null for NULL).
struct POParameterValue
{
    int16_t m_sqlType;
    Support::SqlData* m_value;
};

class IPOClient
{
public:
    virtual ~IPOClient() {}

    // Closes the connection on the server; afterwards the client has no transport.
    virtual void CloseConnection() = 0;

    virtual void CloseStatement(const IExecutionContext& in_context) = 0;

    // Sends the connection properties (auto-commit among them) to the server.
    virtual void ConnectionSync() = 0;

    // An empty context for one statement (caller owns); no server call.
    virtual IExecutionContext* CreateExecutionContext() = 0;

    // Executes the context's prepared statement with the parameter set at the iterator's
    // position (null without parameters); the caller owns the result.
    virtual DSI::IResult* Execute(IExecutionContext& in_context, DSI::IParameterSetIter* in_parameters) = 0;

    // Executes the prepared statement with exactly one parameter set: the values given, or for
    // a parameter whose data was pushed at execution time, the pieces stored in the context's
    // cache under (in_setIndex, 1-based parameter number), joined. The caller owns the result.
    virtual DSI::IResult* Execute(IExecutionContext& in_context, uint32_t in_setIndex,
                                  const std::vector<POParameterValue>& in_values) = 0;

    // Fetches the frame whose first row is at the offset, a position in the whole result (the
    // rows received before it), into the buffer; never throws: a failure is recorded there.
    virtual void Fetch(const IExecutionContext& in_context, uint64_t in_offset,
                       _IPOFetchBuffer& io_buffer) = 0;

    // Prepares the statement on the server and returns the result that describes its output.
    virtual DSI::IResult* Prepare(const std::string& in_sql, IExecutionContext& io_context) = 0;

    // Catalog answers (caller owns): the tables, the schemas and the columns the restrictions
    // ask for. The restrictions read are added to the map with a null text when absent. The
    // request, and the fetches of the answer's later frames, are made for the statement whose
    // cancel flag is given.
    virtual DSI::IResult* GetTablesMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                            const POCancelFlag& in_cancelFlag) = 0;
    virtual DSI::IResult* GetSchemasMetadata(const POCancelFlag& in_cancelFlag) = 0;
    virtual DSI::IResult* GetColumnsMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                             const POCancelFlag& in_cancelFlag) = 0;

    // The index, in a catalog answer of this client, of the server column that feeds the tag.
    virtual uint16_t GetColumnsMetadataResultColumnIndex(DSI::IResult& in_result,
                                                         DSI::DSIOutputMetadataColumnTag in_tag) = 0;

    // What the application should be told about the connection's security (weakened checks,
    // credentials without TLS), one text each.
    virtual std::vector<std::string> GetWarnings() const { return std::vector<std::string>(); }

    // Ends the exchange in progress, from any thread: the connection's own cancel. A
    // statement's cancel reaches the requests made for it through its cancel flag (the
    // execution context's, or the one given to a catalog request), never another statement's.
    virtual void InterruptResponse() {}

    // Whether the server could no longer be reached: an exchange was refused, reset, cut or
    // timed out by the transport. The connection stays lost once it is.
    virtual bool IsConnectionLost() const { return false; }

    // Counts the connection as lost from now on: its server answered so that nothing more on
    // it can be trusted (the caller reports 08S01).
    virtual void LoseConnection() {}

    // Refuses a statement's work on a connection counted as lost with 08S01
    // ("POConnectionLost"), before anything is sent: nothing that runs on it could be trusted,
    // and an application must not take a later success for a working connection.
    void RefuseIfConnectionLost() const
    {
        if (IsConnectionLost())
        {
            throw Support::ErrorException(Support::DIAG_COMM_LINK_FAILURE, 101,
                                          Support::varav_wstring("POConnectionLost"));
        }
    }
};

} // namespace Vidovev
} // namespace Varav

#endif
