// Avatica representation names as the protobuf enumeration of typed values.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFRESULTSETUTILS_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFRESULTSETUTILS_H

#include <string>

namespace Varav
{
namespace Vidovev
{

class POAvaticaProtobufResultSetUtils
{
public:
    // The Rep value of the name (compared case-sensitively) as an int; an unknown name fails
    // with "POUnknownType".
    static int GetEnumFromAvaticaRepresentation(const std::string& in_name);
};

} // namespace Vidovev
} // namespace Varav

#endif
