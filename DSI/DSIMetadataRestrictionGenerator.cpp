/*
 * Collects the restrictions of a metadata request as text in m_restrictions, keyed by column tag.
 * PopulateDSIInputFilterMap sends itself as a visitor through the filters, whose Accept leads back
 * to the Visit overload for their type, and then adds arguments that have no row filter. A second
 * value for the same tag replaces the first.
 */
#include "DSI/DSIMetadataRestrictionGenerator.h"

#include "DSI/DSIException.h"
#include "DSI/IDMetadataFilter.h"
#include "DSI/OAMetadataFilter.h"
#include "DSI/PVMetadataFilter.h"
#include "DSI/SmallIntMetadataFilter.h"
#include "DSI/VLMetadataFilter.h"
#include "Support/NumberConverter.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

void DSIMetadataRestrictionGenerator::CheckFilter(const void* in_filter)
{
    if (nullptr == in_filter)
    {
        throw DSIException(L"InvalidFilterInMetadataRestrictionGenerator", -1, -1);
    }
}

// A filter that reaches only this base overload is checked for null and adds no restriction.
void DSIMetadataRestrictionGenerator::Visit(const DSIMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
}

void DSIMetadataRestrictionGenerator::Visit(const SmallIntMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    m_restrictions[in_filter->GetTag()] = NumberConverter::ConvertToWString(in_filter->GetInt16FilterValue());
}

void DSIMetadataRestrictionGenerator::Visit(const OAMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    varav_wstring value;
    in_filter->GetStringFilterValue(value);
    // A null value means the argument was not given, so its tag stays out of the map. An empty
    // string is not null and is recorded.
    if (!value.IsNull())
    {
        m_restrictions[in_filter->GetTag()] = value;
    }
}

void DSIMetadataRestrictionGenerator::Visit(const IDMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    varav_wstring value;
    in_filter->GetStringFilterValue(value);
    if (!value.IsNull())
    {
        m_restrictions[in_filter->GetTag()] = value;
    }
}

void DSIMetadataRestrictionGenerator::Visit(const PVMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    varav_wstring value;
    in_filter->GetStringFilterValue(value);
    // When m_engineFilters is set, a value with a search pattern is left out and only a plain one
    // is recorded. Without the flag both are recorded.
    if (value.IsNull() || (m_engineFilters && in_filter->HasSearchPattern()))
    {
        return;
    }
    m_restrictions[in_filter->GetTag()] = value;
}

void DSIMetadataRestrictionGenerator::Visit(const VLMetadataFilter* in_filter)
{
    CheckFilter(in_filter);
    // With m_engineFilters set, a value list is left out whatever it contains, unlike a PV value,
    // which is dropped only for a pattern.
    if (m_engineFilters)
    {
        return;
    }
    varav_wstring value;
    in_filter->GetStringFilterValue(value);
    if (!value.IsNull())
    {
        m_restrictions[in_filter->GetTag()] = value;
    }
}

void DSIMetadataRestrictionGenerator::PopulateDSIInputFilterMap(
    DSIMetadataTableID in_tableId, const std::vector<Variant>& in_arguments,
    const std::vector<DSIMetadataFilter*>& in_filters)
{
    for (const DSIMetadataFilter* filter : in_filters)
    {
        // The check must come before Accept, which is called through this pointer.
        CheckFilter(filter);
        filter->Accept(*this);
    }
    // Reads an argument as an unsigned 16-bit number and gives its text; a position past the end
    // gives "0" rather than a null string.
    const auto number = [&](size_t in_index)
    {
        return (in_index < in_arguments.size())
                   ? NumberConverter::ConvertToWString(in_arguments[in_index].GetUInt16Value())
                   : varav_wstring(L"0");
    };
    switch (in_tableId)
    {
    case STATISTICS_METADATA:
        // These positions have no filter of their own, so the visits above have not recorded them.
        m_restrictions[TAG_UNIQUE] = number(3);
        m_restrictions[TAG_RESERVED] = number(4);
        break;
    case SPECIAL_COLUMNS_METADATA:
        m_restrictions[TAG_IDENTIFIER_TYPE] = number(0);
        m_restrictions[TAG_SPECIAL_NULLABLE] = number(5);
        break;
    case SCHEMA_ONLY_METADATA:
    {
        // The schema list is asked for with an empty catalog, and a connection without a current
        // catalog gives an empty one too: neither names a catalog, so the list is not narrowed to
        // the objects whose catalog is the empty name (which leaves out those without one).
        varav_wstring catalog = in_arguments.empty() ? varav_wstring() : in_arguments[0].GetWStringValue();
        if (!catalog.IsNull() && (0 == catalog.GetLength()))
        {
            catalog = varav_wstring();
        }
        // Stored even when null, so for this table the tag is present in the map, whereas the
        // visits leave out a null value.
        m_restrictions[TAG_TABLE_CAT] = catalog;
        break;
    }
    default:
        break;
    }
}

} // namespace DSI
} // namespace Varav
