/* Stands in for an iODBC build that exports its symbol table but no version text. */
__attribute__((visibility("default"))) const void* odbcapi_symtab[1] = {0};
