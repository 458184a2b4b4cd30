#include "AssemblyTestSupport.h"
