/* Stands in for the driver manager that publishes a callback table. */
__attribute__((visibility("default"))) int DMCallbackGetInfo(void) { return 0; }
