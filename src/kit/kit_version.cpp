// The kit library needs at least one source of its own until its first module lands.
namespace kit { int version() { return 1; } }
