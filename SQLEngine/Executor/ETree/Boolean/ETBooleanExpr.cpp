/*
 * Base of the boolean nodes, which gives each one a starting filter factor of 1.0.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

const float ETBooleanExpr::s_defaultFilterFactor = 1.0f;

ETBooleanExpr::ETBooleanExpr() : m_filterFactor(s_defaultFilterFactor) {}

ETBooleanExpr::~ETBooleanExpr() {}

} // namespace SQLEngine
} // namespace Varav
