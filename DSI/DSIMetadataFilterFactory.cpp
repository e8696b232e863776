/*
 * Turns the positional arguments of an ODBC catalog call into row filters.
 * PopulateDSIMetadataFilterList chooses by metadata table which argument restricts which column
 * tag and how it is matched, and Append builds the filter object and puts it in the caller's
 * vector. The vector holds raw pointers that nothing here deletes once they are added. Arguments
 * that are not row filters are skipped here and read by DSIMetadataRestrictionGenerator.
 */
#include "DSI/DSIMetadataFilterFactory.h"

#include "DSI/DSIException.h"
#include "DSI/IDMetadataFilter.h"
#include "DSI/OAMetadataFilter.h"
#include "DSI/PVMetadataFilter.h"
#include "DSI/SmallIntMetadataFilter.h"
#include "DSI/VLMetadataFilter.h"
#include "Support/AutoPtr.h"
#include "Support/NumberConverter.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

void DSIMetadataFilterFactory::Append(Kind in_kind, const std::vector<Variant>& in_arguments, size_t in_index,
                                      DSIOutputMetadataColumnTag in_tag, const varav_wstring& in_escape,
                                      const varav_wstring& in_quote,
                                      std::vector<DSIMetadataFilter*>& io_filters)
{
    // A missing argument is a NULL one: its filter passes every row.
    const varav_wstring text =
        (in_index < in_arguments.size()) ? in_arguments[in_index].GetWStringValue() : varav_wstring();
    AutoPtr<DSIMetadataFilter> filter;
    switch (in_kind)
    {
    case KIND_ID:
        filter = new IDMetadataFilter(text, in_quote, in_tag, true);
        break;
    case KIND_OA:
        filter = new OAMetadataFilter(text, in_tag, true);
        break;
    case KIND_PV:
        filter = new PVMetadataFilter(text, in_escape, in_tag, true);
        break;
    case KIND_VL:
        filter = new VLMetadataFilter(text, in_quote, in_tag, true);
        break;
    case KIND_SMALLINT:
        // Unlike the text kinds, a missing number has no null form here and is passed as 0.
        filter = new SmallIntMetadataFilter(
            in_tag, (in_index < in_arguments.size()) ? in_arguments[in_index].GetInt16Value() : int16_t(0));
        break;
    }
    // The pointer is released only after push_back has succeeded. If growing the vector throws,
    // the AutoPtr still owns the filter and frees it.
    io_filters.push_back(filter.Get());
    filter.Detach();
}

void DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(const std::vector<Variant>& in_arguments,
                                                             DSIMetadataTableID in_tableId,
                                                             const varav_wstring& in_escape,
                                                             const varav_wstring& in_quote,
                                                             bool in_identifiers, bool in_isODBC3,
                                                             std::vector<DSIMetadataFilter*>& io_filters)
{
    // Identifier mode is applied in this one place: OA and PV become ID, while VL and SMALLINT
    // keep their kind. With in_identifiers set, COLUMNS_METADATA therefore gets four ID filters
    // instead of one OA and three PV.
    const auto add = [&](Kind in_kind, size_t in_index, DSIOutputMetadataColumnTag in_tag)
    {
        Append(in_identifiers && (KIND_VL != in_kind) && (KIND_SMALLINT != in_kind) ? KIND_ID : in_kind,
               in_arguments, in_index, in_tag, in_escape, in_quote, io_filters);
    };
    switch (in_tableId)
    {
    case TABLES_METADATA:
        // ODBC 3 lets the catalog argument of SQLTables be a search pattern; for an ODBC 2
        // application it is matched as an ordinary argument.
        add(in_isODBC3 ? KIND_PV : KIND_OA, 0, TAG_TABLE_CAT);
        add(KIND_PV, 1, TAG_TABLE_SCHEM);
        add(KIND_PV, 2, TAG_TABLE_NAME);
        add(KIND_VL, 3, TAG_TABLE_TYPE);
        break;
    case CATALOG_ONLY_METADATA:
        add(KIND_PV, 0, TAG_TABLE_CAT);
        break;
    case SCHEMA_ONLY_METADATA:
    // Neither list takes a filter, so io_filters is left as it came in.
    case TABLETYPE_ONLY_METADATA:
        break;
    case TABLE_PRIVILEGES_METADATA:
        add(KIND_OA, 0, TAG_TABLE_CAT);
        add(KIND_PV, 1, TAG_TABLE_SCHEM);
        add(KIND_PV, 2, TAG_TABLE_NAME);
        break;
    case COLUMNS_METADATA:
        add(KIND_OA, 0, TAG_TABLE_CAT);
        add(KIND_PV, 1, TAG_TABLE_SCHEM);
        add(KIND_PV, 2, TAG_TABLE_NAME);
        add(KIND_PV, 3, TAG_COLUMN_NAME);
        break;
    case COLUMN_PRIVILEGES_METADATA:
        // The table must be named exactly here; only the column name may be a pattern.
        add(KIND_OA, 0, TAG_TABLE_CAT);
        add(KIND_OA, 1, TAG_TABLE_SCHEM);
        add(KIND_OA, 2, TAG_TABLE_NAME);
        add(KIND_PV, 3, TAG_COLUMN_NAME);
        break;
    case FOREIGN_KEYS_METADATA:
        // Arguments 0 to 2 name the primary key table and 3 to 5 the foreign key table, so each
        // half has its own tags.
        add(KIND_OA, 0, TAG_PKTABLE_CAT);
        add(KIND_OA, 1, TAG_PKTABLE_SCHEM);
        add(KIND_OA, 2, TAG_PKTABLE_NAME);
        add(KIND_OA, 3, TAG_FKTABLE_CAT);
        add(KIND_OA, 4, TAG_FKTABLE_SCHEM);
        add(KIND_OA, 5, TAG_FKTABLE_NAME);
        break;
    case PRIMARY_KEYS_METADATA:
        add(KIND_OA, 0, TAG_PKTABLE_CAT);
        add(KIND_OA, 1, TAG_PKTABLE_SCHEM);
        add(KIND_OA, 2, TAG_PKTABLE_NAME);
        break;
    case SPECIAL_COLUMNS_METADATA:
        // Positions start at 1 because argument 0 is the identifier type. It and argument 5
        // restrict no column and are read in PopulateDSIInputFilterMap.
        add(KIND_OA, 1, TAG_TABLE_CAT);
        add(KIND_OA, 2, TAG_TABLE_SCHEM);
        add(KIND_OA, 3, TAG_TABLE_NAME);
        add(KIND_SMALLINT, 4, TAG_SCOPE);
        break;
    case STATISTICS_METADATA:
        add(KIND_OA, 0, TAG_TABLE_CAT);
        add(KIND_OA, 1, TAG_TABLE_SCHEM);
        add(KIND_OA, 2, TAG_TABLE_NAME);
        break;
    case PROCEDURES_METADATA:
        add(KIND_OA, 0, TAG_TABLE_CAT);
        add(KIND_PV, 1, TAG_TABLE_SCHEM);
        add(KIND_PV, 2, TAG_PROCEDURE_NAME);
        break;
    case PROCEDURE_COLUMNS_METADATA:
        add(KIND_OA, 0, TAG_TABLE_CAT);
        add(KIND_PV, 1, TAG_TABLE_SCHEM);
        add(KIND_PV, 2, TAG_PROCEDURE_NAME);
        add(KIND_PV, 3, TAG_COLUMN_NAME);
        break;
    case TYPE_INFO_METADATA:
        // SQL_ALL_TYPES is 0 in ODBC, so a 0 or an empty argument list adds no filter and leaves
        // the types unrestricted. A value of 4 would add one filter on TAG_DATA_TYPE.
        if (!in_arguments.empty() && (0 != in_arguments[0].GetInt16Value()))
        {
            add(KIND_SMALLINT, 0, TAG_DATA_TYPE);
        }
        break;
    case CATALOG_SCHEMA_ONLY_METADATA:
        add(KIND_PV, 0, TAG_TABLE_CAT);
        add(KIND_PV, 1, TAG_TABLE_SCHEM);
        break;
    default:
        throw DSIException(L"InvalidMetadataTableID",
                           std::vector<varav_wstring>(
                               1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_tableId))),
                           -1, -1);
    }
}

} // namespace DSI
} // namespace Varav
