// Transient unsaturated flow.
#include "SeepFixtures.h"
#include "SeepSolver.h"

#include <gtest/gtest.h>
