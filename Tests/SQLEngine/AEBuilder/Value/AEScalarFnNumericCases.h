// Catalogue rows of the numeric functions (ABS to TRUNCATE): see AEScalarFnCatalogueCase.h for their form.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNNUMERICCASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNNUMERICCASES_H

#include "AEBuilder/Value/AEScalarFnCatalogueCase.h"

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{

const AEScalarFnCase kScalarFnNumericCases[] = {
    // A row to keep the table non-empty until the family's rows are written.
    {"PI()", nullptr, "SQL_DOUBLE(24, 53, 0)", ""},
};

} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav

#endif
