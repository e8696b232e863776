// Where the algebra tests find files of the source tree (the seeds, the lookup-table data).
// Only AETestPaths.cpp names the tree's path, so the test files that use it compile in batches
// and share the compiler cache across checkouts.
#ifndef VARAV_TESTS_SQLENGINE_AETREE_AETESTPATHS_H
#define VARAV_TESTS_SQLENGINE_AETREE_AETESTPATHS_H

namespace Varav
{
namespace Tests
{

// The root of the source tree, without a trailing separator.
const char* AETestSourceDir();

} // namespace Tests
} // namespace Varav

#endif
