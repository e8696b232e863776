// The indexes of one table, by position and by name.
#ifndef VARAV_SQLENGINE_DSIEXT_IINDEXMETADATALIST_H
#define VARAV_SQLENGINE_DSIEXT_IINDEXMETADATALIST_H

#include <cstdint>

namespace Varav
{
namespace Support
{
class varav_wstring;
}

namespace SQLEngine
{

class IIndexMetadata;

class IIndexMetadataList
{
public:
    virtual ~IIndexMetadataList() {}

    // Still owned by the list.
    virtual IIndexMetadata* GetIndexMetadata(uint32_t in_position) const = 0;
    // Null when no index has the name.
    virtual IIndexMetadata* GetIndexMetadata(const Support::varav_wstring& in_name) const = 0;
    virtual uint32_t GetIndexCount() const = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
