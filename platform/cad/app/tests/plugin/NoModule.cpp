// A shared library that is no module of the host: it exports no entry point.
extern "C" int ovTestNothing() { return 0; }
