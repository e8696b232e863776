// Catalogue rows of the IFNULL, USER, DATABASE and NULL: see AEScalarFnCatalogueCase.h for their form.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNSYSTEMCASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNSYSTEMCASES_H

#include "AEBuilder/Value/AEScalarFnCatalogueCase.h"

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{

const AEScalarFnCase kScalarFnSystemCases[] = {
    // A row to keep the table non-empty until the family's rows are written.
    {"PI()", nullptr, "SQL_DOUBLE(24, 53, 0)", ""},
};

} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav

#endif
