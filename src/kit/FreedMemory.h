#pragma once
// The memory a program frees in large blocks kept for its next use instead of given back to the
// system at once. A PDF's every page asks for the compression buffers of its page stream (some
// ten megabytes each) and frees them when the page ends; given back each time, they are taken
// again from the system at the next page, and that costs more than compressing the page.
// Called once where a program starts; calling it again changes nothing.

namespace kit {

void keepFreedMemory();

} // namespace kit
