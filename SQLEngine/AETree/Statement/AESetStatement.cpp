#include "SQLEngine/AETree/Statement/AESetStatement.h"
