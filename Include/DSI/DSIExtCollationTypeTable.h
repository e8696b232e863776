// The ICU collation keyword of each collation type.
#ifndef VARAV_DSI_DSIEXTCOLLATIONTYPETABLE_H
#define VARAV_DSI_DSIEXTCOLLATIONTYPETABLE_H

#include "DSI/DSICollationType.h"

#include <string>

namespace Varav
{
namespace DSI
{

class DSIExtCollationTypeTable
{
public:
    // Types 0 to 16; 0 is "standard".
    static const std::string& GetValue(DSICollationType in_type);

    static bool IsValid(int in_type) { return (in_type >= 0) && (in_type <= DSI_COLLATION_ZHUYIN); }
};

} // namespace DSI
} // namespace Varav

#endif
