// The common library needs at least one source of its own until its first module lands.
namespace common { int version() { return 1; } }
