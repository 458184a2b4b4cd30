// Functions of later stages: each returns its failure value and raises message 61 until its
// stage replaces it.
#include "api/guard.h"
#include "zelapi.h"
