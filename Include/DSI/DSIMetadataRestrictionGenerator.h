// Turns a catalog call's filters and restriction-only arguments into the restriction map the
// metadata source reads. Patterns with wildcards and value lists stay out of the map while the
// engine filters rows itself.
#ifndef VARAV_DSI_DSIMETADATARESTRICTIONGENERATOR_H
#define VARAV_DSI_DSIMETADATARESTRICTIONGENERATOR_H

#include "DSI/DSIMetadataTableID.h"
#include "Support/Variant.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class DSIMetadataFilter;
class IDMetadataFilter;
class OAMetadataFilter;
class PVMetadataFilter;
class SmallIntMetadataFilter;
class VLMetadataFilter;

class DSIMetadataRestrictionGenerator
{
public:
    DSIMetadataRestrictionGenerator(DSIMetadataRestrictions& io_restrictions, bool in_engineFilters)
        : m_restrictions(io_restrictions), m_engineFilters(in_engineFilters)
    {
    }

    // Each throws "InvalidFilterInMetadataRestrictionGenerator" for a null filter.
    void Visit(const DSIMetadataFilter* in_filter);
    void Visit(const SmallIntMetadataFilter* in_filter);
    void Visit(const OAMetadataFilter* in_filter);
    void Visit(const IDMetadataFilter* in_filter);
    void Visit(const PVMetadataFilter* in_filter);
    void Visit(const VLMetadataFilter* in_filter);

    void PopulateDSIInputFilterMap(DSIMetadataTableID in_tableId,
                                   const std::vector<Support::Variant>& in_arguments,
                                   const std::vector<DSIMetadataFilter*>& in_filters);

private:
    static void CheckFilter(const void* in_filter);

    DSIMetadataRestrictions& m_restrictions;
    bool m_engineFilters;
};

} // namespace DSI
} // namespace Varav

#endif
