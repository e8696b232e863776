/*
 * Forwards two boolean operands, or a node to copy, to the binary expression template, so that
 * boolean nodes with two boolean children share one base.
 */
#include "SQLEngine/AETree/Boolean/AEBinaryBooleanExpr.h"

#include <utility>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;

AEBinaryBooleanExpr::AEBinaryBooleanExpr(AutoPtr<AEBooleanExpr> in_left, AutoPtr<AEBooleanExpr> in_right)
    : AEBinaryExprT<AEBooleanExpr, AEBooleanExpr, AEBooleanExpr>(std::move(in_left), std::move(in_right))
{
}

AEBinaryBooleanExpr::AEBinaryBooleanExpr(const AEBinaryBooleanExpr& in_other)
    : AEBinaryExprT<AEBooleanExpr, AEBooleanExpr, AEBooleanExpr>(in_other)
{
}
