# Fails unless the driver exports exactly the ODBC entry points it implements: every one of the
# list below (each ANSI function of a pair together with its wide form), and nothing else.
set(single_form
  SQLAllocHandle SQLFreeHandle SQLFreeStmt SQLSetEnvAttr SQLGetEnvAttr SQLEndTran SQLCancel
  SQLCancelHandle SQLCloseCursor SQLGetFunctions SQLRowCount SQLExtendedFetch SQLBindParameter
  SQLBindCol SQLSetDescRec SQLCopyDesc SQLDisconnect SQLExecute SQLNumParams SQLDescribeParam
  SQLParamData SQLPutData SQLNumResultCols SQLFetch SQLFetchScroll SQLGetData SQLSetPos
  SQLMoreResults)
set(ansi_and_wide
  SQLGetDiagRec SQLGetDiagField SQLGetInfo SQLGetConnectAttr SQLNativeSql SQLSetStmtAttr
  SQLGetStmtAttr SQLSetCursorName SQLGetCursorName SQLSetDescField SQLGetDescRec SQLGetDescField
  SQLConnect SQLDriverConnect SQLBrowseConnect SQLSetConnectAttr SQLPrepare SQLExecDirect
  SQLDescribeCol SQLColAttribute SQLGetTypeInfo SQLTables SQLColumns SQLColumnPrivileges
  SQLTablePrivileges SQLStatistics SQLSpecialColumns SQLPrimaryKeys SQLForeignKeys SQLProcedures
  SQLProcedureColumns)
set(expected ${single_form})
foreach(name ${ansi_and_wide})
  list(APPEND expected ${name} ${name}W)
endforeach()

execute_process(COMMAND nm -D --defined-only "${LIB}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(exported "")
foreach(line ${lines})
  string(REGEX MATCH "[^ ]+$" sym "${line}")
  if(sym STREQUAL "" OR line MATCHES " [aA] ")
    continue()
  endif()
  list(APPEND exported "${sym}")
endforeach()

set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
if(missing)
  message(FATAL_ERROR "the driver does not export: ${missing}")
endif()
if(extra)
  message(FATAL_ERROR "the driver exports symbols that are not its ODBC entry points: ${extra}")
endif()
list(LENGTH expected expected_count)
message(STATUS "the driver exports exactly its ${expected_count} ODBC entry points")
