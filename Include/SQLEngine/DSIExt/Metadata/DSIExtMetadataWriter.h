// How the default catalog sources write one value of the current row: text in the target's
// encoding from an offset, numbers of the column's width, NULL by the null flag.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTMETADATAWRITER_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTMETADATAWRITER_H

#include "DSI/BadColumnException.h"
#include "DSI/DSIException.h"
#include "DSI/DSITypeUtilities.h"
#include "DSI/Client/DSIDirection.h"
#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/varav_wstring.h"

#include <cstring>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

struct DSIExtMetadataWriter
{
    // True while more of the text remains; a null string is NULL.
    static bool Text(const Support::varav_wstring& in_text, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize)
    {
        return DSI::DSITypeUtilities::OutputWVarCharStringData(in_text, io_data, in_offset, in_maxSize);
    }

    template <class T> static bool Number(T in_value, Support::SqlData* io_data)
    {
        io_data->SetNull(false);
        std::memcpy(io_data->GetBuffer(), &in_value, sizeof(in_value));
        return false;
    }

    static bool Null(Support::SqlData* io_data)
    {
        io_data->SetNull(true);
        return false;
    }

    // Refuses every direction but the next row (ResultSetTraverseDirNotSupported).
    static void CheckDirection(DSI::DSIDirection in_direction)
    {
        if (DSI::DSI_DIR_NEXT != in_direction)
        {
            throw DSI::DSIException(
                L"ResultSetTraverseDirNotSupported",
                std::vector<Support::varav_wstring>(
                    1, Support::NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_direction))),
                -1, -1);
        }
    }

    // A tag the source does not serve (InvalidColumnNum).
    [[noreturn]] static void ThrowBadTag(DSI::DSIOutputMetadataColumnTag in_tag)
    {
        throw DSI::BadColumnException(
            L"InvalidColumnNum",
            std::vector<Support::varav_wstring>(
                1, Support::NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_tag))),
            -1, -1);
    }

    // The restriction of the tag, or the null string.
    static Support::varav_wstring Restriction(const DSI::DSIMetadataRestrictions& in_restrictions, int in_tag)
    {
        DSI::DSIMetadataRestrictions::const_iterator found =
            in_restrictions.find(static_cast<DSI::DSIOutputMetadataColumnTag>(in_tag));
        return (found == in_restrictions.end()) ? Support::varav_wstring() : found->second;
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
