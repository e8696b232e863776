#include "Vidovev/POAvaticaProtobufResultSetUtils.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "VidovevAvaticaCommon.pb.h"

#include <cstring>
#include <vector>

namespace Varav
{
namespace Vidovev
{

namespace
{

struct RepresentationEntry
{
    const char* name;
    Protobuf::Rep rep;
};

// Decimal and float values the client sends travel as doubles; a decimal parameter that must
// keep its digits is sent as BIG_DECIMAL text by the client itself.
const RepresentationEntry AVATICA_REPRESENTATIONS[] = {
    {"LONG", Protobuf::REP_LONG},
    {"BOOLEAN", Protobuf::REP_BOOLEAN},
    {"STRING", Protobuf::STRING},
    {"NUMBER", Protobuf::NUMBER},
    {"BIG_DECIMAL", Protobuf::DOUBLE},
    {"DOUBLE", Protobuf::DOUBLE},
    {"FLOAT", Protobuf::DOUBLE},
    {"INTEGER", Protobuf::INTEGER},
    {"SHORT", Protobuf::REP_SHORT},
    {"BYTE", Protobuf::REP_BYTE},
    {"JAVA_SQL_DATE", Protobuf::JAVA_SQL_DATE},
    {"JAVA_SQL_TIME", Protobuf::JAVA_SQL_TIME},
    {"JAVA_SQL_TIMESTAMP", Protobuf::JAVA_SQL_TIMESTAMP},
    {"BYTE_STRING", Protobuf::BYTE_STRING},
    {"OBJECT", Protobuf::OBJECT},
    {"NULL", Protobuf::NULL_},
};

} // namespace

int POAvaticaProtobufResultSetUtils::GetEnumFromAvaticaRepresentation(const std::string& in_name)
{
    for (const RepresentationEntry& entry : AVATICA_REPRESENTATIONS)
    {
        if (in_name == entry.name)
        {
            return entry.rep;
        }
    }
    std::vector<Support::varav_wstring> params;
    params.push_back(Support::varav_wstring("Vidovev"));
    params.push_back(Support::varav_wstring(in_name));
    throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 101, Support::varav_wstring("POUnknownType"),
                                  params);
}

} // namespace Vidovev
} // namespace Varav
