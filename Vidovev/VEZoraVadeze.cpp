#include "Vidovev/VEZoraVadeze.h"

#include "DSI/DSIExceptionUtilities.h"
#include "DSI/IStatement.h"
#include "Support/ILogger.h"
#include "Support/varav_wstring.h"
#include "Vidovev/POQueryExecutor.h"
#include "Vidovev/POSqlRewriter.h"

namespace Varav
{
namespace Vidovev
{

VEZoraVadeze::VEZoraVadeze(DSI::IStatement& in_statement, IPOClient& in_client,
                           const VidovevSettings& in_settings)
    : m_statement(in_statement), m_client(in_client), m_settings(in_settings)
{
}

VEZoraVadeze::~VEZoraVadeze() {}

POQueryExecutor* VEZoraVadeze::Prepare(const Support::varav_wstring& in_sql)
{
    Support::ILogger* log = m_statement.GetLog();
    if ((nullptr != log) && (log->GetLogLevel() > Support::LOG_DEBUG))
    {
        log->LogFunctionEntrance("Varav::Vidovev", "VEZoraVadeze", "Prepare");
    }
    return new POQueryExecutor(POSqlRewriter::StripCatalogQualifier(in_sql.GetAsUTF8()), m_client, *log);
}

void VEZoraVadeze::MakeNewMetadataTable()
{
    DSI::DSIExceptionUtilities::DSIThrowFunctionNotSupportedException();
}

} // namespace Vidovev
} // namespace Varav
