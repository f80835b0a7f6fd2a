// A tiny shared library the module tests load by name.
extern "C" __attribute__((visibility("default"))) int ov_test_module_twice(int x) { return 2 * x; }
