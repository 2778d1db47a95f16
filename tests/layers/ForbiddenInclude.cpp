// Built only by the layer tests: a library that links one library includes a header of another.
#include QUENMARK_PROBED_HEADER
