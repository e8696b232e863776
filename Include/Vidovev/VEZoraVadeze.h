// The data engine of a Vidovev statement: prepares statements with the synthetic catalog name
// removed where it qualifies a table.
#ifndef VARAV_VIDOVEV_VEZORAVADEZE_H
#define VARAV_VIDOVEV_VEZORAVADEZE_H

#include "DSI/IDataEngine.h"
#include "Vidovev/Core/VidovevSettings.h"

#include <string>

namespace Varav
{
namespace Support
{
class ILogger;
class varav_wstring;
} // namespace Support

namespace DSI
{
class IStatement;
} // namespace DSI

namespace Vidovev
{

class IPOClient;
class POQueryExecutor;

class VEZoraVadeze : public DSI::IDataEngine
{
public:
    VEZoraVadeze(DSI::IStatement& in_statement, IPOClient& in_client, const VidovevSettings& in_settings);

    virtual ~VEZoraVadeze();

    // A new executor (caller owns) for the text with the qualifier removed.
    POQueryExecutor* Prepare(const Support::varav_wstring& in_sql);

    // Catalog results are not built yet: fails with HYC00.
    void MakeNewMetadataTable();

private:
    DSI::IStatement& m_statement;
    IPOClient& m_client;
    const VidovevSettings& m_settings;
};

} // namespace Vidovev
} // namespace Varav

#endif
