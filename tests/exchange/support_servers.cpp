// The loopback servers are shared with the kit tests.
#include "../kit/support_servers.cpp"
