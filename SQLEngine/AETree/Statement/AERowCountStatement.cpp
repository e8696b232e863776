#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
